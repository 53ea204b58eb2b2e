#include "navigation/mapPathCreator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "common/Layers.h"
#include "level/GameManager.h"
#include "navigation/NavMeshPathCreator.h"
#include "navigation/SceneInstance.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/QueryFilter.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "startup/StoredKeys.h"

namespace fh {

namespace {
constexpr float kRayLift = 1.0f;
// Off the mesh (on open land, in a gap between buildings, outside a fence) the
// route starts with a straight way back onto it: the nearest mesh point along
// one of these headings that nothing stands in front of.
constexpr int kRejoinHeadings = 16;
constexpr float kRejoinStep = 2.0f;
constexpr float kRejoinReach = 150.0f;  // a fence along a field's side, to the road by its gate
constexpr float kSightHeight = 0.8f;    // under the top of a fence, over a kerb
}  // namespace

namespace {
constexpr float kInstructionsSeconds = 4.5f;
constexpr int kInstructionsSeen = 2;
}  // namespace

mapPathCreator::mapPathCreator() {
    Operation("HideLine", [this] { HideLine(); });
    Operation("mapToggle", [this] { mapToggle(); });
    Operation("Delay", [this] { Delay(); });
    Operation("hideInstructions", [this] { hideInstructions(); });
}

mapPathCreator* mapPathCreator::Instance() { return Registration<mapPathCreator>::Get(); }

void mapPathCreator::Awake() {
    duplicate_ = !navigation::KeepFirstOrRemove(*this);
    if (duplicate_) return;
    RouteTarget::Register(*this, *this);
}

void mapPathCreator::OnEnable() { Drawpath = NavMeshPath{}; }

void mapPathCreator::Fail(std::string_view what) { throw std::runtime_error(std::string(what)); }

// A failure of one frame (no controller yet, a missing line) is written down and
// the next frame tries again.
void mapPathCreator::Update() {
    if (duplicate_) return;
    try {
        Recompute();
    } catch (const std::exception& e) {
        Debug::Log(std::string("Exception on Update()  === ") + e.what());
    }
}

void mapPathCreator::Recompute() {
    GameManager* game = GameManager::Instance();
    if (!game) Fail("no game controller (GameManager.Instance) in the scene");
    GameObject* player = game->ActivePlayer.get();
    if (!player) Fail("GameManager.ActivePlayer is not set");
    target = player->transform();
    // From a little above the object: a vehicle whose origin sits where its wheels
    // meet the road dips under it on its springs, and a ray starting below the
    // surface would miss it and leave the route starting where it last hit.
    RaycastHit hit;
    const Vector3 from = target->position() + Vector3::up() * kRayLift;
    if (Physics::Raycast(from, -Vector3::up(), hit, rayCastDistance + kRayLift, _LayerMask)) StartTransform = hit.point;
    if (GameObject* end = endTransform_.get()) {
        if (StartTransform.x == Mathf::Infinity) return;
        const Vector3 goal = end->transform()->position();
        if (!NavMesh::CalculatePath(StartTransform, goal, NavMesh::AllAreas, Drawpath)) RouteBackOntoMesh(*player, goal);
        DoUpdate();
        return;
    }
    if (!lineRenderer || !onRoadLineRenderer) return;
    lineRenderer->set_positionCount(0);
    onRoadLineRenderer->set_positionCount(0);
}

// A start the mesh cannot place: the straight way back onto it, then the mesh's
// route from there. Nothing found leaves the path empty, so the lines stay.
void mapPathCreator::RouteBackOntoMesh(const GameObject& player, Vector3 goal) {
    std::optional<Vector3> rejoin = WayOntoMesh(player);
    if (!rejoin || !NavMesh::CalculatePath(*rejoin, goal, NavMesh::AllAreas, Drawpath)) return;
    Drawpath.corners.insert(Drawpath.corners.begin(), StartTransform);
}

std::optional<Vector3> mapPathCreator::WayOntoMesh(const GameObject& player) const {
    // No heading meets the mesh nearer than its nearest point, nor at all without one in reach.
    NavMeshHit nearest;
    if (!NavMesh::SamplePosition(StartTransform, nearest, kRejoinReach, NavMesh::AllAreas)) return std::nullopt;
    const float from = std::max(kRejoinStep, nearest.distance - kRejoinStep);
    std::optional<Vector3> best;
    float bestDistance = kRejoinReach;
    for (int i = 0; i < kRejoinHeadings; ++i) {
        const float angle = 2.0f * Mathf::PI * static_cast<float>(i) / kRejoinHeadings;
        const Vector3 heading{std::sin(angle), 0, std::cos(angle)};
        std::optional<Vector3> hit = FirstMeshPointAlong(heading, from, bestDistance);
        if (!hit || !InSight(player, *hit)) continue;
        bestDistance = Vector3::Distance(StartTransform, *hit);
        best = hit;
    }
    return best;
}

std::optional<Vector3> mapPathCreator::FirstMeshPointAlong(Vector3 heading, float from, float reach) const {
    for (float d = from; d <= reach; d += kRejoinStep) {
        NavMeshHit hit;
        if (NavMesh::SamplePosition(StartTransform + heading * d, hit, kRejoinStep, NavMesh::AllAreas)) return hit.position;
    }
    return std::nullopt;
}

// Nothing solid (a wall, a fence) between the ground under the player and `to`;
// the player's own body does not count.
bool mapPathCreator::InSight(const GameObject& player, Vector3 to) const {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return true;
    QueryFilter filter;
    // Buildings and fences stand on the default layer; cars in the way move on.
    filter.layerMask = layers::Mask(layers::kDefault);
    filter.triggers = QueryTriggerInteraction::Ignore;
    filter.ignoreBody = player.GetComponent<Rigidbody>();
    const Vector3 from = StartTransform + Vector3::up() * kSightHeight;
    const Vector3 way = to + Vector3::up() * kSightHeight - from;
    const float length = way.magnitude();
    if (length <= 0) return true;
    RaycastHit hit;
    return !world->queries().Raycast(from, way / length, length, hit, filter);
}

void mapPathCreator::DoUpdate() {
    const std::vector<Vector3>& corners = Drawpath.corners;
    if (corners.size() < 2) return;
    // Both lines are checked first, so a missing one leaves the other as it was.
    if (!lineRenderer) Fail("mapPathCreator.lineRenderer is not set");
    if (!onRoadLineRenderer) Fail("mapPathCreator.onRoadLineRenderer is not set");
    const int count = static_cast<int>(corners.size());
    lineRenderer->set_positionCount(count);
    onRoadLineRenderer->set_positionCount(count);
    wayPoint = std::make_shared<std::vector<Vector3>>(corners);
    for (int i = 0; i < count; ++i) {
        lineRenderer->SetPosition(i, corners[static_cast<size_t>(i)] + lineOffset);
        onRoadLineRenderer->SetPosition(i, corners[static_cast<size_t>(i)] + RoadlineOffset);
    }
    if (!moveCam) return;
    NavMeshPathCreator* holder = NavMeshPathCreator::Instance();
    if (!holder) Fail("moveCam is set but the scene has no NavMeshPathCreator");
    holder->wayPoint = wayPoint;  // the same list, not a copy
}

void mapPathCreator::SetTarget(GameObject* t) { endTransform_ = t; }

void mapPathCreator::HideLine() { endTransform_ = nullptr; }

void mapPathCreator::mapToggle() {
    if (!lineRenderer || !onRoadLineRenderer) {
        Debug::LogError(HierarchyPath() + ": mapToggle needs both lineRenderer and onRoadLineRenderer");
        return;
    }
    const bool shown = lineRenderer->gameObject()->activeInHierarchy();
    // In the tutorial the button can only hide the lines.
    if (isTutorial && !shown) return;
    lineRenderer->gameObject()->SetActive(!shown);
    onRoadLineRenderer->gameObject()->SetActive(!shown);
}

void mapPathCreator::Delay() { Invoke("hideInstructions", kInstructionsSeconds); }

void mapPathCreator::hideInstructions() { keys::ShowToogle.Set(kInstructionsSeen); }

Vector3 mapPathCreator::RandomNavSphere(Vector3 origin, float range, int layermask) {
    Vector3 around = Random::insideUnitSphere() * range + origin;
    NavMeshHit hit;
    NavMesh::SamplePosition(around, hit, range, layermask);
    return hit.position;
}

}  // namespace fh
