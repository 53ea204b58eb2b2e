#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace fh {

// Showing and hiding designer objects, and moving a target or a vehicle onto a
// designer marker. Each does nothing when an object is missing.
namespace Place {

// World position and rotation.
void PositionRotation(const GameObject* marker, GameObject* target);
// World position and rotation, and the marker's local scale (target volumes take
// the size of the place they mark).
void PositionRotationScale(const GameObject* marker, GameObject* target);
// World rotation only: the target turns where it stands.
void Rotation(const GameObject* marker, GameObject* target);
void Show(GameObject* target, bool shown);

// The same for designer fields.
inline void PositionRotation(const Ref<GameObject>& marker, const Ref<GameObject>& target) {
    PositionRotation(marker.get(), target.get());
}
inline void PositionRotationScale(const Ref<GameObject>& marker, const Ref<GameObject>& target) {
    PositionRotationScale(marker.get(), target.get());
}
inline void Rotation(const Ref<GameObject>& marker, const Ref<GameObject>& target) {
    Rotation(marker.get(), target.get());
}
inline void Show(const Ref<GameObject>& target, bool shown) { Show(target.get(), shown); }

}  // namespace Place

}  // namespace fh
