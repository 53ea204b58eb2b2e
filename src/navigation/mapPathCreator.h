#pragma once
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "level/RouteTarget.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/navigation/NavMeshPath.h"

namespace fh {

// The route line builder: every frame, the route on the navmesh from the ground
// under the active player to the end target, drawn twice, once for the map and
// once a little above the road. Nothing is kept from one frame's route to the
// next but the points the lines show. A player off the mesh (open land beside a
// road, a gap between buildings, outside a fence) gets a route that first goes
// straight back onto it, to the nearest mesh point no wall or fence stands in
// front of, within 150 m; with none, the lines stay as they were.
class mapPathCreator : public Behaviour, public IRouteTarget {
public:
    // Published before the rest of its scene wakes: the quest sequence aims it.
    static constexpr int kExecutionOrder = kPublisherOrder;

    mapPathCreator();

    // The live builder: the first one created in the scene.
    static mapPathCreator* Instance();

    float wanderRadius = 15;  // RandomNavSphere's radius for callers that want one
    Ref<LineRenderer> lineRenderer;        // the map line
    Ref<LineRenderer> onRoadLineRenderer;  // the line on the road
    Vector3 lineOffset{};
    Vector3 RoadlineOffset{};
    Ref<Transform> target;  // the active player of this frame
    // The corners of the last drawn route; a new list for every drawn frame.
    std::shared_ptr<std::vector<Vector3>> wayPoint = std::make_shared<std::vector<Vector3>>();
    NavMeshPath Drawpath;         // filled by the navmesh; a fresh one each time the builder is enabled
    Vector3 StartTransform{};     // the last ground point found under the player
    float rayCastDistance = 0;
    int _LayerMask = 0;           // what the downward ray may hit: ground and roads
    bool moveCam = false;         // hand every drawn corner list to the shared holder
    bool isTutorial = false;      // mapToggle may only hide the lines

    // Creation: the first live builder is the instance; a later one removes its object.
    void Awake() override;
    void OnEnable() override;
    // Every frame: aim from the ground under the player at the end target and draw.
    void Update() override;

    // IRouteTarget: the end target (null: no route).
    void SetTarget(GameObject* target) override;
    GameObject* endTransform() const override { return endTransform_.get(); }
    void set_endTransform(GameObject* target) override { endTransform_ = target; }

    void HideLine();
    void mapToggle();
    void Delay();
    void hideInstructions();
    // A point of the navmesh within `range` of a random point within `range` of
    // `origin`; infinite coordinates when the mesh has none there.
    Vector3 RandomNavSphere(Vector3 origin, float range, int layermask);
    // The path's corners into both lines; fewer than two corners change nothing.
    void DoUpdate();

private:
    void Recompute();
    void RouteBackOntoMesh(const GameObject& player, Vector3 goal);
    std::optional<Vector3> WayOntoMesh(const GameObject& player) const;
    std::optional<Vector3> FirstMeshPointAlong(Vector3 heading, float from, float reach) const;
    bool InSight(const GameObject& player, Vector3 to) const;
    static void Fail(std::string_view what);

    Ref<GameObject> endTransform_;
    bool duplicate_ = false;
};

}  // namespace fh
