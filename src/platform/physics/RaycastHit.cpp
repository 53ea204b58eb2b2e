/*
 * Looks up a hit's tag, returning a static string for empty hits.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/core/GameObject.h"

namespace fh {

const std::string& RaycastHit::tag() const {
    static const std::string kUntagged = "Untagged";
    return gameObject ? gameObject->tag() : kUntagged;
}

}  // namespace fh
