#include "content/menu/MenuScene.h"

#include <optional>

#include "common/SceneNames.h"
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
void AddPlayButton(Scene& scene, Transform* canvas) {
    GameObject* loaderObject = scene.CreateGameObject("Loader", canvas);
    loaderObject->SetActive(false);
    auto* loader = loaderObject->AddComponent<Loading>();
    loader->DefaultSceneIndex = scenes::kLevel;
    loader->LoadDefaultScene = true;
    Image* bar = scene.CreateGameObject("LoadingBar", loaderObject->transform())->AddComponent<Image>();
    bar->set_fillAmount(0);
    loader->LoadingFiller = bar;

    GameObject* play = scene.CreateGameObject("PlayButton", canvas);
    play->AddComponent<Image>();
    scene.CreateGameObject("Label", play->transform())->AddComponent<Text>()->set_text("Play");
    Ref<GameObject> shown(loaderObject);
    play->AddComponent<Button>()->AddListener([shown] {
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
    GameObject* canvas = scene.CreateGameObject("Canvas");
    scene.CreateGameObject("Note", canvas->transform())->AddComponent<Text>()->set_text("Main menu: not built yet");
    Text* coins = scene.CreateGameObject("CoinsText", canvas->transform())->AddComponent<Text>();
    scene.CreateGameObject("Economy")->AddComponent<EconomyManager>()->CoinsText = coins;
    AddPlayButton(scene, canvas->transform());
    AddSounds(scene, *canvas);
}

}  // namespace fh::content
