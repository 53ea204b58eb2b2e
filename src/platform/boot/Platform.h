#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace fh {

// Everything the command line can set about the platform.
struct PlatformOptions {
    EngineOptions engine;
    std::string remoteConfigUrl;
    std::string analyticsUrl;
    std::filesystem::path adsConfig;
    // The ad outcomes as text, in place of the file (a recorded run brings its own).
    std::optional<std::string> adsConfigText;
    std::vector<std::string> trace;  // categories for --trace
    // Runs on the new engine's logger before any service starts (tests capture here).
    std::function<void(Logger&)> setupLog;
};

// The data folder: --data-dir, else $XDG_DATA_HOME/farmhaul, else ~/.local/share/farmhaul.
std::filesystem::path DefaultDataDir();

// A new engine with every standard service. They join the frame loop in this order:
// input (its snapshot opens each frame), the UI's pointer and pad handling, the
// physics world (it steps only, and is there before any scene so colliders join it
// as they are enabled), the pointer's press and drag callbacks on colliders, the
// store, the OS, audio (it plays after LateUpdate), the navigation mesh, and last
// the services whose worker threads hand their results to the main thread as a
// frame begins: remote configuration, analytics and the ad network.
std::unique_ptr<Engine> CreateEngine(const PlatformOptions& options);

}  // namespace fh
