#pragma once
#include "platform/core/Engine.h"

namespace fh::content {

// Scene 0: version check, first-run seeding, remote configuration and the consent screen.
void BuildConsentScene(Scene& scene);
// Scene 1: the splash screen, which goes on to the intro.
void BuildSplashScene(Scene& scene);
// Registers both under their build indexes and names.
void RegisterStartupScenes(Engine& engine);

}  // namespace fh::content
