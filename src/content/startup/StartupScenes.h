#pragma once
#include "platform/core/Engine.h"

namespace fh::content {

// Forced ad breaks in the level until the remote configuration says otherwise.
inline constexpr float kDefaultTimeToForceDisplayAd = 120.0f;

// Scene 0: version check, first-run seeding, remote configuration and the consent screen.
void BuildConsentScene(Scene& scene);
// Scene 1: the splash screen, which goes on to the intro.
void BuildSplashScene(Scene& scene);
// Registers both under their build indexes and names.
void RegisterStartupScenes(Engine& engine);

// The consent screen's answer buttons, as a player (or autoplay) finds them.
inline constexpr const char* kConsentAcceptPath = "Canvas/TermsPanel/AcceptButton";
inline constexpr const char* kConsentDeclinePath = "Canvas/TermsPanel/DeclineButton";

}  // namespace fh::content
