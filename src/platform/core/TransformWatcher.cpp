/*
 * Moves a watcher's registration from one transform to another and drops it when the watcher is
 * destroyed.
 */
#include "platform/core/TransformWatcher.h"


namespace fh {

TransformWatcher::~TransformWatcher() { Watch(nullptr); }

void TransformWatcher::Watch(Transform* t) {
    if (t == watched_) return;
    if (watched_) watched_->RemoveWatcher(*this);
    watched_ = t;
    changed_ = false;
    if (t) t->AddWatcher(*this);
}

}  // namespace fh
