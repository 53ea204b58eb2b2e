// farmhaul: command line, then a windowed or headless run of the game.
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/RunRecording.h"
#include "common/SceneNames.h"
#include "content/SceneRefusal.h"
#include "content/Scenes.h"
#include "content/level/LevelScene.h"
#include "platform/boot/Platform.h"
#include "platform/core/Version.h"

namespace {

volatile std::sig_atomic_t gStopRequested = 0;

// The first signal asks for the orderly quit (the store is saved, services drain); a
// second one ends the program at once.
void OnSignal(int sig) {
    gStopRequested = 1;
    std::signal(sig, SIG_DFL);
}

// The level the run starts in, when it starts in the level scene: the one asked
// for, or the first not finished. False (with a message) for a level the quest
// table does not have.
bool ChooseStartLevel(const fh::app::CommandLine& cl) {
    if (cl.scene != fh::scenes::kLevel) return true;
    int count = fh::content::level::LevelCount();
    if (cl.level && count > 0 && *cl.level >= count) {
        std::fprintf(stderr, "farmhaul: --level %d: the level scene has %d levels (0 to %d)\n", *cl.level, count,
                     count - 1);
        return false;
    }
    fh::content::level::ChooseLevel(cl.level);
    return true;
}

// A scene that failed its content checks was not started: say so and stop.
bool SceneRefused() {
    const auto& refused = fh::content::LastRefusedScene();
    if (!refused) return false;
    std::fprintf(stderr, "farmhaul: scene %d \"%s\" was not started: %zu content errors\n", refused->buildIndex,
                 refused->name.c_str(), refused->errors.size());
    for (const std::string& e : refused->errors) std::fprintf(stderr, "  %s\n", e.c_str());
    return true;
}

int RunHeadless(fh::app::CommandLine cl) {
    fh::app::RunRecording run;
    std::string error;
    if (!run.Prepare(cl, error)) {
        std::fprintf(stderr, "farmhaul: %s\n", error.c_str());
        return 2;
    }
    auto engine = fh::CreateEngine(cl.platform);
    fh::content::RegisterScenes(*engine);
    if (!engine->HasScene(cl.scene)) {
        std::fprintf(stderr, "farmhaul: --scene %d: this build has no scene with that index\n", cl.scene);
        return 2;
    }
    // Before the level is chosen: the choice reads the store a replay restores.
    if (!run.Start(*engine, error)) {
        std::fprintf(stderr, "farmhaul: %s\n", error.c_str());
        return 2;
    }
    if (!ChooseStartLevel(cl)) return 2;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    engine->LoadSceneNow(cl.scene);
    fh::app::Autoplay autoplay;
    const double frame = engine->options().frameTime;
    long long frames = cl.seconds ? static_cast<long long>(*cl.seconds / frame + 0.5) : -1;
    bool refused = SceneRefused();
    bool stoppedByUser = false;
    long long i = 0;
    for (; !refused && (frames < 0 || i < frames); ++i) {
        if (gStopRequested) {
            stoppedByUser = true;
            break;
        }
        if (engine->quitRequested()) break;
        std::optional<double> dt = run.BeforeFrame(frame);
        if (!dt) break;
        // A replay runs at the recorded steps; pacing against the real clock only
        // matters to work out in the real world, and the replay says when it is done.
        if (run.replaying())
            engine->Step(*dt);
        else
            engine->Step();
        if (!run.AfterFrame()) break;
        if (cl.autoplay) autoplay.Tick(*engine);
        refused = SceneRefused();
    }
    if (frames >= 0 && i >= frames) stoppedByUser = true;  // --seconds ended it
    const int status = run.Finish(stoppedByUser);
    engine->Shutdown();  // orderly quit: the store is saved, services drain
    if (refused) return 2;
    if (status != 0) return status;
    // A quest the built-in player could not finish fails the run (after a clean quit).
    return cl.autoplay && autoplay.stuckQuests() > 0 ? 3 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = fh::app::ParseCommandLine(args, error);
    if (!cl) {
        std::fprintf(stderr, "farmhaul: %s\n", error.c_str());
        return 2;
    }
    if (cl->showHelp) {
        std::fputs(fh::app::HelpText().c_str(), stdout);
        return 0;
    }
    if (cl->showVersion) {
        std::printf("farmhaul %s\n", fh::kProjectVersion);
        return 0;
    }
    if (!cl->headless) {
        std::fputs("farmhaul: this build has no window front-end yet; run it with --headless\n", stderr);
        return 2;
    }
    return RunHeadless(*cl);
}
