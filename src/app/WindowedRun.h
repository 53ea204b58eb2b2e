#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/WindowInput.h"
#include "platform/core/Engine.h"
#include "render/FrontEnd.h"

namespace fh::app {

// The game in a window: the same engine, scenes and frame order as a headless run,
// drawn. Open, then Frame until it says the run is over, then Close:
//
//   events    every SDL event goes to the input feed first, then to the window's
//             own handling (closing, resizing, F3, F11, Escape)
//   input     the feed begins the frame
//   step      the engine steps one frame: the real time since the last one, or
//             1/60 s when a screenshot is asked for (the same frames as headless)
//   autoplay  the built-in player looks and presses, with --autoplay
//   draw      cameras, canvases, ads, the overlay
//   picture   the screenshot, in the frame it is due
//   show      the frame goes to the screen
class WindowedRun {
public:
    explicit WindowedRun(CommandLine cl);
    ~WindowedRun();

    // The engine, its first scene and the window. 0 when the game is up, else the
    // exit code after a message on stderr (2: no display, no window, no OpenGL 3.3,
    // no font, or a scene or level this build does not have).
    int Open();
    // One frame; false once the run is over (closed, quit, --seconds reached, a
    // scene refused).
    bool Frame();
    // The orderly quit (the store is saved, services drain); the run's exit code.
    int Close();
    int Run();

    Engine& engine() { return *engine_; }
    render::FrontEnd& frontEnd() { return front_; }
    bool fixedStep() const { return fixedStep_; }
    long long frames() const { return frames_; }
    bool screenshotTaken() const { return shotTaken_; }

private:
    void PollEvents();
    void TakeScreenshot();

    CommandLine cl_;
    std::unique_ptr<Engine> engine_;
    render::FrontEnd front_;
    // Input: the lead swaps in SdlInput here (and SdlOsHooks::Install(engine) beside it).
    std::unique_ptr<InputFeed> input_;
    // Sound: the lead adds the SDL audio output here (SdlAudioOutput::Open(AudioSystem&) in Open, Close in Close).
    Autoplay autoplay_;
    bool fixedStep_ = false;
    long long frames_ = 0;
    long long frameLimit_ = -1;  // with a fixed step
    long long shotFrame_ = -1;
    bool shotTaken_ = false;
    int exitCode_ = 0;
    bool open_ = false;
    std::chrono::steady_clock::time_point lastFrame_{};
};

// Runs the game in a window from start to end; the exit code.
int RunWindowed(const CommandLine& cl);

}  // namespace fh::app
