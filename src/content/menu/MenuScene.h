#pragma once
#include "platform/core/Scene.h"

namespace fh::content {

// Scene 3: the main menu.
void BuildMenuScene(Scene& scene);

}  // namespace fh::content
