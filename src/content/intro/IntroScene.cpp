#include "content/intro/IntroScene.h"

#include "common/SceneNames.h"
#include "content/UiStyle.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/Loading.h"

namespace fh::content {

// The cutscene itself is not built yet: the scene says so and goes straight on to
// the menu through a loading screen, as the cutscene will when it ends.
void BuildIntroScene(Scene& scene) {
    GameObject* canvas = ui::AddCanvas(scene);
    ui::AddImage(canvas, "Background", ui::Fill(), ui::kPanel);
    ui::AddText(canvas, "Note", "Intro cutscene: not built yet", ui::Centre({0, 40}, {680, 80}), ui::kHeading);
    Image* bar = ui::AddBar(canvas, "LoadingBar", ui::Centre({0, -60}, {560, 24}), ui::kGold);
    Loading* loader = scene.CreateGameObject("Loader")->AddComponent<Loading>();
    loader->DefaultSceneIndex = scenes::kMenu;
    loader->LoadDefaultScene = true;
    loader->LoadingFiller = bar;
}

}  // namespace fh::content
