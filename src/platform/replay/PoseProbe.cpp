/*
 * Fills a FrameCheck with one object's name and pose and with a hash over the poses of the world's
 * bodies, which Mix() builds up float by float.
 */
#include "platform/replay/PoseProbe.h"

#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace fh {

namespace {

// FNV-1a over the floats' bits.
constexpr std::uint64_t kFnvBasis = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void Mix(std::uint64_t& h, float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        h ^= (bits >> (8 * i)) & 0xffu;
        h *= kFnvPrime;
    }
}

}  // namespace

std::uint64_t PoseProbe::HashOfBodies(const PhysicsWorld& world) {
    std::uint64_t h = kFnvBasis;
    // The hash depends on the order of bodies(): two runs must list the same bodies alike to
    // match.
    for (const Rigidbody* body : world.bodies()) {
        const GameObject* go = body ? body->gameObject() : nullptr;
        if (!go) continue;
        const Transform* t = go->transform();
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) Mix(h, v);
    }
    return h;
}

FrameCheck PoseProbe::Take(const GameObject* subject) {
    FrameCheck c;
    if (subject && !subject->destroyed()) {
        c.subject = subject->name();
        c.position = subject->transform()->position();
        c.rotation = subject->transform()->rotation();
    }
    // Without a current world the hash stays 0.
    if (const PhysicsWorld* world = PhysicsWorld::Current()) c.world = HashOfBodies(*world);
    return c;
}

}  // namespace fh
