/*
 * Computes a navmesh route between two points and draws it as a map line and as one of two road
 * lines, and separately turns an arrow towards the player. DoUpdate does the route work for its
 * caller and obeys MapActivated, which TogglePathAssist flips. Update deals with the arrow alone,
 * and the hide and toggle methods can also be run by name.
 */
#include "navigation/MapNavigation.h"

#include <span>

#include "level/GameManager.h"
#include "navigation/mapPathCreator.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/navigation/NavMesh.h"

namespace fh {

namespace {

// Zero positions leave the renderer with nothing to draw without switching it off; an unset line
// is skipped.
void Empty(const Ref<LineRenderer>& line) {
    if (line) line->set_positionCount(0);
}

void Draw(const Ref<LineRenderer>& line, const std::vector<Vector3>& points) {
    if (line) line->SetPositions(std::span<const Vector3>(points));
}

}  // namespace

MapNavigation::MapNavigation() {
    Operation("HideLine", [this] { HideLine(); });
    Operation("HideLineAssist", [this] { HideLineAssist(); });
    Operation("TogglePathAssist", [this] { TogglePathAssist(); });
}

MapNavigation* MapNavigation::Instance() { return Registration<MapNavigation>::Get(); }

void MapNavigation::Awake() { Registration<MapNavigation>::Register(*this, *this); }

void MapNavigation::Update() {
    if (AerialNavigation) {
        PointArrow();
        return;
    }
    if (DirectionArrow) DirectionArrow->SetActive(false);
}

// The arrow faces the player the route line builder followed this frame; what
// is missing is said once, not every frame.
void MapNavigation::PointArrow() {
    if (!DirectionArrow) return ReportOnce("AerialNavigation is set but DirectionArrow is not");
    DirectionArrow->SetActive(true);
    GameManager* game = GameManager::Instance();
    if (!game) return ReportOnce("no game controller; the direction arrow is not turned");
    auto* builder = dynamic_cast<mapPathCreator*>(game->MapTarget.get());
    if (!builder) return ReportOnce("GameManager.MapTarget is not a route line builder; the arrow is not turned");
    Transform* player = builder->target.get();
    if (!player) return;  // the builder has not seen a player yet
    // Getting this far forgets the last message, so the same problem is logged again if it comes
    // back.
    reported_.clear();
    DirectionArrow->transform()->LookAt(player->position());
}

void MapNavigation::ReportOnce(const std::string& problem) {
    if (reported_ == problem) return;
    reported_ = problem;
    Debug::LogError(HierarchyPath() + ": " + problem);
}

void MapNavigation::DoUpdate(Vector3 from, Vector3 to) {
    // Cleared before the early returns, so both lists are empty when path assist is off or no path
    // is found, whatever the lines still show.
    wayPoint.clear();
    wayPointPath.clear();
    if (!MapActivated) {
        // The narrow road line is emptied once when path assist goes off.
        if (FrameSkipLock) return;
        HideLineAssist();
        FrameSkipLock = true;
        return;
    }
    // Re-arms the one-time emptying for the next time path assist goes off.
    FrameSkipLock = false;
    if (!NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path_)) return;
    for (Vector3 corner : path_.corners) {
        // The corner's own height is dropped: with the default offsets, corner (3, 7, 5) becomes
        // (3, 0, 5) on the road and (3, -115, 5) on the map.
        wayPointPath.push_back({corner.x, PathDrawOffset, corner.z});
        wayPoint.push_back({corner.x, MiniMapOffset, corner.z});
    }
    Empty(lineRenderer);
    Draw(lineRenderer, wayPoint);
    // The line not chosen is emptied, so switching BroadLineRenderer between calls does not leave
    // two road lines showing.
    const Ref<LineRenderer>& drawn = BroadLineRenderer ? TruckLineRenderer : PathLineRenderer;
    const Ref<LineRenderer>& emptied = BroadLineRenderer ? PathLineRenderer : TruckLineRenderer;
    Empty(emptied);
    Draw(drawn, wayPointPath);
}

// MapActivated is left alone, so with path assist on the next DoUpdate that finds a path draws
// again.
void MapNavigation::HideLine() {
    MapNavigationActive = false;
    Empty(lineRenderer);
    Empty(PathLineRenderer);
    Empty(TruckLineRenderer);
}

void MapNavigation::HideLineAssist() { Empty(PathLineRenderer); }

void MapNavigation::TogglePathAssist() {
    MapActivated = !MapActivated;
    if (MapActivationSprite) MapActivationSprite->set_color(MapActivated ? Color::green() : Color::red());
}

}  // namespace fh
