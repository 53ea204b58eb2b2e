// farmhaul: command line, then a windowed or headless run of the game.
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/HeadlessPause.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/RunRecording.h"
#include "platform/core/Version.h"
#if FARMHAUL_FRONTEND
#include "app/WindowedRun.h"
#endif

namespace {

volatile std::sig_atomic_t gStopRequested = 0;

// The first signal asks for the orderly quit (the store is saved, services drain); a
// second one ends the program at once.
void OnSignal(int sig) {
    gStopRequested = 1;
    std::signal(sig, SIG_DFL);
}

int RunHeadless(fh::app::CommandLine cl) {
    fh::app::RunRecording run;
    std::string error;
    if (!run.Prepare(cl, error)) {
        std::fprintf(stderr, "farmhaul: %s\n", error.c_str());
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Before the level is chosen: the choice reads the store a replay restores.
    auto engine = fh::app::StartGame(cl, cl.platform, [&](fh::Engine& e) {
        if (run.Start(e, error)) return true;
        std::fprintf(stderr, "farmhaul: %s\n", error.c_str());
        return false;
    });
    if (!engine) return 2;
    fh::app::Autoplay autoplay;
    fh::app::HeadlessPause pauses(cl.pauseAt, cl.pauseFor);
    const double frame = engine->options().frameTime;
    long long frames = cl.seconds ? static_cast<long long>(*cl.seconds / frame + 0.5) : -1;
    bool refused = fh::app::SceneRefused();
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
        if (!run.replaying()) pauses.Tick(*engine, static_cast<double>(i + 1) * frame);
        if (cl.autoplay) autoplay.Tick(*engine);
        refused = fh::app::SceneRefused();
    }
    if (frames >= 0 && i >= frames) stoppedByUser = true;  // --seconds ended it
    const int status = run.Finish(stoppedByUser);
    engine->Shutdown();  // orderly quit: the store is saved, services drain
    if (refused) return 2;
    if (status != 0) return status;
    // A quest or a menu the built-in player could not get through fails the run (after a clean quit).
    return cl.autoplay && autoplay.stuck() > 0 ? 3 : 0;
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
    if (cl->headless) return RunHeadless(*cl);
#if FARMHAUL_FRONTEND
    return fh::app::RunWindowed(*cl);
#else
    std::fputs("farmhaul: this build has no window front-end; run it with --headless\n", stderr);
    return 2;
#endif
}
