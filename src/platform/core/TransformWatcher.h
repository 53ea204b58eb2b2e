#pragma once
#include "platform/core/Transform.h"

namespace fh {

// Learns that a transform, or any transform above it, moved, turned, scaled or
// changed parent, so adapters (physics, drawing) visit only what moved instead of
// polling every object. It is told once per change since it last called
// Acknowledge; a change of the object's layer tells it too.
//
// The link is safe in either teardown order: a transform going away unhooks its
// watchers, and a watcher going away unhooks itself.
class TransformWatcher {
public:
    TransformWatcher() = default;
    TransformWatcher(const TransformWatcher&) = delete;
    TransformWatcher& operator=(const TransformWatcher&) = delete;

    // Watches `t` (null: nothing) from now on; the previous one is let go.
    void Watch(Transform* t);
    Transform* watched() const { return watched_; }
    // A change arrived and was not acknowledged yet.
    bool changed() const { return changed_; }
    // Marks every change so far as seen: the next one is told again.
    void Acknowledge() {
        changed_ = false;
        if (watched_) watched_->MarkSeen();
    }

protected:
    ~TransformWatcher();
    // Called on the first change after an Acknowledge (or Watch). It runs inside
    // the setter that moved the transform: record, don't move transforms here.
    virtual void OnTransformChanged() = 0;
    // The watched object's layer changed (told every time, not only once).
    virtual void OnLayerChanged() { OnTransformChanged(); }

private:
    friend class Transform;
    void Tell() {
        if (changed_) return;
        changed_ = true;
        OnTransformChanged();
    }

    Transform* watched_ = nullptr;
    bool changed_ = false;
};

}  // namespace fh
