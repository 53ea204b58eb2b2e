#include "content/startup/SplashCoins.h"

#include "common/NewBehaviourScript.h"
#include "content/BoxLook.h"
#include "content/UiStyle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/RawImage.h"

namespace fh::content {

namespace {

constexpr const char* kTrayTexture = "SplashCoinTray";
constexpr Vector2 kTraySize{560, 100};
constexpr int kTrayPixelScale = 2;
// The tray's view: 2 units tall, the width of the tray's shape.
constexpr float kViewHalfHeight = 1;
constexpr float kCoinSide = 0.9f;
constexpr Color kCoinGold{1.0f, 0.80f, 0.16f, 1};
constexpr Color kCoinShine{1.0f, 0.92f, 0.55f, 1};

// A coin face on to the tray's camera: a square with a smaller one turned over it,
// no wider than the square, so the row's spacing is the square's width.
void BuildCoin(GameObject& coin) {
    AddBoxLook(coin, {kCoinSide, kCoinSide, 0.1f}, kCoinGold)->set_castShadows(false);
    GameObject* shine = GameObject::Create("Shine", coin.transform());
    shine->transform()->set_localPosition({0, 0, -0.02f});
    shine->transform()->set_localEulerAngles({0, 0, 45});
    AddBoxLook(*shine, {kCoinSide * 0.7f, kCoinSide * 0.7f, 0.1f}, kCoinShine)->set_castShadows(false);
}

}  // namespace

void AddCoinTray(Scene& scene, GameObject* canvas) {
    const ui::Box trayBox = ui::Centre({0, -225}, kTraySize);
    ui::AddElement(canvas, kCoinTrayName, trayBox)->AddComponent<RawImage>()->set_texture(kTrayTexture);
    ui::AddText(canvas, "TapHint", "Tap to lay a row of coins", ui::Centre({0, -300}, {560, 32}), ui::kSmall);

    GameObject* row = scene.CreateGameObject("CoinRow");
    GameObject* eye = scene.CreateGameObject("TrayCamera", row->transform());
    eye->transform()->set_localPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(kViewHalfHeight);
    camera->set_backgroundColor(ui::kTrack);
    camera->set_targetTexture(kTrayTexture, static_cast<int>(kTraySize.x) * kTrayPixelScale,
                              static_cast<int>(kTraySize.y) * kTrayPixelScale);

    // The first coin stands at the tray's left end; the row grows to the right.
    const float halfWidth = kViewHalfHeight * kTraySize.x / kTraySize.y;
    GameObject* first = scene.CreateGameObject(kSplashCoinName, row->transform());
    first->transform()->set_localPosition({-halfWidth + kCoinSide, 0, 0});
    BuildCoin(*first);

    auto* spawner = row->AddComponent<NewBehaviourScript>();
    spawner->_spawnTemplate = first;
    spawner->_spawnCopy = Prefab(kSplashCoinName, BuildCoin);
}

}  // namespace fh::content
