/*
 * Runs the mini map and the big map and switches between them. Start makes the player icon; Update
 * then either moves the icon and the mini map camera along with player and camera, or clamps the
 * big map's zoom, depending on whether the big map panel is active. ShowBigMap flips that panel
 * together with the HUD, the player's physics, the MoveMap component and the time scale. The
 * setters replace player and camera and accept null, so the per-frame code checks both.
 */
#include "navigation/GameUI.h"

#include <string>

#include "ads/AdService.h"
#include "common/Placement.h"
#include "level/GameManager.h"
#include "navigation/MoveMap.h"
#include "navigation/SceneInstance.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace fh {

namespace {

ProcessWide<Ref<GameObject>>& PlayerIcon() {
    static ProcessWide<Ref<GameObject>> icon;
    return icon;
}

float Yaw(const Transform& t) { return t.eulerAngles().y; }

}  // namespace

GameUI* GameUI::Instance() { return Registration<GameUI>::Get(); }

GameObject* GameUI::instPlayerIcon() { return PlayerIcon().get().get(); }

// Start and Update test this flag, so a second map screen neither replaces the shared icon nor
// moves the cameras.
void GameUI::Awake() { duplicate_ = !navigation::KeepFirstOrRemove(*this); }

void GameUI::Start() {
    if (duplicate_) return;
    CheckFields();
    if (useDummyPlayerAndCamera) {
        player = dummyPlayer;
        camera = dummyCamera;
    }
    GameObject* icon = Instantiate(mapUI.playerIcon, Vector3::zero(), Quaternion::identity());
    PlayerIcon() = Ref<GameObject>(icon);
    // An icon without children leaves playerOutline as it was set.
    if (icon && icon->transform()->childCount() > 0) playerOutline = icon->transform()->GetChild(0)->gameObject();
}

// What the map screen cannot work without, said once when it starts.
void GameUI::CheckFields() const {
    auto missing = [this](bool absent, const char* field) {
        if (absent) Debug::LogError(HierarchyPath() + ": GameUI." + field + " is not set");
    };
    missing(!mapUI.playerIcon, "mapUI.playerIcon");
    missing(!mapUI.miniMapView, "mapUI.miniMapView");
    missing(!mapUI.bigMapView, "mapUI.bigMapView");
    missing(!mapUI.mapPlane, "mapUI.mapPlane");
    missing(!panels.miniMap, "panels.miniMap");
    missing(!panels.bigMap, "panels.bigMap");
}

void GameUI::Update() {
    if (duplicate_) return;
    if (!panels.bigMap || !panels.bigMap->activeSelf()) {
        ShowMiniMapUI();
        return;
    }
    Camera* big = mapUI.bigMapView.get();
    if (!big) return;
    // Sizes are negative, so the farthest zoom is the lower bound: -900 becomes -800 and -150
    // becomes -200.
    big->set_orthographicSize(Mathf::Clamp(big->orthographicSize(), kFarthestZoom, kClosestZoom));
}

// Centred on the player, turning with the game camera.
void GameUI::ShowMiniMapUI() {
    Transform* p = player.get();
    Transform* plane = mapUI.mapPlane.get();
    if (!p || !plane) return;
    const Vector3 at = p->position();
    const float planeY = plane->position().y;
    if (GameObject* icon = instPlayerIcon()) {
        icon->transform()->set_eulerAngles({90, Yaw(*p), 0});
        // The height comes from the map plane, so the player's own height has no effect on the
        // icon.
        icon->transform()->set_position({at.x, planeY + kIconHeight, at.z});
    }
    Camera* mini = mapUI.miniMapView.get();
    Transform* view = camera.get();
    if (!mini || !view) return;
    mini->transform()->set_eulerAngles({90, Yaw(*view) + 180, 0});
    mini->transform()->set_position({at.x, planeY + miniMapCamHeight, at.z});
}

void GameUI::FreezePlayer(bool frozen) const {
    GameManager* game = GameManager::Instance();
    GameObject* active = game ? game->ActivePlayer.get() : nullptr;
    Rigidbody* body = active ? active->GetComponent<Rigidbody>() : nullptr;
    // A kinematic body ignores forces and gravity, so physics does not carry the player on when
    // dontSetTimeScaleToZero leaves time running.
    if (body) body->set_isKinematic(frozen);
}

void GameUI::ShowBigMap(bool active) {
    if (GameManager* game = GameManager::Instance())
        game->ToggleMapUI(!active);
    else
        Debug::LogError(HierarchyPath() + ": no game controller; the HUD stays as it is");
    AdService::HideBanner();
    FreezePlayer(active);
    for (const Ref<CanvasGroup>& group : canvasesToDisable)
        if (group) group->set_alpha(active ? 0.0f : 1.0f);
    if (Transform* plane = mapUI.mapPlane.get())
        if (MoveMap* drag = plane->gameObject()->GetComponent<MoveMap>()) drag->set_enabled(active);
    Place::Show(panels.bigMap, active);
    Place::Show(panels.miniMap, !active);
    if (!dontSetTimeScaleToZero) Time::set_timeScale(active ? 0.0f : 1.0f);
    Place::Show(playerOutline, active);
}

void GameUI::MapSize(float value) {
    // At -300 a value of -50 gives -350, which is farther; while the big map is open, the next
    // Update brings the size back into range.
    if (Camera* big = mapUI.bigMapView.get()) big->set_orthographicSize(big->orthographicSize() + value);
}

void GameUI::UpdateCameraAndPlayer(Camera* newCam, Transform* newPlayerTransform) {
    player = newPlayerTransform;
    // Without a camera ShowMiniMapUI still places the icon but leaves the mini map view where it
    // was.
    camera = newCam ? newCam->transform() : nullptr;
}

void GameUI::set_player(GameObject* p) { player = p ? p->transform() : nullptr; }

void GameUI::set_camera(Camera* c) { camera = c ? c->transform() : nullptr; }

}  // namespace fh
