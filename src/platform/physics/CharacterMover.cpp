#include "platform/physics/CharacterMover.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace fh {

namespace {
// Gap kept between the capsule and what it walks against.
constexpr float kSkin = 0.02f;
constexpr int kSlideIterations = 3;
float Clean(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
// A designer distance that is negative or not finite counts as none (NaN would
// reach the queries and let the mover walk through walls).
float Distance(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }
}  // namespace

void CharacterMover::SetInput(float forward, float turn) {
    if (!std::isfinite(forward) || !std::isfinite(turn))
        Debug::LogError(fmt::format("CharacterMover of \"{}\": input ({:g}, {:g}) is not finite; read as 0", name(),
                                    forward, turn));
    forward_ = Clean(forward);
    turn_ = Clean(turn);
}

void CharacterMover::Awake() {
    CapsuleCollider* capsule = GetComponent<CapsuleCollider>();
    if (!capsule) {
        capsule = gameObject()->AddComponent<CapsuleCollider>();
        capsule->set_radius(radius);
        capsule->set_height(height);
        capsule->set_center(Vector3(0, height * 0.5f, 0));
    }
    capsule_.reset(capsule);
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) body = gameObject()->AddComponent<Rigidbody>();
    // Moved by this component only: dynamic bodies feel it, gravity does not.
    body->set_isKinematic(true);
    body->set_useGravity(false);
    body_.reset(body);
}

CharacterMover::Shape CharacterMover::CurrentShape() const {
    const CapsuleCollider* c = capsule_.get();
    float r = c ? c->radius() : radius;
    float h = c ? c->height() : height;
    float base = c ? c->center().y - h * 0.5f : 0.0f;
    // The swept capsule starts above the step height, so low ledges do not stop it.
    float bottom = std::min(base + Distance(stepOffset), base + std::max(h - 2.0f * r, 0.0f));
    return Shape{std::max(r - kSkin, 0.01f), h - (bottom - base), bottom};
}

Vector3 CharacterMover::Slide(PhysicsWorld& world, Vector3 feet, Vector3 move, const Shape& shape) const {
    QueryFilter filter;
    filter.layerMask = world.CollisionMaskOf(gameObject()->layer());
    filter.triggers = QueryTriggerInteraction::Ignore;
    filter.ignoreBody = body_.get();
    for (int i = 0; i < kSlideIterations && move.sqrMagnitude() > 1e-12f; ++i) {
        float length = move.magnitude();
        Vector3 dir = move / length;
        Vector3 low = feet + Vector3::up() * (shape.bottom + shape.radius);
        Vector3 high = feet + Vector3::up() * std::max(shape.bottom + shape.height - shape.radius, shape.bottom + shape.radius);
        RaycastHit hit;
        if (!world.queries().CapsuleCast(low, high, shape.radius, dir, length + kSkin, hit, filter)) return feet + move;
        float travel = std::max(0.0f, hit.distance - kSkin);
        feet += dir * std::min(travel, length);
        // Walls push sideways only; what is left of the move runs along the wall.
        Vector3 wall = Vector3::ProjectOnPlane(hit.normal, Vector3::up()).normalized();
        if (wall.sqrMagnitude() == 0) break;
        Vector3 rest = dir * std::max(0.0f, length - travel);
        move = Vector3::ProjectOnPlane(rest, wall);
    }
    return feet;
}

Vector3 CharacterMover::Settle(PhysicsWorld& world, Vector3 feet, float dt) {
    QueryFilter filter;
    filter.layerMask = world.CollisionMaskOf(gameObject()->layer());
    filter.triggers = QueryTriggerInteraction::Ignore;
    filter.ignoreBody = body_.get();
    float g = std::fabs(world.gravity().y);
    float drop = (fallSpeed_ + g * dt) * dt;
    // From a little above the feet even without a step: a ray that starts on the
    // ground does not see it.
    float lift = Distance(stepOffset) + kSkin;
    float reach = lift + (grounded_ ? Distance(groundSnap) : 0.0f) + drop + kSkin;
    RaycastHit hit;
    if (world.queries().Raycast(feet + Vector3::up() * lift, Vector3::down(), reach, hit, filter) && hit.normal.y > 0.3f) {
        feet.y = hit.point.y;
        fallSpeed_ = 0;
        grounded_ = true;
        return feet;
    }
    fallSpeed_ += g * dt;
    feet.y -= fallSpeed_ * dt;
    grounded_ = false;
    return feet;
}

void CharacterMover::FixedUpdate() {
    if (useInputAxes) SetInput(Input::GetAxis("Vertical"), Input::GetAxis("Horizontal"));
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return;
    const float dt = Time::fixedDeltaTime();
    Transform* t = transform();
    if (turn_ != 0 && std::isfinite(turnRate)) t->Rotate(Vector3::up(), turn_ * turnRate * dt, Space::World);
    Vector3 start = t->position();
    Vector3 ahead = Vector3::ProjectOnPlane(t->forward(), Vector3::up()).normalized();
    float step = std::isfinite(speed) ? forward_ * speed * dt : 0.0f;
    Vector3 feet = Slide(*world, start, ahead * step, CurrentShape());
    feet = Settle(*world, feet, dt);
    velocity_ = (feet - start) / dt;
    t->set_position(feet);
}

}  // namespace fh
