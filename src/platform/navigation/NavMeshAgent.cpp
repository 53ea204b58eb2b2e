/*
 * Ties one game object to a slot in the navigation service's crowd, where crowdIndex_ of -1 means
 * no slot. Enabling registers the agent, and Place then snaps it to the mesh and takes a slot.
 * Each frame the service calls BeforeCrowdUpdate, which notices objects moved by other code, steps
 * the crowd, and calls AfterCrowdUpdate, which writes position and heading back to the transform.
 * The destination is stored apart from the slot, so it can be requested again after the mesh or
 * the crowd is replaced.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include <DetourCrowd.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshQuery.h"

namespace fh {

namespace {

// Covers the Detour states between a request and its outcome; no target, a failed one and a valid
// one all count as not pending.
bool PathPendingState(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vector3 FromFloats(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace

NavMeshAgent::~NavMeshAgent() {
    // OnDisable and ForgetService both clear nav_, so this acts only when neither has run since
    // the agent was enabled.
    if (nav_) nav_->Unregister(*this);
}

const char* NavMeshAgent::objectName() const { return gameObject() ? gameObject()->name().c_str() : "?"; }

// ---- settings ---------------------------------------------------------------

namespace {
// Zero passes; NaN, infinities and negatives are logged, and the caller keeps its old value.
bool Acceptable(float v, const char* field, const char* object) {
    if (std::isfinite(v) && v >= 0) return true;
    Debug::LogError(fmt::format("NavMeshAgent on \"{}\": {} = {} ignored (must be finite and not negative)", object,
                                field, v));
    return false;
}
}  // namespace

void NavMeshAgent::set_speed(float v) {
    if (!Acceptable(v, "speed", objectName())) return;
    speed_ = v;
    PushParams();
}

void NavMeshAgent::set_acceleration(float v) {
    if (!Acceptable(v, "acceleration", objectName())) return;
    acceleration_ = v;
    PushParams();
}

void NavMeshAgent::set_angularSpeed(float v) {
    // Not pushed to the crowd: turning is done here, in TurnToward.
    if (Acceptable(v, "angularSpeed", objectName())) angularSpeed_ = v;
}

void NavMeshAgent::set_stoppingDistance(float v) {
    // Read only by CheckArrival, where 0 switches the early stop off.
    if (Acceptable(v, "stoppingDistance", objectName())) stoppingDistance_ = v;
}

void NavMeshAgent::set_radius(float v) {
    if (!Acceptable(v, "radius", objectName())) return;
    if (v > NavCrowd::kMaxAgentRadius)
        Debug::LogWarning(fmt::format("NavMeshAgent on \"{}\": radius {} is wider than the crowd allows; using {}",
                                      objectName(), v, NavCrowd::kMaxAgentRadius));
    // Too wide a radius is clamped with a warning, while an invalid one is refused outright.
    radius_ = std::min(v, NavCrowd::kMaxAgentRadius);
    PushParams();
}

void NavMeshAgent::set_height(float v) {
    // Acceptable lets zero through, so a zero height is turned away here, without a log line.
    if (!Acceptable(v, "height", objectName()) || v == 0) return;
    height_ = v;
    PushParams();
}

void NavMeshAgent::set_areaMask(int mask) {
    // Applies to steering through the filter slot and to later nearest-point lookups; no new path
    // is requested here.
    areaMask_ = mask;
    PushParams();
}

void NavMeshAgent::set_isStopped(bool stopped) {
    if (isStopped_ == stopped) return;
    isStopped_ = stopped;
    PushParams();
}

void NavMeshAgent::FillParams(dtCrowdAgentParams& p) {
    p = dtCrowdAgentParams{};
    p.radius = radius_;
    p.height = height_;
    p.maxAcceleration = acceleration_;
    // A zero top speed brakes the agent but keeps its corridor, which is what stopping means.
    p.maxSpeed = isStopped_ ? 0.0f : speed_;
    // Both ranges grow with the radius, which counts as at least 0.1 so they never shrink to
    // nothing. Radius 0.5 gives 6 and 15; radius 0 gives 1.2 and 3.
    p.collisionQueryRange = std::max(radius_, 0.1f) * 12.0f;
    p.pathOptimizationRange = std::max(radius_, 0.1f) * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    // The crowd knows masks by filter slot, and slots are numbered per crowd, so this is looked up
    // each time instead of being stored.
    p.queryFilterType = static_cast<unsigned char>(nav_ ? nav_->crowd().FilterSlot(areaMask_) : 0);
    p.userData = this;
}

void NavMeshAgent::PushParams() {
    // Without a slot the new value just stays in its field; Place reads it through FillParams when
    // the agent joins.
    if (!nav_ || crowdIndex_ < 0) return;
    dtCrowdAgentParams p;
    FillParams(p);
    nav_->crowd().SetParams(crowdIndex_, p);
}

// ---- state ------------------------------------------------------------------

bool NavMeshAgent::isOnNavMesh() const {
    if (!nav_ || crowdIndex_ < 0) return false;
    const dtCrowdAgent* a = nav_->crowd().Agent(crowdIndex_);
    // Walking only: an agent crossing an off-mesh connection is in another state, so
    // SetDestination refuses it until it is across.
    return a && a->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavMeshAgent::pathPending() const {
    if (!nav_ || !hasDestination_ || arrived_) return false;
    const dtCrowdAgent* a = nav_->crowd().Agent(crowdIndex_);
    return a && PathPendingState(a->targetState);
}

bool NavMeshAgent::hasPath() const {
    if (!nav_ || !hasDestination_) return false;
    // CheckArrival has reset the crowd's move by then, so the target state no longer shows the
    // path that was completed.
    if (arrived_) return true;
    const dtCrowdAgent* a = nav_->crowd().Agent(crowdIndex_);
    return a && a->targetState == DT_CROWDAGENT_TARGET_VALID;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    if (!hasPath()) return NavMeshPathStatus::PathInvalid;
    if (arrived_) return NavMeshPathStatus::PathComplete;
    // Needs no null check: hasPath() has just found this agent with a valid target.
    const dtCrowdAgent* a = nav_->crowd().Agent(crowdIndex_);
    // When the goal cannot be reached, Detour leads the corridor to the closest polygon it found,
    // so the last polygon differs from the target's.
    bool partial = a->corridor.getPathCount() > 0 && a->corridor.getLastPoly() != a->targetRef;
    return partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    if (!nav_ || crowdIndex_ < 0 || pathPending()) return Mathf::Infinity;
    // No corridor is left to measure after arrival, so this is the straight line to the goal.
    if (arrived_) return Vector3::Distance(simPosition_, destination_);
    if (!hasPath()) return Mathf::Infinity;
    NavMeshQuery& query = nav_->boundQuery();
    if (!query.detour()) return Mathf::Infinity;
    return nav_->crowd().RemainingDistance(crowdIndex_, *query.detour());
}

// ---- commands ---------------------------------------------------------------

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!target.IsFinite()) {
        Debug::LogError(fmt::format("NavMeshAgent on \"{}\": SetDestination with a non-finite point", objectName()));
        return false;
    }
    if (!isOnNavMesh()) {
        Debug::LogError(fmt::format(
            "NavMeshAgent on \"{}\": SetDestination needs an enabled agent that has been placed on a navmesh",
            objectName()));
        return false;
    }
    dtPolyRef ref = 0;
    Vector3 snapped;
    if (!nav_->boundQuery().FindNearest(target, nav_->settings().queryExtents, areaMask_, ref, snapped)) {
        Debug::LogWarning(fmt::format("NavMeshAgent on \"{}\": destination ({}, {}, {}) is not near the navmesh",
                                      objectName(), target.x, target.y, target.z));
        return false;
    }
    // The fields below change only once the crowd accepts, so a refused call leaves the previous
    // destination in force.
    if (!nav_->crowd().RequestMove(crowdIndex_, ref, snapped)) return false;
    // Stores the point on the mesh, so destination() can differ from the `target` passed in.
    destination_ = snapped;
    hasDestination_ = true;
    arrived_ = false;
    return true;
}

// Sends the stored destination again after the agent got a new slot. Polygon references belong to
// one mesh, so the point is looked up afresh. Callers must have placed the agent first, as nav_
// and the slot are used unchecked. On failure the destination is dropped.
bool NavMeshAgent::RequestDestination() {
    dtPolyRef ref = 0;
    Vector3 snapped;
    bool ok = nav_->boundQuery().FindNearest(destination_, nav_->settings().queryExtents, areaMask_, ref, snapped) &&
              nav_->crowd().RequestMove(crowdIndex_, ref, snapped);
    hasDestination_ = ok;
    arrived_ = false;
    if (ok) destination_ = snapped;
    return ok;
}

void NavMeshAgent::ResetPath() {
    if (nav_ && crowdIndex_ >= 0) nav_->crowd().ResetMove(crowdIndex_);
    hasDestination_ = false;
    arrived_ = false;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!position.IsFinite()) {
        Debug::LogError(fmt::format("NavMeshAgent on \"{}\": Warp to a non-finite point", objectName()));
        return false;
    }
    if (!nav_ || !nav_->crowd().ready()) {
        Debug::LogWarning(fmt::format("NavMeshAgent on \"{}\": Warp needs an enabled agent and a navmesh", objectName()));
        return false;
    }
    dtPolyRef ref = 0;
    Vector3 snapped;
    // Looked up before the slot is given up, so a target off the mesh leaves the agent and its
    // path untouched.
    if (!nav_->boundQuery().FindNearest(position, nav_->settings().queryExtents, areaMask_, ref, snapped)) {
        Debug::LogWarning(fmt::format("NavMeshAgent on \"{}\": Warp target ({}, {}, {}) is not near the navmesh",
                                      objectName(), position.x, position.y, position.z));
        return false;
    }
    if (crowdIndex_ >= 0) nav_->crowd().Remove(crowdIndex_);
    crowdIndex_ = -1;
    hasDestination_ = false;
    arrived_ = false;
    velocity_ = {};
    if (!Place(snapped)) return false;
    // Place moves the object only while updatePosition is on; a warp moves it in either case.
    if (!updatePosition) transform()->set_position(snapped);
    return true;
}

// ---- life cycle and the crowd -------------------------------------------------

void NavMeshAgent::OnEnable() {
    NavMesh* nav = NavMesh::Current();
    if (!nav) {
        Debug::LogError(fmt::format("NavMeshAgent on \"{}\": this engine has no navigation service", objectName()));
        return;
    }
    // Must be set before Register, which calls JoinCrowd at once, and that returns early without a
    // service.
    nav_ = nav;
    warnedOffMesh_ = false;
    // The starting point JoinCrowd uses when updatePosition is off.
    simPosition_ = transform()->position();
    nav->Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (!nav_) return;
    // The slot is given back first, while nav_ still leads to the crowd.
    if (crowdIndex_ >= 0) nav_->crowd().Remove(crowdIndex_);
    crowdIndex_ = -1;
    nav_->Unregister(*this);
    nav_ = nullptr;
    hasDestination_ = false;
    arrived_ = false;
    velocity_ = {};
}

void NavMeshAgent::JoinCrowd() {
    if (!nav_ || crowdIndex_ >= 0 || !nav_->crowd().ready()) return;
    // With updatePosition off the object does not follow the simulation, so the agent resumes
    // where the crowd last had it.
    Vector3 from = updatePosition ? transform()->position() : simPosition_;
    if (Place(from) && hasDestination_) RequestDestination();
}

// Only forgets the index and frees no slot, because the callers go on to reset or rebuild the
// whole crowd. Where the crowd lives on, call its Remove first.
void NavMeshAgent::LeaveCrowd() {
    crowdIndex_ = -1;
    velocity_ = {};
}

void NavMeshAgent::ForgetService() {
    LeaveCrowd();
    nav_ = nullptr;
    // Lets a later Register accept the agent, since that ignores one with an index.
    registryIndex = -1;
}

bool NavMeshAgent::Place(Vector3 position) {
    dtPolyRef ref = 0;
    Vector3 snapped;
    if (!nav_->boundQuery().FindNearest(position, nav_->settings().queryExtents, areaMask_, ref, snapped)) {
        // Warns once until a placement succeeds or the agent is enabled again; otherwise every
        // mesh swap would repeat the line.
        if (!warnedOffMesh_)
            Debug::LogWarning(fmt::format("NavMeshAgent on \"{}\": ({}, {}, {}) is not close enough to the navmesh",
                                          objectName(), position.x, position.y, position.z));
        warnedOffMesh_ = true;
        return false;
    }
    dtCrowdAgentParams params;
    FillParams(params);
    crowdIndex_ = nav_->AddToCrowd(snapped, params);
    if (crowdIndex_ < 0) {
        Debug::LogError(fmt::format("NavMeshAgent on \"{}\": the crowd cannot take another agent", objectName()));
        return false;
    }
    warnedOffMesh_ = false;
    yawKnown_ = false;
    simPosition_ = snapped;
    if (updatePosition) transform()->set_position(snapped);
    lastWritten_ = snapped;
    // Read after set_position, so the agent's own write is not taken for a move by other code.
    lastVersion_ = transform()->version();
    return true;
}

void NavMeshAgent::BeforeCrowdUpdate() {
    if (crowdIndex_ < 0 || !updatePosition) return;
    uint64_t version = transform()->version();
    if (version == lastVersion_) return;
    lastVersion_ = version;
    // The version tells that the transform changed, not how, so the heading is read again even if
    // the position turns out the same.
    yawKnown_ = false;
    Vector3 now = transform()->position();
    // A squared distance: 1e-6 is a move of 0.001. A shift of 0.0005 gives 2.5e-7 and is ignored;
    // 0.002 gives 4e-6 and places the agent again.
    if ((now - lastWritten_).sqrMagnitude() < 1e-6f) return;
    // Moved by code since the last frame: carry on from the new place.
    nav_->crowd().Remove(crowdIndex_);
    crowdIndex_ = -1;
    if (Place(now) && hasDestination_) RequestDestination();
}

void NavMeshAgent::AfterCrowdUpdate(float dt) {
    const dtCrowdAgent* a = crowdIndex_ >= 0 ? nav_->crowd().Agent(crowdIndex_) : nullptr;
    if (!a) return;
    simPosition_ = FromFloats(a->npos);
    velocity_ = FromFloats(a->vel);
    Transform* t = transform();
    if (updatePosition) t->set_position(simPosition_);
    if (updateRotation) TurnToward(velocity_, dt);
    lastWritten_ = simPosition_;
    // Taken after both position and rotation are written, for the comparison in the next
    // BeforeCrowdUpdate.
    lastVersion_ = t->version();
    CheckArrival();
}

void NavMeshAgent::CheckArrival() {
    if (!hasDestination_ || arrived_ || stoppingDistance_ <= 0) return;
    const dtCrowdAgent* a = nav_->crowd().Agent(crowdIndex_);
    if (!a || a->targetState != DT_CROWDAGENT_TARGET_VALID || a->ncorners <= 0) return;
    // The crowd looks a few corners ahead; only when the last of them is the goal
    // can the remaining distance be short enough.
    if (!(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END)) return;
    // Measures along the corners, not straight to the goal. From (0,0,0) by way of (3,0,0) to
    // (3,0,4) it is 7, so a stopping distance of 5 does not end the walk, although the goal is 5
    // away in a straight line.
    float left = 0;
    Vector3 at = simPosition_;
    for (int i = 0; i < a->ncorners; ++i) {
        Vector3 c = FromFloats(&a->cornerVerts[3 * i]);
        left += Vector3::Distance(at, c);
        at = c;
    }
    if (left > stoppingDistance_) return;
    // From here on this flag answers for hasPath and pathStatus, because the reset below ends the
    // crowd's move.
    arrived_ = true;
    nav_->crowd().ResetMove(crowdIndex_);
}

void NavMeshAgent::TurnToward(Vector3 direction, float dt) {
    // Below a horizontal speed of 0.01 the direction means little, so the heading is kept.
    if (direction.x * direction.x + direction.z * direction.z < 1e-4f) return;
    Transform* t = transform();
    if (!yawKnown_) {
        Vector3 f = t->forward();
        // With x first, 0 degrees faces +z and 90 faces +x, matching a rotation about +y.
        yaw_ = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        yawKnown_ = true;
    }
    float want = std::atan2(direction.x, direction.z) * Mathf::Rad2Deg;
    float delta = Mathf::DeltaAngle(yaw_, want);
    if (std::fabs(delta) < 0.01f) return;
    float step = angularSpeed_ * dt;
    // Turns the short way by at most one step. From 170 toward -170 the delta is 20; at 120
    // degrees per second and dt 0.05 the step is 6, giving 176, then 182, which wraps to -178. The
    // clamp needs a step that is not negative, which the setter and the dt check in UpdateAgents
    // ensure.
    yaw_ += std::clamp(delta, -step, step);
    if (yaw_ > 180.0f) yaw_ -= 360.0f;
    if (yaw_ < -180.0f) yaw_ += 360.0f;
    t->set_rotation(Quaternion::AngleAxis(yaw_, Vector3::up()));
}

}  // namespace fh
