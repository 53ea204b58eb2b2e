#include "app/GameSetup.h"

#include <cstdio>
#include <string>

#include "common/SceneNames.h"
#include "content/SceneRefusal.h"
#include "content/Scenes.h"
#include "content/level/LevelScene.h"
#include "platform/boot/Platform.h"
#include "platform/core/Screen.h"

namespace fh::app {

namespace {

// The level the run starts in, when it starts in the level scene: the one asked
// for, or the first not finished. False (with a message) for a level the quest
// table does not have.
bool ChooseStartLevel(const CommandLine& cl) {
    if (cl.scene != scenes::kLevel) return true;
    int count = content::level::LevelCount();
    if (cl.level && count > 0 && *cl.level >= count) {
        std::fprintf(stderr, "farmhaul: --level %d: the level scene has %d levels (0 to %d)\n", *cl.level, count,
                     count - 1);
        return false;
    }
    content::level::ChooseLevel(cl.level);
    return true;
}

}  // namespace

std::unique_ptr<Engine> StartGame(const CommandLine& cl, const PlatformOptions& platform,
                                  const BeforeFirstScene& before) {
    auto engine = CreateEngine(platform);
    content::RegisterScenes(*engine);
    if (!engine->HasScene(cl.scene)) {
        std::fprintf(stderr, "farmhaul: --scene %d: this build has no scene with that index\n", cl.scene);
        return nullptr;
    }
    if (before && !before(*engine)) return nullptr;
    if (!ChooseStartLevel(cl)) return nullptr;
    if (cl.uiScale) Screen::set_uiScale(*cl.uiScale);
    engine->LoadSceneNow(cl.scene);
    return engine;
}

bool SceneRefused() {
    const auto& refused = content::LastRefusedScene();
    if (!refused) return false;
    std::fprintf(stderr, "farmhaul: scene %d \"%s\" was not started: %zu content errors\n", refused->buildIndex,
                 refused->name.c_str(), refused->errors.size());
    for (const std::string& e : refused->errors) std::fprintf(stderr, "  %s\n", e.c_str());
    return true;
}

}  // namespace fh::app
