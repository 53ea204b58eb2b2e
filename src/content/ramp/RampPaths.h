/*
 * Gives the ramp scene's buttons fixed names as slash-separated object paths, so that they can be
 * pressed without a pointer to them. The parts repeat the object names used in RampInterface.cpp
 * and, for the refusal panel, RampScene.cpp; the compiler does not compare them, so a rename must
 * be made in both places.
 */
#pragma once

namespace fh::content {

// The ramp scene's controls by path, for the built-in player, replays and tests.
inline constexpr const char* kRampPausePath = "Canvas/HUD/PauseButton";
inline constexpr const char* kRampResumePath = "Canvas/PauseWindow/ResumeButton";
// Three windows have a RestartButton and a HomeButton; only the window's name in the middle tells
// them apart.
inline constexpr const char* kRampPauseRestartPath = "Canvas/PauseWindow/RestartButton";
inline constexpr const char* kRampPauseHomePath = "Canvas/PauseWindow/HomeButton";
inline constexpr const char* kRampNextPath = "Canvas/LevelCompleteWindow/NextButton";
inline constexpr const char* kRampCompleteRestartPath = "Canvas/LevelCompleteWindow/RestartButton";
inline constexpr const char* kRampCompleteHomePath = "Canvas/LevelCompleteWindow/HomeButton";
inline constexpr const char* kRampVideoPath = "Canvas/LevelCompleteWindow/RewardedVideoButton";
inline constexpr const char* kRampFailedRestartPath = "Canvas/LevelFailedWindow/RestartButton";
inline constexpr const char* kRampFailedHomePath = "Canvas/LevelFailedWindow/HomeButton";
inline constexpr const char* kRampCoinsAddedClosePath = "Canvas/RewardedCoinsAddedWindow/CloseButton";
inline constexpr const char* kRampNoVideoClosePath = "Canvas/RewardedVideoNotAvailableWindow/CloseButton";
// The refused scene's way out, to the open-world level.
inline constexpr const char* kRampRefusedBackPath = "ContentErrors/BackButton";

}  // namespace fh::content
