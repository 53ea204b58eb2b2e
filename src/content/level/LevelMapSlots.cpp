// The objects the route line and the map screen live on. Their components (the
// route line builder, the map overlay, the target marker, the map screen) come
// from the navigation content, which the scene registration joins; here are
// the map's world side (the map plane and its two cameras), the player icon
// template and the named places for those components.
#include "common/ShownWith.h"
#include "content/level/LevelParts.h"
#include "level/GameManager.h"
#include "platform/core/Mesh.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"

namespace fh::content::level::detail {

namespace {

// The map lies flat under the world, seen only by the map cameras.
constexpr float kMapPlaneHeight = -120;
constexpr Vector3 kMapCentre{150, kMapPlaneHeight, 0};  // between the farm and the far side of the city
constexpr float kMapWidth = 1700, kMapDepth = 1200;
constexpr float kMiniMapHeight = 150;  // above the plane
constexpr float kMiniMapSize = 60;
constexpr float kBigMapHeight = 400;
constexpr float kBigMapSize = -500;  // the big map works with negative sizes (mirrored view)
// Each map camera draws into the texture of its own name, which the map panels'
// raw images show: the mini map square, the big map the shape of the screen.
constexpr int kMiniMapPixels = 512;
constexpr int kBigMapPixelsWide = 1280, kBigMapPixelsHigh = 720;
// Above every game camera: a press on the big map's picture is tried through it first.
constexpr float kBigMapDepth = 30;

Camera* MapCamera(Assembly& a, GameObject* parent, const char* name, Vector3 at, float size, bool shown, int width,
                  int height) {
    GameObject* go = a.Obj(name, parent, shown);
    go->transform()->SetPositionAndRotation(at, Quaternion::Euler(90, 0, 0));
    auto* cam = go->AddComponent<Camera>();
    cam->set_orthographic(true);
    cam->set_orthographicSize(size);
    cam->set_cullingMask(1u << kMapLayer);
    cam->set_targetTexture(name, width, height);
    return cam;
}

Prefab PlayerIcon() {
    return Prefab("playerIcon", [](GameObject& root) {
        root.set_layer(kMapLayer);
        auto* look = root.AddComponent<Renderer>();
        look->set_mesh(Mesh::Quad(12, 12));
        look->set_color({1, 0.9f, 0.1f, 1});
        GameObject* outline = GameObject::Create("playerOutline", root.transform());
        outline->set_layer(kMapLayer);
        auto* ring = outline->AddComponent<Renderer>();
        ring->set_mesh(Mesh::Quad(18, 18));
        ring->set_color({1, 1, 1, 1});
        outline->SetActive(false);
    });
}

}  // namespace

void BuildMapSlots(Assembly& a) {
    LevelSceneParts& p = a.parts;
    GameObject* screen = a.Obj("MapScreen");
    p.mapScreen = screen;
    GameObject* plane = a.Obj("mapPlane", screen);
    plane->set_layer(kMapLayer);
    plane->transform()->set_position(kMapCentre);
    auto* look = plane->AddComponent<Renderer>();
    look->set_mesh(Mesh::Quad(kMapWidth, kMapDepth));
    look->set_color({0.35f, 0.55f, 0.3f, 1});
    p.mapPlane = plane;
    p.miniMapView = MapCamera(a, screen, "miniMapView", kMapCentre + Vector3{0, kMiniMapHeight, 0}, kMiniMapSize, true,
                              kMiniMapPixels, kMiniMapPixels);
    p.bigMapView = MapCamera(a, screen, "bigMapView", kMapCentre + Vector3{0, kBigMapHeight, 0}, kBigMapSize, false,
                             kBigMapPixelsWide, kBigMapPixelsHigh);
    p.bigMapView->set_depth(kBigMapDepth);
    // The big map's camera (and its pinch) only works while its panel is up.
    if (p.bigMap) p.bigMap->AddComponent<ShownWith>()->others.push_back(p.bigMapView->gameObject());
    p.playerIcon = PlayerIcon();

    p.routeLine = a.Obj("RouteLine");
    GameObject* overlay = a.Obj("MapNavigation");
    p.mapNavigation = overlay;
    a.game->PlayerLineRenderer = a.Obj("PlayerLineRenderer", overlay);
    a.game->TruckLineRenderer = a.Obj("TruckLineRenderer", overlay);
    a.game->MapNavigationControl = a.Obj("MapNavigationControl", overlay);
    p.mapPointer = a.Obj("MapPointer");
}

}  // namespace fh::content::level::detail
