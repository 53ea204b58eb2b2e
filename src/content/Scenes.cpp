#include "content/Scenes.h"

#include "common/SceneNames.h"
#include "content/intro/IntroScene.h"
#include "content/level/LevelMap.h"
#include "content/level/LevelScene.h"
#include "content/level/WorldBuilder.h"
#include "content/menu/MenuScene.h"
#include "content/ramp/RampScene.h"
#include "content/startup/StartupScenes.h"

namespace fh::content {

void RegisterScenes(Engine& engine) {
    RegisterStartupScenes(engine);
    engine.RegisterScene(scenes::kIntro, scenes::kIntroName, BuildIntroScene);
    engine.RegisterScene(scenes::kMenu, scenes::kMenuName, BuildMenuScene);
    engine.RegisterScene(scenes::kRamp, scenes::kRampName, BuildRampScene);
    // The level: the world first (ground, roads, navigation mesh, named places),
    // then the quests and players on it, then the route line and the map. A world
    // that cannot be built leaves its places unnamed, and the level is refused.
    level::RegisterLevelScene(engine, level::LevelSceneHooks{
                                          [](Engine& e, level::LevelWorld& world) { level::BuildWorld(e, world); },
                                          level::AddMapComponents,
                                      });
}

}  // namespace fh::content
