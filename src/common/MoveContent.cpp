/*
 * Shifts a pane along x by a relative amount, choosing which coordinate to change by whether the
 * object has a RectTransform.
 */
#include "common/MoveContent.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace fh {

void MoveContent::MoveContentPane(float value) {
    // A NaN or infinity added to x would stick, since each later move starts from the current
    // position.
    if (!std::isfinite(value)) {
        Debug::LogWarning("MoveContent \"" + HierarchyPath() + "\": moved by " + std::to_string(value) +
                          ", which is not a distance; the pane stays");
        return;
    }
    if (auto* rect = GetComponent<RectTransform>()) {
        Vector2 p = rect->anchoredPosition();
        rect->set_anchoredPosition({p.x + value, p.y});
        return;
    }
    Vector3 p = transform()->position();
    transform()->set_position({p.x + value, p.y, p.z});
}

}  // namespace fh
