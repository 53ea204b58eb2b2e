#include "content/Scenes.h"

#include "common/SceneNames.h"
#include "content/intro/IntroScene.h"
#include "content/level/LevelScene.h"
#include "content/menu/MenuScene.h"
#include "content/startup/StartupScenes.h"

namespace fh::content {

void RegisterScenes(Engine& engine) {
    RegisterStartupScenes(engine);
    engine.RegisterScene(scenes::kIntro, scenes::kIntroName, BuildIntroScene);
    engine.RegisterScene(scenes::kMenu, scenes::kMenuName, BuildMenuScene);
    // The world (ground, roads, navigation mesh, named places) and the route line
    // and map components are joined here; without a world the level is refused.
    level::RegisterLevelScene(engine, level::LevelSceneHooks{});
}

}  // namespace fh::content
