#pragma once
#include "platform/core/Scene.h"

namespace fh::content {

// How long the stunt-ramp screen stays before it takes the player back to the menu.
inline constexpr float kRampNoticeSeconds = 4.0f;
inline constexpr const char* kRampBackPath = "Canvas/Loader/BackButton";

// Scene 5: the stunt ramps are not built yet. The screen says so and goes back
// to the menu through its loading bar, at the Back button or by itself.
void BuildRampScene(Scene& scene);

}  // namespace fh::content
