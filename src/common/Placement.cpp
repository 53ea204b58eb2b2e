/*
 * Copies placement from a marker to a target and switches objects on or off; each function tests
 * its pointers first, so callers can pass unset fields.
 */
#include "common/Placement.h"

#include "platform/core/GameObject.h"

namespace fh::Place {

void PositionRotation(const GameObject* marker, GameObject* target) {
    if (!marker || !target) return;
    const Transform* from = marker->transform();
    target->transform()->SetPositionAndRotation(from->position(), from->rotation());
}

void PositionRotationScale(const GameObject* marker, GameObject* target) {
    if (!marker || !target) return;
    PositionRotation(marker, target);
    // This is the local scale, so the world sizes agree only when the parents scale alike.
    target->transform()->set_localScale(marker->transform()->localScale());
}

void Rotation(const GameObject* marker, GameObject* target) {
    if (!marker || !target) return;
    target->transform()->set_rotation(marker->transform()->rotation());
}

void Show(GameObject* target, bool shown) {
    if (target) target->SetActive(shown);
}

}  // namespace fh::Place
