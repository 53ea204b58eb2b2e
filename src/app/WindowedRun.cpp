#include "app/WindowedRun.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "app/GameSetup.h"
#include "platform/audio/AudioSystem.h"
#include "platform/services/ads/AdNetwork.h"
#include "render/Picture.h"

namespace fh::app {

namespace {

// Without a display that waits for it, a real-time window still keeps to this.
constexpr double kPacedFrame = 1.0 / 60.0;

}  // namespace

WindowedRun::WindowedRun(CommandLine cl) : cl_(std::move(cl)) {}

WindowedRun::~WindowedRun() {
    if (open_) Close();
}

int WindowedRun::Open() {
    std::string error;
    // A replay takes its seed, scene and data folder from its file: before anything exists.
    if (!recording_.Prepare(cl_, error)) {
        std::fprintf(stderr, "farmhaul: %s\n", error.c_str());
        return 2;
    }
    render::FrontEndOptions options;
    options.window = {cl_.window.width, cl_.window.height, cl_.window.vsync, "farmhaul"};
    options.shadows = cl_.window.shadows;
    render::WindowFailure failure = render::WindowFailure::None;
    if (!front_.Open(options, error, failure)) {
        bool noWindow = failure == render::WindowFailure::NoDisplay || failure == render::WindowFailure::NoWindow;
        std::fprintf(stderr, "farmhaul: %s%s\n", error.c_str(),
                     noWindow ? "; run with --headless to play without a window" : "");
        SDL_Quit();
        return 2;
    }
    PlatformOptions platform = cl_.platform;
    platform.engine.headless = false;
    engine_ = StartGame(cl_, platform, [this, &error](Engine& e) {
        // A full-screen ad has no close control in the window yet: it plays to its end
        // as a headless one does (set before a recording notes who closes ads).
        if (auto* ads = e.GetService<AdNetwork>(); ads && !ads->config().viewer)
            ads->SetViewerPolicy({ViewerPolicy::Mode::WatchToEnd, 0});
        front_.SyncSize(e);
        if (recording_.Start(e, error)) return true;
        std::fprintf(stderr, "farmhaul: %s\n", error.c_str());
        return false;
    });
    if (!engine_) {
        front_.Close();
        SDL_Quit();
        return 2;
    }
    input_ = std::make_unique<SdlInput>(*engine_, engine_->options().dataDir);
    osHooks_.Install(*engine_);
    if (auto* sound = engine_->GetService<AudioSystem>()) audio_.Open(*sound);
    front_.SyncSize(*engine_);

    const double frame = engine_->options().frameTime;
    // A screenshot is of the frame a headless run would be at then: fixed frames.
    fixedStep_ = !cl_.screenshot.empty();
    if (fixedStep_ && cl_.seconds) frameLimit_ = static_cast<long long>(*cl_.seconds / frame + 0.5);
    if (fixedStep_) shotFrame_ = std::max(1LL, std::llround(cl_.screenshotAt / frame));
    lastFrame_ = std::chrono::steady_clock::now();
    open_ = true;
    if (SceneRefused()) {
        exitCode_ = 2;
        Close();
        return 2;
    }
    return 0;
}

void WindowedRun::PollEvents() {
    SDL_Event e;
    const bool replaying = recording_.replaying();
    while (SDL_PollEvent(&e)) {
        bool used = false;
        if (!replaying && input_) used = input_->Handle(e);
        if (!replaying) used = osHooks_.Handle(e) || used;
        front_.HandleEvent(e, used);
    }
}

bool WindowedRun::Frame() {
    if (!open_) return false;
    if (fixedStep_ && frameLimit_ >= 0 && frames_ >= frameLimit_) {
        stoppedByUser_ = true;  // --seconds ended it
        return false;
    }
    if (!fixedStep_ && cl_.seconds && engine_->time().unscaledTime >= *cl_.seconds) {
        stoppedByUser_ = true;
        return false;
    }
    PollEvents();
    if (front_.quitRequested()) {
        stoppedByUser_ = true;
        return false;
    }
    if (engine_->quitRequested()) return false;
    front_.SyncSize(*engine_);
    if (input_ && !recording_.replaying()) input_->BeginFrame();
    auto now = std::chrono::steady_clock::now();
    if (!StepFrame()) return false;
    ++frames_;
    if (cl_.autoplay) autoplay_.Tick(*engine_);
    if (SceneRefused()) {
        exitCode_ = 2;
        return false;
    }
    front_.Draw(*engine_);
    if (!shotTaken_ && shotFrame_ > 0 && frames_ >= shotFrame_) TakeScreenshot();
    front_.Present();
    if (!fixedStep_ && cl_.window.vsync && !front_.window().vsynced()) {
        auto due = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(kPacedFrame));
        std::this_thread::sleep_until(due);
    }
    return true;
}

// The engine's step, with the recording's word on its length before and after.
bool WindowedRun::StepFrame() {
    const double frame = engine_->options().frameTime;
    auto now = std::chrono::steady_clock::now();
    double realDt = frames_ == 0 ? frame : std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    std::optional<double> dt = recording_.BeforeFrame(fixedStep_ ? frame : realDt);
    if (!dt) return false;
    // Fixed frames pace to the real clock only while work is out in the real world,
    // as headless ones do; a replay runs at its recorded steps.
    if (fixedStep_ && !recording_.replaying())
        engine_->Step();
    else
        engine_->Step(*dt);
    return recording_.AfterFrame();
}

void WindowedRun::TakeScreenshot() {
    shotTaken_ = true;
    render::Picture picture;
    std::string error;
    if (!front_.ReadFrame(picture)) {
        std::fprintf(stderr, "farmhaul: --screenshot %s: the frame could not be read back\n", cl_.screenshot.c_str());
        exitCode_ = 2;
        return;
    }
    if (auto blank = render::BlankReason(picture)) {
        std::fprintf(stderr, "farmhaul: --screenshot %s: not written, %s\n", cl_.screenshot.c_str(), blank->c_str());
        exitCode_ = 2;
        return;
    }
    if (!render::WritePng(cl_.screenshot, picture, error)) {
        std::fprintf(stderr, "farmhaul: --screenshot: %s\n", error.c_str());
        exitCode_ = 2;
        return;
    }
    std::fprintf(stderr, "farmhaul: screenshot of frame %lld (%.3f s) written to %s\n", frames_,
                 engine_->time().unscaledTime, cl_.screenshot.c_str());
}

int WindowedRun::Close() {
    if (!open_) return exitCode_;
    open_ = false;
    const int recorded = recording_.Finish(stoppedByUser_);
    audio_.Close();
    input_.reset();
    engine_->Shutdown();  // orderly quit: the store is saved, services drain
    front_.Close();
    SDL_Quit();
    if (exitCode_ == 0) exitCode_ = recorded;
    // A screenshot asked for and never reached (the window closed first) is a failure too.
    if (exitCode_ == 0 && shotFrame_ > 0 && !shotTaken_) {
        std::fprintf(stderr, "farmhaul: --screenshot %s: the run ended before %g s\n", cl_.screenshot.c_str(),
                     cl_.screenshotAt);
        exitCode_ = 2;
    }
    if (exitCode_ == 0 && cl_.autoplay && autoplay_.stuck() > 0) exitCode_ = 3;
    return exitCode_;
}

int WindowedRun::Run() {
    if (int rc = Open()) return rc;
    while (Frame()) {
    }
    return Close();
}

int RunWindowed(const CommandLine& cl) { return WindowedRun(cl).Run(); }

}  // namespace fh::app
