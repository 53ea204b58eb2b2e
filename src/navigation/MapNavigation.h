#pragma once
#include <string>
#include <vector>

#include "level/RouteTarget.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Link.h"
#include "platform/core/Math.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/ui/Image.h"

namespace fh {

class GameUI;

// The map overlay: a second way of drawing a route (on the map, and on the road
// with the narrow path line or the broad truck line), the path-assist switch,
// and the direction arrow shown while flying.
class MapNavigation : public Behaviour {
public:
    static constexpr int kExecutionOrder = kPublisherOrder;

    MapNavigation();

    // The live overlay: the last one created.
    static MapNavigation* Instance();

    Link<IRouteTarget> MapTarget;  // not read
    Ref<GameUI> MapUI;             // not read
    bool MapNavigationActive = false;
    bool BroadLineRenderer = false;  // the road route with the broad truck line
    Ref<LineRenderer> lineRenderer;      // map line
    Ref<LineRenderer> PathLineRenderer;  // narrow road line
    Ref<LineRenderer> TruckLineRenderer; // broad road line
    std::vector<Vector3> wayPoint;       // map points of the last route
    std::vector<Vector3> wayPointPath;   // road points of the last route
    int MapNavigationStatic = 0;         // not read
    float MiniMapOffset = -115;          // height of the map points
    float PathDrawOffset = 0;            // height of the road points
    bool MapActivated = true;            // path assist on
    bool FrameSkipLock = false;
    Ref<GameObject> MapActivationButton;  // not read
    Ref<Image> MapActivationSprite;       // green while path assist is on, red while off
    Ref<GameObject> DirectionArrow;
    bool AerialNavigation = false;        // show the arrow towards the player

    void Awake() override;
    // Every frame: the direction arrow, shown and turned, or hidden.
    void Update() override;

    void DoUpdate(Vector3 from, Vector3 to);
    void HideLine();
    void HideLineAssist();
    void TogglePathAssist();

private:
    void PointArrow();
    void ReportOnce(const std::string& problem);

    NavMeshPath path_;  // reused: its corners are copied out at once
    std::string reported_;
};

}  // namespace fh
