/*
 * Keeps a tree of local placements and derives world values from it on demand. A setter stores
 * local values and calls Touch, which raises the version, marks the subtree stale and tells
 * watchers; the next world read refreshes from the parent downwards. Parent and child links must
 * agree, and roots are listed by their scene instead. Code that writes local fields directly has
 * to call Touch afterwards, or cached values below would stay old.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TransformWatcher.h"

namespace fh {

namespace {
bool Finite(Vector3 v) { return v.IsFinite(); }
bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

void RejectNonFinite(const Transform& t, const char* what) {
    Debug::LogError(std::string("Transform of \"") + t.gameObject()->name() + "\": ignored a non-finite " + what);
}
}  // namespace

// Watchers are not owned; clearing their back pointers keeps them from reaching a transform that
// is gone.
Transform::~Transform() {
    if (watcher_) watcher_->watched_ = nullptr;
    for (TransformWatcher* w : moreWatchers_) w->watched_ = nullptr;
}

void Transform::InvalidateSubtree() {
    stale_ = true;
    unseen_ = true;
    TellWatchers();
    // Goes through Invalidate, so branches already stale and unseen are skipped.
    for (Transform* child : children_) child->Invalidate();
}

void Transform::Refresh() const {
    const Vector3 sx = localRotation_ * Vector3{localScale_.x, 0, 0};
    const Vector3 sy = localRotation_ * Vector3{0, localScale_.y, 0};
    const Vector3 sz = localRotation_ * Vector3{0, 0, localScale_.z};
    if (!parent_) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        axisX_ = sx, axisY_ = sy, axisZ_ = sz;
        worldVersion_ = localVersion_;
        stale_ = false;
        return;
    }
    const Transform& p = parent_->Fresh();
    // Maps a vector through the parent's scaled axes. With an unrotated parent at (10,0,0) and
    // scale 2, local position (1,0,0) ends at (12,0,0).
    auto turn = [&p](Vector3 d) { return p.axisX_ * d.x + p.axisY_ * d.y + p.axisZ_ * d.z; };
    worldPosition_ = p.worldPosition_ + turn(localPosition_);
    worldRotation_ = p.worldRotation_ * localRotation_;
    // A plain product per component that ignores rotation; the axes carry the exact result. Under
    // a parent scaled (2,1,1), a child turned 90 degrees about z reports x scale 2, while its x
    // axis has length 1.
    worldScale_ = Vector3::Scale(p.worldScale_, localScale_);
    axisX_ = turn(sx), axisY_ = turn(sy), axisZ_ = turn(sz);
    // The sum rises when either part does, so a change of a parent shows in the versions of its
    // descendants.
    worldVersion_ = p.worldVersion_ + localVersion_;
    stale_ = false;
}

void Transform::TellWatchers() {
    // Watchers only record the change (they do not watch or unwatch from here).
    if (watcher_) watcher_->Tell();
    for (TransformWatcher* w : moreWatchers_) w->Tell();
}

void Transform::NotifyLayerChanged() {
    if (watcher_) watcher_->OnLayerChanged();
    for (TransformWatcher* w : moreWatchers_) w->OnLayerChanged();
}

void Transform::AddWatcher(TransformWatcher& w) {
    if (!watcher_)
        watcher_ = &w;
    else
        moreWatchers_.push_back(&w);
    // Transforms start out unseen, and Invalidate returns early for one both stale and unseen;
    // without this the new watcher could miss the next change.
    MarkSeen();
}

void Transform::RemoveWatcher(TransformWatcher& w) {
    if (watcher_ != &w) {
        std::erase(moreWatchers_, &w);
        return;
    }
    watcher_ = nullptr;
    if (moreWatchers_.empty()) return;
    // Refills the inline slot, since AddWatcher and the loops rely on `watcher_` being null only
    // when there are no watchers. The order of watchers is not kept.
    watcher_ = moreWatchers_.back();
    moreWatchers_.pop_back();
}

void Transform::set_localPosition(Vector3 p) {
    // A refused value leaves the old one in place and does not raise the version.
    if (!Finite(p)) return RejectNonFinite(*this, "position");
    localPosition_ = p;
    Touch();
}

void Transform::set_localRotation(Quaternion q) {
    if (!Finite(q)) return RejectNonFinite(*this, "rotation");
    localRotation_ = q.normalized();
    Touch();
}

void Transform::set_localScale(Vector3 s) {
    if (!Finite(s)) return RejectNonFinite(*this, "scale");
    localScale_ = s;
    Touch();
}

void Transform::set_position(Vector3 p) {
    if (!Finite(p)) return RejectNonFinite(*this, "position");
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::set_rotation(Quaternion q) {
    if (!Finite(q)) return RejectNonFinite(*this, "rotation");
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    Touch();
}

// Each half is checked by itself: a non-finite rotation is ignored while a valid position still
// applies.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    set_position(p);
    set_rotation(q);
}

// Undoes the placements from the root down to this transform, each in the order position,
// rotation, scale. It uses local values only and does not touch the cache.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    // An axis scaled to zero cannot be undone; it yields 0 instead of infinity.
    auto inv = [](float s) { return std::fabs(s) < 1e-12f ? 0.0f : 1.0f / s; };
    return {p.x * inv(localScale_.x), p.y * inv(localScale_.y), p.z * inv(localScale_.z)};
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation stays.
    if (dir.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::ApplyRotation(Quaternion q, Space space) {
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        set_localRotation(localRotation_ * q);
    else
        set_rotation(q * rotation());
}

void Transform::Rotate(Vector3 eulers, Space space) { ApplyRotation(Quaternion::Euler(eulers), space); }

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    ApplyRotation(Quaternion::AngleAxis(degrees, axis), space);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the pivot, then the object by the same rotation: from (2,0,0), 180
    // degrees about y around the origin leads to (-2,0,0).
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::Translate(Vector3 delta, Space space) {
    // TransformDirection only rotates, so the object's scale does not stretch a Self delta.
    set_position(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Takes the object out of the one list that holds it. Entering the new list is left to SetParent.
void Transform::DetachFromParent() {
    if (!parent_) {
        if (Scene* s = gameObject()->scene()) s->RemoveRoot(gameObject());
        return;
    }
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Touch();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A destroyed object is on its way out with its subtree; moving either way would
    // leave a scene pointing at it, or a live object under it.
    if (destroyed() || !gameObject() || gameObject()->destroyed() ||
        (newParent && (newParent->destroyed() || !newParent->gameObject() || newParent->gameObject()->destroyed()))) {
        Debug::LogError("SetParent: \"" + name() + "\" or its new parent is destroyed");
        return;
    }
    // A cycle would make walks up the parents, such as root(), run forever.
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Debug::LogError("SetParent: \"" + gameObject()->name() + "\" cannot become a child of itself or its children");
        return;
    }
    // Read before detaching, as these values depend on the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = gameObject()->activeInHierarchy();

    DetachFromParent();
    parent_ = newParent;
    Touch();  // nothing below may read world values cached under the old parent
    if (newParent) {
        newParent->children_.push_back(this);
        if (newParent->gameObject()->scene() != gameObject()->scene())
            gameObject()->MoveToScene(newParent->gameObject()->scene());
    } else if (Scene* s = gameObject()->scene()) {
        s->AddRoot(gameObject());
    }

    if (worldPositionStays) {
        localPosition_ = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = (newParent ? Quaternion::Inverse(newParent->rotation()) * worldRot : worldRot).normalized();
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        // A parent axis scaled to zero cannot be divided out, so the world scale is kept as the
        // local one. Otherwise world scale 6 under parent scale 2 gives 3.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    Touch();
    // The active state changes, for example, when an active object moves under an inactive parent.
    if (wasActive != gameObject()->activeInHierarchy()) gameObject()->SyncSubtree();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("GetChild: index " + std::to_string(index) + " out of range for \"" + gameObject()->name() +
                        "\" with " + std::to_string(childCount()) + " children");
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        Scene* s = gameObject()->scene();
        return s ? s->RootIndex(gameObject()) : 0;
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        if (Scene* s = gameObject()->scene()) {
            s->RemoveRoot(gameObject());
            s->InsertRoot(gameObject(), index);
        }
        return;
    }
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so the upper bound is the last place: with three children, index
    // 5 becomes 2.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// Relies on the clamp in SetSiblingIndex to bring the huge index down to the end of a child list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Each name is matched against direct children only, and the first match is taken without trying
// later ones of the same name. "Arm/Hand" looks for Arm here, then Hand below it; an empty path
// returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace fh
