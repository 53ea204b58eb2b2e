#pragma once
#include <vector>

#include "level/MapScreen.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/CanvasGroup.h"

namespace fh {

// The map screen: a mini map that follows the active player and turns with the
// game camera, and the big map that pauses the game while it is open.
class GameUI : public Behaviour, public IMapScreen {
public:
    // The big map camera works with negative sizes: -200 is the closest zoom.
    static constexpr float kClosestZoom = -200.0f;
    static constexpr float kFarthestZoom = -800.0f;
    static constexpr float kIconHeight = 5.0f;  // above the map plane

    struct Panels {
        Ref<GameObject> miniMap;
        Ref<GameObject> bigMap;
    };
    struct MapUI {
        Prefab playerIcon;
        Ref<Camera> miniMapView;
        Ref<Camera> bigMapView;
        Ref<Transform> mapPlane;
    };
    struct VehicleUI {};

    static constexpr int kExecutionOrder = kPublisherOrder;

    // The live map screen: the first one created in the scene.
    static GameUI* Instance();
    // The player icon the live map screen made when it started.
    static GameObject* instPlayerIcon();

    bool dontSetTimeScaleToZero = false;  // the big map does not pause the game
    bool useDummyPlayerAndCamera = false;
    Ref<Transform> dummyPlayer, dummyCamera;
    Ref<GameObject> playerOutline;  // the icon's first child: shown only on the big map
    Panels panels;
    MapUI mapUI;
    VehicleUI vehicleUI;
    std::vector<Ref<CanvasGroup>> canvasesToDisable;  // faded out while the big map is open
    Ref<Transform> player;  // the active player
    Ref<Transform> camera;  // the active game camera
    float miniMapCamHeight = 0;  // above the map plane
    float maxMapCamHeight = 0;   // not read

    // Creation: the first live map screen is the instance; a later one removes its object.
    void Awake() override;
    // Start: the player icon.
    void Start() override;
    // Every frame: the mini map follows the player, or the big map's zoom is kept in range.
    void Update() override;

    // Opens or closes the big map.
    void ShowBigMap(bool active);
    // Zooms the big map by `value` (negative: farther).
    void MapSize(float value);
    void ShowMiniMapUI();
    void UpdateCameraAndPlayer(Camera* newCam, Transform* newPlayerTransform);

    // IMapScreen: the game controller's vehicle switches.
    void set_player(GameObject* p) override;
    void set_camera(Camera* c) override;

private:
    void CheckFields() const;
    void FreezePlayer(bool frozen) const;

    bool duplicate_ = false;
};

}  // namespace fh
