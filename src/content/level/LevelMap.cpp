#include "content/level/LevelMap.h"

#include <functional>

#include "common/Layers.h"
#include "common/NavAreas.h"
#include "content/level/LevelScene.h"
#include "level/GameManager.h"
#include "navigation/CameraZoomPinch.h"
#include "navigation/GameUI.h"
#include "navigation/LookAt.h"
#include "navigation/MapNavigation.h"
#include "navigation/MapOK.h"
#include "navigation/MapPinch.h"
#include "navigation/MapPointer.h"
#include "navigation/MoveMap.h"
#include "navigation/camLayringSystem.h"
#include "navigation/mapPathCreator.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace fh::content::level {

namespace {

// The road line floats just above the tarmac; the map line sits over the map
// plane's picture of the same place, which lies under the world.
constexpr Vector3 kRoadLineOffset{0, 0.3f, 0};
constexpr Vector3 kMapLineOffset{0, 0, 0};
constexpr float kGroundRay = 200;       // from a helicopter at cruise height too
constexpr float kMiniMapCamHeight = 150;
constexpr float kBigMapDragRange = 600;
// Routes keep to the paved ways where grass would be shorter (the farm, the park).
constexpr float kGrassCost = 3;
// Far props (layers 10..30) are drawn only this near by the game cameras.
constexpr float kPropDistance = 400;
// Okabe-Ito colours, told apart with every kind of colour blindness: the route in
// yellow, the overlay's paths in sky blue (each over its dark outline).
constexpr Color kRouteColor{0.941f, 0.894f, 0.259f, 1};
constexpr Color kOverlayColor{0.337f, 0.706f, 0.914f, 1};
constexpr Color Faded(Color c, float a) { return {c.r, c.g, c.b, a}; }

LineRenderer* Line(GameObject* owner, const char* name, int layer, float width, Color color) {
    GameObject* go = owner->transform()->Find(name) ? owner->transform()->Find(name)->gameObject()
                                                     : GameObject::Create(name, owner->transform());
    go->set_layer(layer);
    auto* line = go->AddComponent<LineRenderer>();
    line->set_positionCount(0);
    line->set_startWidth(width);
    line->set_endWidth(width);
    line->set_startColor(color);
    line->set_endColor(color);
    line->set_useWorldSpace(true);
    return line;
}

mapPathCreator* AddRouteLine(const LevelSceneParts& p) {
    auto* route = p.routeLine->AddComponent<mapPathCreator>();
    route->lineRenderer = Line(p.routeLine, "MapLine", layers::kMap, 6, kRouteColor);
    route->onRoadLineRenderer = Line(p.routeLine, "RoadLine", layers::kDefault, 1.2f, Faded(kRouteColor, 0.8f));
    route->lineOffset = kMapLineOffset;
    route->RoadlineOffset = kRoadLineOffset;
    route->rayCastDistance = kGroundRay;
    route->_LayerMask = layers::kGroundAndRoads;
    return route;
}

void AddOverlay(const LevelSceneParts& p) {
    auto* overlay = p.mapNavigation->AddComponent<MapNavigation>();
    overlay->lineRenderer = Line(p.mapNavigation, "OverlayMapLine", layers::kMap, 6, kOverlayColor);
    overlay->PathLineRenderer = Line(p.mapNavigation, "PlayerLineRenderer", layers::kDefault, 1, Faded(kOverlayColor, 0.8f));
    overlay->TruckLineRenderer =
        Line(p.mapNavigation, "TruckLineRenderer", layers::kDefault, 2.5f, Faded(kOverlayColor, 0.8f));
    GameObject* sprite = GameObject::Create("MapActivationSprite", p.mapNavigation->transform());
    overlay->MapActivationSprite = sprite->AddComponent<Image>();
    overlay->MapActivationSprite->set_color({0, 1, 0, 1});
    GameObject* arrow = GameObject::Create("DirectionArrow", p.mapNavigation->transform());
    arrow->SetActive(false);
    overlay->DirectionArrow = arrow;
    // The arrow turns to the helicopter's target in the helicopter quests.
    arrow->AddComponent<LookAt>();
}

void AddMarker(const LevelSceneParts& p) {
    auto* marker = p.mapPointer->AddComponent<MapPointer>();
    GameObject* effect = GameObject::Create("winParticle", p.mapPointer->transform());
    effect->SetActive(false);
    marker->winParticle = effect;
}

GameUI* AddMapScreen(const LevelSceneParts& p) {
    auto* screen = p.mapScreen->AddComponent<GameUI>();
    screen->panels.miniMap = p.miniMap;
    screen->panels.bigMap = p.bigMap;
    screen->mapUI.playerIcon = p.playerIcon;
    screen->mapUI.miniMapView = p.miniMapView;
    screen->mapUI.bigMapView = p.bigMapView;
    screen->mapUI.mapPlane = p.mapPlane->transform();
    for (CanvasGroup* g : p.canvasesToDisable) screen->canvasesToDisable.push_back(g);
    screen->miniMapCamHeight = kMiniMapCamHeight;
    p.mapScreen->AddComponent<MapOK>();

    // The big map is dragged on its plane and pinched with two fingers; the drag
    // only while the big map is open (the map screen enables it).
    auto* pad = p.mapPlane->AddComponent<BoxCollider>();
    pad->set_size({1700, 0.1f, 1200});
    auto* drag = p.mapPlane->AddComponent<MoveMap>();
    drag->bigMapView = p.bigMapView;
    drag->horizontalRange = {-kBigMapDragRange, kBigMapDragRange};
    drag->verticalRange = {-kBigMapDragRange, kBigMapDragRange};
    drag->set_enabled(false);
    GameObject* bigCam = p.bigMapView->gameObject();
    bigCam->AddComponent<CameraZoomPinch>()->mapCamera = p.bigMapView;
    bigCam->AddComponent<MapPinch>()->bigMapCam = p.bigMapView;
    return screen;
}

// The map's buttons call the map screen: open, close, zoom.
void BindMapButtons(const LevelSceneParts& p, GameUI* screen) {
    Ref<GameUI> ui(screen);
    auto bind = [&ui](Button* button, std::function<void(GameUI&)> act) {
        if (!button) return;
        button->AddListener([ui, act] {
            if (GameUI* live = ui.get()) act(*live);
        });
    };
    const float step = p.zoomStep;
    bind(p.openMapButton, [](GameUI& s) { s.ShowBigMap(true); });
    bind(p.closeMapButton, [](GameUI& s) { s.ShowBigMap(false); });
    bind(p.zoomInButton, [step](GameUI& s) { s.MapSize(step); });
    bind(p.zoomOutButton, [step](GameUI& s) { s.MapSize(-step); });
}

void ShortenPropDistance(GameManager& g) {
    for (const Ref<GameObject>* rig : {&g.FarmOwnerCamera, &g.FarmOwnerCameracity, &g.TruckDriverCamera,
                                        &g.TruckCamera, &g.BigTruckDriverCamera, &g.BigTruckCamera,
                                        &g.HelicopterPilotCamera, &g.HelicopterCamera}) {
        if (!rig->get()) continue;
        Camera* cam = (*rig)->GetComponentInChildren<Camera>(true);
        if (!cam || cam->GetComponent<camLayringSystem>()) continue;
        cam->gameObject()->AddComponent<camLayringSystem>()->cullingDist = kPropDistance;
    }
}

}  // namespace

void AddMapComponents(const LevelSceneParts& p) {
    if (!p.game || !p.routeLine || !p.mapNavigation || !p.mapPointer || !p.mapScreen || !p.mapPlane ||
        !p.bigMapView || !p.miniMapView)
        return;
    NavMesh::SetAreaCost(navareas::kGrass, kGrassCost);
    p.game->MapTarget = AddRouteLine(p);
    AddOverlay(p);
    AddMarker(p);
    GameUI* screen = AddMapScreen(p);
    p.game->MapInterface = screen;
    BindMapButtons(p, screen);
    ShortenPropDistance(*p.game);
}

}  // namespace fh::content::level
