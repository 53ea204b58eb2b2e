#include "app/WindowedRun.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "app/GameSetup.h"
#include "platform/services/ads/AdNetwork.h"
#include "render/Picture.h"

namespace fh::app {

namespace {

// Without a display that waits for it, a real-time window still keeps to this.
constexpr double kPacedFrame = 1.0 / 60.0;

PlatformOptions WindowedPlatform(const CommandLine& cl) {
    PlatformOptions p = cl.platform;
    p.engine.headless = false;
    return p;
}

}  // namespace

WindowedRun::WindowedRun(CommandLine cl) : cl_(std::move(cl)) {}

WindowedRun::~WindowedRun() {
    if (open_) Close();
}

int WindowedRun::Open() {
    render::FrontEndOptions options;
    options.window = {cl_.window.width, cl_.window.height, cl_.window.vsync, "farmhaul"};
    options.shadows = cl_.window.shadows;
    std::string error;
    render::WindowFailure failure = render::WindowFailure::None;
    if (!front_.Open(options, error, failure)) {
        bool noWindow = failure == render::WindowFailure::NoDisplay || failure == render::WindowFailure::NoWindow;
        std::fprintf(stderr, "farmhaul: %s%s\n", error.c_str(),
                     noWindow ? "; run with --headless to play without a window" : "");
        SDL_Quit();
        return 2;
    }
    engine_ = StartGame(cl_, WindowedPlatform(cl_));
    if (!engine_) {
        front_.Close();
        SDL_Quit();
        return 2;
    }
    // A full-screen ad has no close control in the window yet: until the UI's pointer
    // handling brings one, it plays to its end as a headless one does.
    if (auto* ads = engine_->GetService<AdNetwork>(); ads && !ads->config().viewer)
        ads->SetViewerPolicy({ViewerPolicy::Mode::WatchToEnd, 0});
    input_ = std::make_unique<KeyboardMouseFeed>(*engine_);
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
    while (SDL_PollEvent(&e)) {
        bool used = input_ && input_->Handle(e);
        // OS hooks (URL handler, app state) take their events here too: SdlOsHooks::Handle(e).
        front_.HandleEvent(e, used);
    }
}

bool WindowedRun::Frame() {
    if (!open_) return false;
    if (fixedStep_ && frameLimit_ >= 0 && frames_ >= frameLimit_) return false;
    if (!fixedStep_ && cl_.seconds && engine_->time().unscaledTime >= *cl_.seconds) return false;
    PollEvents();
    if (front_.quitRequested() || engine_->quitRequested()) return false;
    front_.SyncSize(*engine_);
    if (input_) input_->BeginFrame();
    // Recording and replay: recorder.BeforeFrame(engine) goes here.
    auto now = std::chrono::steady_clock::now();
    double realDt = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    if (fixedStep_)
        engine_->Step();
    else
        engine_->Step(frames_ == 0 ? engine_->options().frameTime : realDt);
    // Recording and replay: recorder.AfterFrame(engine) goes here.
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
    input_.reset();
    engine_->Shutdown();  // orderly quit: the store is saved, services drain
    front_.Close();
    SDL_Quit();
    // A screenshot asked for and never reached (the window closed first) is a failure too.
    if (exitCode_ == 0 && shotFrame_ > 0 && !shotTaken_) {
        std::fprintf(stderr, "farmhaul: --screenshot %s: the run ended before %g s\n", cl_.screenshot.c_str(),
                     cl_.screenshotAt);
        exitCode_ = 2;
    }
    if (exitCode_ == 0 && cl_.autoplay && autoplay_.stuckQuests() > 0) exitCode_ = 3;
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
