#pragma once

namespace fh::content {

// Build indexes and names of the game's scenes.
inline constexpr int kConsentScene = 0;
inline constexpr int kSplashScene = 1;
inline constexpr int kIntroScene = 2;
inline constexpr int kMenuScene = 3;
inline constexpr int kLevelScene = 4;
inline constexpr int kRampScene = 5;

inline constexpr const char* kConsentName = "Consent";
inline constexpr const char* kSplashName = "Splash";
inline constexpr const char* kIntroName = "Intro";
inline constexpr const char* kMenuName = "Menu";
inline constexpr const char* kLevelName = "Level";
inline constexpr const char* kRampName = "Ramps";

// The consent screen's answer buttons, as a player (or autoplay) finds them.
inline constexpr const char* kConsentAcceptPath = "Canvas/TermsPanel/AcceptButton";
inline constexpr const char* kConsentDeclinePath = "Canvas/TermsPanel/DeclineButton";

}  // namespace fh::content
