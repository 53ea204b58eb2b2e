#include "content/intro/IntroScene.h"

#include "common/SceneNames.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/Loading.h"

namespace fh::content {

// The cutscene itself is not built yet: the scene says so and goes straight on to
// the menu through a loading screen, as the cutscene will when it ends.
void BuildIntroScene(Scene& scene) {
    GameObject* canvas = scene.CreateGameObject("Canvas");
    scene.CreateGameObject("Note", canvas->transform())->AddComponent<Text>()->set_text("Intro cutscene: not built yet");
    Image* bar = scene.CreateGameObject("LoadingBar", canvas->transform())->AddComponent<Image>();
    bar->set_fillAmount(0);
    Loading* loader = scene.CreateGameObject("Loader")->AddComponent<Loading>();
    loader->DefaultSceneIndex = scenes::kMenu;
    loader->LoadDefaultScene = true;
    loader->LoadingFiller = bar;
}

}  // namespace fh::content
