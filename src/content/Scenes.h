#pragma once
#include "platform/core/Engine.h"

namespace fh::content {

// Registers every scene the game has under its build index and name.
void RegisterScenes(Engine& engine);

}  // namespace fh::content
