#pragma once
#include "platform/core/Scene.h"

namespace fh::content {

// Scene 2: the intro cutscene. A camera flies over the farm, along the country
// road and over the city with titles, then the menu loads through the loading
// screen; from the second run on a skip button is offered.
void BuildIntroScene(Scene& scene);

// Seconds the intro lasts; the menu loads when they are up.
inline constexpr float kIntroLength = 24.0f;

// What a player presses or watches, by path.
inline constexpr const char* kIntroSkipPath = "IntroControls/SkipButton";
inline constexpr const char* kIntroLoaderPath = "IntroControls/Loader";

}  // namespace fh::content
