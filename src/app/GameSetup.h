#pragma once
#include <functional>
#include <memory>

#include "app/CommandLine.h"
#include "platform/core/Engine.h"

namespace fh::app {

// Runs once the engine and its scenes exist, before the start level is chosen
// and the first scene loads (a replay restores its store there); false stops the
// start, after its own message.
using BeforeFirstScene = std::function<bool(Engine&)>;

// A new engine with the game's scenes, its UI scale, and the scene the command
// line asks for loaded. Null, after a message on stderr, when this build cannot
// start what was asked for (no such scene, no such level); the run exits with 2.
std::unique_ptr<Engine> StartGame(const CommandLine& cl, const PlatformOptions& platform,
                                  const BeforeFirstScene& before = {});

// A scene that failed its content checks was not started: says so and returns true.
bool SceneRefused();

}  // namespace fh::app
