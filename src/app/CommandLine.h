#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/boot/Platform.h"

namespace fh::app {

// What the window is asked to be; only windowed runs take these.
struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool shadows = true;
};

struct CommandLine {
    PlatformOptions platform;
    bool headless = false;
    bool autoplay = false;
    bool showVersion = false;
    bool showHelp = false;
    std::optional<double> seconds;
    // --pause-at S:D: headless, the app goes to the background at simulated second S
    // and comes back D seconds later.
    std::optional<double> pauseAt;
    double pauseFor = 0;
    int scene = 0;
    std::optional<int> level;  // with --scene 4: the level to play (else the first not finished)
    std::string screenshot;
    double screenshotAt = 0;
    std::string record;  // --record FILE: the run is written there
    std::string replay;  // --replay FILE: a recorded run is played back
    bool seedGiven = false;
    bool sceneGiven = false;
    WindowSettings window;
    std::optional<float> uiScale;  // Screen::set_uiScale
    // The first window-only option given, so a headless run can refuse it by name.
    std::string windowOption;
};

// Parses argv; on a bad option returns nothing and sets `error` to a message for the user.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

std::string HelpText();

}  // namespace fh::app
