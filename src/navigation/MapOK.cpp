/*
 * Looks for a MapPointer each frame while target is unset, then keeps its transform.
 */
#include "navigation/MapOK.h"

#include "navigation/MapPointer.h"
#include "platform/core/FindObjects.h"

namespace fh {

void MapOK::Update() {
    if (target) return;
    if (MapPointer* marker = FindObjectOfType<MapPointer>()) target = marker->transform();
}

}  // namespace fh
