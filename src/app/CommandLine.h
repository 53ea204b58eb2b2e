#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/boot/Platform.h"

namespace fh::app {

struct CommandLine {
    PlatformOptions platform;
    bool headless = false;
    bool autoplay = false;
    bool showVersion = false;
    bool showHelp = false;
    std::optional<double> seconds;
    int scene = 0;
    std::optional<int> level;  // with --scene 4: the level to play (else the first not finished)
    std::string screenshot;
    double screenshotAt = 0;
};

// Parses argv; on a bad option returns nothing and sets `error` to a message for the user.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

std::string HelpText();

}  // namespace fh::app
