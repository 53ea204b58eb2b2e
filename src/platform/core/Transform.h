#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fh {

enum class Space { World, Self };

class TransformWatcher;

// Placement of an object: local position, rotation and scale relative to the parent.
// World values are cached: the first read after a change here or above computes
// them from the parent's, later reads return them as they are (wheels, sensors and
// cameras are children and are read every frame). Reads refresh the cache, so a
// transform belongs to the main thread.
class Transform final : public Component {
public:
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void set_localPosition(Vector3 p);
    void set_localRotation(Quaternion q);
    void set_localScale(Vector3 s);

    Vector3 position() const { return parent_ ? Fresh().worldPosition_ : localPosition_; }
    Quaternion rotation() const { return parent_ ? Fresh().worldRotation_ : localRotation_; }
    void set_position(Vector3 p);
    void set_rotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
    void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const { return parent_ ? Fresh().worldScale_ : localScale_; }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void set_forward(Vector3 f) { set_rotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 local) const {
        const Transform& t = Fresh();
        return t.worldPosition_ + t.axisX_ * local.x + t.axisY_ * local.y + t.axisZ_ * local.z;
    }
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
    uint64_t version() const { return parent_ ? Fresh().worldVersion_ : localVersion_; }

    // Tells the watchers of this transform (not those below it) that its object's
    // layer changed.
    void NotifyLayerChanged();

private:
    friend class GameObject;
    friend class Engine;
    friend class TransformWatcher;
    void Touch() {
        ++localVersion_;
        Invalidate();
    }
    // Marks the world values of this subtree stale and tells its watchers.
    void Invalidate() {
        if (stale_ && unseen_) return;  // told already, and everything below with it
        InvalidateSubtree();
    }
    void InvalidateSubtree();
    const Transform& Fresh() const {
        if (stale_) Refresh();
        return *this;
    }
    void Refresh() const;
    void ApplyRotation(Quaternion q, Space space);
    void DetachFromParent();
    void AddWatcher(TransformWatcher& w);
    void RemoveWatcher(TransformWatcher& w);
    void TellWatchers();
    // A watcher here acknowledged: this transform and those above it tell again.
    void MarkSeen() {
        for (Transform* t = this; t && t->unseen_; t = t->parent_) t->unseen_ = false;
    }

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t localVersion_ = 1;
    // Most watched transforms have one watcher: it sits inline, the rest aside.
    TransformWatcher* watcher_ = nullptr;
    std::vector<TransformWatcher*> moreWatchers_;

    // Cached world values, valid while !stale_. A stale transform has only stale
    // transforms below it, so marking a subtree stops at one that is stale and
    // unseen already. The axes are the local unit axes in world space, scaled.
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_{1, 1, 1};
    mutable Vector3 axisX_{1, 0, 0}, axisY_{0, 1, 0}, axisZ_{0, 0, 1};
    mutable uint64_t worldVersion_ = 1;
    mutable bool stale_ = true;
    // Every watcher at or below here was told of a change and has not acknowledged
    // it yet (an unseen transform has only unseen transforms below it).
    bool unseen_ = true;
};

}  // namespace fh
