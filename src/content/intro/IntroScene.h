#pragma once
#include "platform/core/Scene.h"

namespace fh::content {

// Scene 2: the intro cutscene.
void BuildIntroScene(Scene& scene);

}  // namespace fh::content
