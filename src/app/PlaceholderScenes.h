#pragma once
#include "platform/core/Engine.h"

namespace fh::app {

// Registers the scenes the game content does not provide yet, so that every
// build index a run can reach exists.
void RegisterPlaceholderScenes(Engine& engine);

}  // namespace fh::app
