#pragma once

namespace fh::scenes {

// Build indexes and names of the game's scenes, for every folder that changes scene.
inline constexpr int kConsent = 0;
inline constexpr int kSplash = 1;
inline constexpr int kIntro = 2;
inline constexpr int kMenu = 3;
inline constexpr int kLevel = 4;
inline constexpr int kRamp = 5;

inline constexpr const char* kConsentName = "Consent";
inline constexpr const char* kSplashName = "Splash";
inline constexpr const char* kIntroName = "Intro";
inline constexpr const char* kMenuName = "Menu";
inline constexpr const char* kLevelName = "Level";
inline constexpr const char* kRampName = "Ramps";

}  // namespace fh::scenes
