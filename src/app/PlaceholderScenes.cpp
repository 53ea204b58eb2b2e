#include "app/PlaceholderScenes.h"

#include "content/SceneNames.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/EconomyManager.h"
#include "startup/Loading.h"

namespace fh::app {

namespace {

Text* AddNote(Scene& s, Transform* canvas, const char* text) {
    Text* note = s.CreateGameObject("Note", canvas)->AddComponent<Text>();
    note->set_text(text);
    return note;
}

// The intro cutscene is not built yet: the scene says so and goes straight on to
// the menu through a loading screen, as the cutscene will when it ends.
void BuildIntroPlaceholder(Scene& s) {
    GameObject* canvas = s.CreateGameObject("Canvas");
    AddNote(s, canvas->transform(), "Intro cutscene: not built yet");
    Image* bar = s.CreateGameObject("LoadingBar", canvas->transform())->AddComponent<Image>();
    bar->set_fillAmount(0);
    Loading* loader = s.CreateGameObject("Loader")->AddComponent<Loading>();
    loader->DefaultSceneIndex = content::kMenuScene;
    loader->LoadDefaultScene = true;
    loader->LoadingFiller = bar;
}

// The main menu is not built yet: the scene says so and shows the coin wallet.
void BuildMenuPlaceholder(Scene& s) {
    GameObject* canvas = s.CreateGameObject("Canvas");
    AddNote(s, canvas->transform(), "Main menu: not built yet");
    Text* coins = s.CreateGameObject("CoinsText", canvas->transform())->AddComponent<Text>();
    s.CreateGameObject("Economy")->AddComponent<EconomyManager>()->CoinsText = coins;
}

void RegisterIfMissing(Engine& engine, int index, const char* name, Engine::SceneBuilder builder) {
    if (engine.BuildIndexOf(name) >= 0) return;
    engine.RegisterScene(index, name, std::move(builder));
}

}  // namespace

void RegisterPlaceholderScenes(Engine& engine) {
    RegisterIfMissing(engine, content::kIntroScene, content::kIntroName, BuildIntroPlaceholder);
    RegisterIfMissing(engine, content::kMenuScene, content::kMenuName, BuildMenuPlaceholder);
}

}  // namespace fh::app
