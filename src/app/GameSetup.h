#pragma once
#include <memory>

#include "app/CommandLine.h"
#include "platform/core/Engine.h"

namespace fh::app {

// A new engine with the game's scenes, its UI scale, and the scene the command
// line asks for loaded. Null, after a message on stderr, when this build cannot
// start what was asked for (no such scene, no such level); the run exits with 2.
std::unique_ptr<Engine> StartGame(const CommandLine& cl, const PlatformOptions& platform);

// A scene that failed its content checks was not started: says so and returns true.
bool SceneRefused();

}  // namespace fh::app
