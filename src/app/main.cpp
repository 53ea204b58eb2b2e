// farmhaul: command line, then a windowed or headless run of the game.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "content/Scenes.h"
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

int RunHeadless(const fh::app::CommandLine& cl) {
    auto engine = fh::CreateEngine(cl.platform);
    fh::content::RegisterScenes(*engine);
    if (!engine->HasScene(cl.scene)) {
        std::fprintf(stderr, "farmhaul: --scene %d: this build has no scene with that index\n", cl.scene);
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    engine->LoadSceneNow(cl.scene);
    fh::app::Autoplay autoplay;
    const double frame = engine->options().frameTime;
    long long frames = cl.seconds ? static_cast<long long>(*cl.seconds / frame + 0.5) : -1;
    for (long long i = 0; frames < 0 || i < frames; ++i) {
        if (gStopRequested || engine->quitRequested()) break;
        engine->Step();
        if (cl.autoplay) autoplay.Tick(*engine);
    }
    engine->Shutdown();  // orderly quit: the store is saved, services drain
    return 0;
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
