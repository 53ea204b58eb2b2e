#include "navigation/mapPathCreator.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "level/GameManager.h"
#include "navigation/NavMeshPathCreator.h"
#include "navigation/SceneInstance.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "startup/StoredKeys.h"

namespace fh {

namespace {
constexpr float kRayLift = 1.0f;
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
        NavMesh::CalculatePath(StartTransform, end->transform()->position(), NavMesh::AllAreas, Drawpath);
        DoUpdate();
        return;
    }
    if (!lineRenderer || !onRoadLineRenderer) return;
    lineRenderer->set_positionCount(0);
    onRoadLineRenderer->set_positionCount(0);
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
