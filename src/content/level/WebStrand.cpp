/*
 * Measures a thrown web once with a raycast when it starts, stretches its line to that length and
 * schedules its own removal.
 */
#include "content/level/WebStrand.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/physics/Physics.h"

namespace fh::content::level {

void WebStrand::Start() {
    const Transform* t = transform();
    RaycastHit hit;
    // Volumes (targets, road rules) are not things a web sticks to.
    length_ = Physics::Raycast(t->position(), t->forward(), hit, reach, kAllLayers, QueryTriggerInteraction::Ignore)
                  ? hit.distance
                  : reach;
    if (auto* line = GetComponent<LineRenderer>()) {
        // The ends are given from the origin along z, so the line renderer has to draw in the
        // object's own space to follow its aim.
        const std::array<Vector3, 2> ends{Vector3::zero(), Vector3{0, 0, length_}};
        line->SetPositions(ends);
    }
    Object::Destroy(gameObject(), lifeTime);
}

}  // namespace fh::content::level
