#pragma once
#include "platform/core/Scene.h"

namespace fh::content {

// The menu's button that plays the first unfinished level.
inline constexpr const char* kMenuPlayPath = "Canvas/PlayButton";

// Scene 3: the main menu.
void BuildMenuScene(Scene& scene);

}  // namespace fh::content
