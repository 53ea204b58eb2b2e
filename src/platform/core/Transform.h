#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fh {

enum class Space { World, Self };

// Placement of an object: local position, rotation and scale relative to the parent.
// World values are computed through the parent chain on demand.
class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void set_localPosition(Vector3 p);
    void set_localRotation(Quaternion q);
    void set_localScale(Vector3 s);

    Vector3 position() const;
    Quaternion rotation() const;
    void set_position(Vector3 p);
    void set_rotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
    void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void set_forward(Vector3 f) { set_rotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }
    void Rotate(Vector3 eulers, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void Translate(Vector3 delta, Space space = Space::Self);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    // worldPositionStays: keep the world placement (true) or the local values (false).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    void set_parent(Transform* p) { SetParent(p, true); }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Null (and an error line) for an index outside 0..childCount-1.
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    const std::vector<Transform*>& children() const { return children_; }

    // Bumped on every change of this transform or a parent, so adapters (physics,
    // drawing) can tell when code moved an object.
    uint64_t version() const;

private:
    friend class GameObject;
    friend class Engine;
    void Touch() { ++localVersion_; }
    void ApplyRotation(Quaternion q, Space space);
    void DetachFromParent();

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t localVersion_ = 1;
};

}  // namespace fh
