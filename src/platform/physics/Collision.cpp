/*
 * Looks up one contact point by index, and answers a bad index with a logged error and a default
 * point instead of reading past the list.
 */
#include "platform/physics/Collision.h"

#include <string>

#include "platform/core/Log.h"

namespace fh {

ContactPoint Collision::GetContact(int index) const {
    if (index < 0 || index >= contactCount()) {
        Debug::LogError("Collision.GetContact: index " + std::to_string(index) + " out of range for " +
                        std::to_string(contactCount()) + " contacts");
        return {};
    }
    return contacts[static_cast<size_t>(index)];
}

}  // namespace fh
