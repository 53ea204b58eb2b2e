/*
 * Answers a component's questions from its game object, with fallbacks once it has none: a null
 * transform, its own stored name and a fixed tag.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

namespace fh {

namespace {
const std::string kNoTag = "Untagged";
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : Object::name(); }

std::string Component::HierarchyPath() const { return gameObject_ ? gameObject_->HierarchyPath() : name(); }

const std::string& Component::tag() const { return gameObject_ ? gameObject_->tag() : kNoTag; }

bool Component::CompareTag(const std::string& t) const { return tag() == t; }

void Component::set_enabled(bool on) {
    // Setting the same value again must not sync the hooks a second time.
    if (enabled_ == on) return;
    enabled_ = on;
    if (gameObject_ && !destroyed()) gameObject_->SyncComponent(*this);
}

}  // namespace fh
