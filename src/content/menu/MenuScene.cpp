#include "content/menu/MenuScene.h"

#include <optional>

#include "common/SceneNames.h"
#include "content/UiStyle.h"
#include "content/level/LevelScene.h"
#include "content/sound/SceneSounds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/EconomyManager.h"
#include "startup/Loading.h"

namespace fh::content {

namespace {

// Plays the first level not finished yet, through the loading screen.
void AddPlayButton(GameObject* canvas) {
    GameObject* loaderObject = ui::AddImage(canvas, "Loader", ui::Fill(), ui::kPanel, false)->gameObject();
    auto* loader = loaderObject->AddComponent<Loading>();
    loader->DefaultSceneIndex = scenes::kLevel;
    loader->LoadDefaultScene = true;
    ui::AddText(loaderObject, "Title", "Loading...", ui::Centre({0, 40}, {600, 60}), ui::kTitle);
    loader->LoadingFiller = ui::AddBar(loaderObject, "LoadingBar", ui::Centre({0, -30}, {560, 24}), ui::kGold);

    Button* play = ui::AddButton(canvas, "PlayButton", "PLAY", ui::Centre({0, -30}, {340, 110}), ui::Look::Primary, 48);
    // The loading screen is drawn over the menu.
    loaderObject->transform()->SetAsLastSibling();
    Ref<GameObject> shown(loaderObject);
    play->AddListener([shown] {
        GameObject* go = shown.get();
        if (!go || go->activeSelf()) return;  // a second press while loading changes nothing
        level::ChooseLevel(std::nullopt);
        go->SetActive(true);
    });
}

// The menu's music, and clicks for its buttons.
void AddSounds(Scene& scene, GameObject& canvas) {
    sound::AddSoundPlayer(scene, nullptr);
    sound::AddMusic(scene, nullptr, sound::Sound::MenuTrack);
    for (const std::string& name : sound::AddClicks(canvas, {"PlayButton"}))
        Debug::LogError("menu: no button \"" + name + "\" to click");
}

}  // namespace

// The rest of the menu is not built yet: the scene says so, shows the coin
// wallet and offers the level.
void BuildMenuScene(Scene& scene) {
    GameObject* canvas = ui::AddCanvas(scene);
    ui::AddImage(canvas, "Background", ui::Fill(), ui::kField);
    ui::AddText(canvas, "Title", "farmhaul", ui::At({0.5f, 1}, {0, -60}, {680, 110}), ui::kLogo);
    ui::AddText(canvas, "Note", "Main menu: not built yet", ui::At({0.5f, 0}, {0, 24}, {680, 40}), ui::kSmall);
    Text* coins = ui::AddCoinBadge(canvas, "CoinsText", ui::At({1, 1}, {-20, -20}, {230, 60}));
    scene.CreateGameObject("Economy")->AddComponent<EconomyManager>()->CoinsText = coins;
    AddPlayButton(canvas);
    AddSounds(scene, *canvas);
}

}  // namespace fh::content
