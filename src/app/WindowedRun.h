#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/RunRecording.h"
#include "platform/core/Engine.h"
#include "render/FrontEnd.h"
#include "render/audio/SdlAudioOutput.h"
#include "render/input/SdlInput.h"
#include "render/os/SdlOsHooks.h"

namespace fh::app {

// The game in a window: the same engine, scenes and frame order as a headless run,
// drawn, heard and played with the keyboard, mouse, pads and fingers. Open, then
// Frame until it says the run is over, then Close:
//
//   events    every SDL event goes to the game's input (SdlInput) and the OS hooks
//             first, then to the window's own handling (closing, resizing, F3, F11);
//             a replay holds the game's input, so then only the window sees them
//   input     SdlInput begins the frame (pad and key axes)
//   record    --record / --replay: the frame's time step and input, before and after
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

    // The window, the engine with its first scene, input, OS hooks and sound. 0
    // when the game is up, else the exit code after a message on stderr (2: no
    // display, no window, no OpenGL 3.3, no font, a scene or level this build does
    // not have, a recording that cannot be read or written).
    int Open();
    // One frame; false once the run is over (closed, quit, --seconds reached, a
    // scene refused, a replay at its end or diverged).
    bool Frame();
    // The orderly quit (the store is saved, services drain); the run's exit code.
    int Close();
    int Run();

    Engine& engine() { return *engine_; }
    render::FrontEnd& frontEnd() { return front_; }
    SdlInput* input() { return input_.get(); }
    bool fixedStep() const { return fixedStep_; }
    long long frames() const { return frames_; }
    bool screenshotTaken() const { return shotTaken_; }

private:
    void PollEvents();
    bool StepFrame();
    void TakeScreenshot();

    CommandLine cl_;
    RunRecording recording_;
    std::unique_ptr<Engine> engine_;
    render::FrontEnd front_;
    std::unique_ptr<SdlInput> input_;
    SdlOsHooks osHooks_;
    SdlAudioOutput audio_;
    Autoplay autoplay_;
    bool fixedStep_ = false;
    long long frames_ = 0;
    long long frameLimit_ = -1;  // with a fixed step
    long long shotFrame_ = -1;
    bool shotTaken_ = false;
    bool stoppedByUser_ = false;
    int exitCode_ = 0;
    bool open_ = false;
    std::chrono::steady_clock::time_point lastFrame_{};
};

// Runs the game in a window from start to end; the exit code.
int RunWindowed(const CommandLine& cl);

}  // namespace fh::app
