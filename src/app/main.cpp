// farmhaul: command line, then a windowed or headless run of the game.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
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

int RunHeadless(const fh::app::CommandLine& cl) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    auto engine = fh::app::StartGame(cl, cl.platform);
    if (!engine) return 2;
    fh::app::Autoplay autoplay;
    const double frame = engine->options().frameTime;
    long long frames = cl.seconds ? static_cast<long long>(*cl.seconds / frame + 0.5) : -1;
    bool refused = fh::app::SceneRefused();
    for (long long i = 0; !refused && (frames < 0 || i < frames); ++i) {
        if (gStopRequested || engine->quitRequested()) break;
        engine->Step();
        if (cl.autoplay) autoplay.Tick(*engine);
        refused = fh::app::SceneRefused();
    }
    engine->Shutdown();  // orderly quit: the store is saved, services drain
    if (refused) return 2;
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
    if (cl->headless) return RunHeadless(*cl);
#if FARMHAUL_FRONTEND
    return fh::app::RunWindowed(*cl);
#else
    std::fputs("farmhaul: this build has no window front-end; run it with --headless\n", stderr);
    return 2;
#endif
}
