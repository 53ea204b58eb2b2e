#include "content/Scenes.h"

#include "common/SceneNames.h"
#include "content/intro/IntroScene.h"
#include "content/menu/MenuScene.h"
#include "content/startup/StartupScenes.h"

namespace fh::content {

void RegisterScenes(Engine& engine) {
    RegisterStartupScenes(engine);
    engine.RegisterScene(scenes::kIntro, scenes::kIntroName, BuildIntroScene);
    engine.RegisterScene(scenes::kMenu, scenes::kMenuName, BuildMenuScene);
}

}  // namespace fh::content
