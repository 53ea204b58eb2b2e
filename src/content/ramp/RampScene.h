#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "content/level/QuestTable.h"
#include "platform/core/Scene.h"

namespace fh {
class RampModeGameManager;
}

namespace fh::content {

// The ramp scene's controls by path, for the built-in player, replays and tests.
inline constexpr const char* kRampPausePath = "Canvas/HUD/PauseButton";
inline constexpr const char* kRampResumePath = "Canvas/PauseWindow/ResumeButton";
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

// Metres between the courses' origins along x: no course reaches the next.
inline constexpr float kCourseSpacing = 400;

// The outcome of a build: with errors the scene holds only a panel listing them
// (and a way to the level), and nothing starts.
struct RampBuild {
    std::vector<std::string> errors;
    RampModeGameManager* controller = nullptr;
    bool ok() const { return errors.empty(); }
};

// Builds scene 5 from the courses' table (JSON text named `source` in error
// lines) with the decoy animals of `animals` (the level's kinds): each course
// laid out on its own stretch, hidden until launched, with its start, line,
// finish and fail volumes; the truck with its chase camera and drive controls;
// the HUD, the pause, complete, failed and reward windows, the fader and the
// loader; the sound manager and the ramp track. The table and the finished
// scene are checked; any fault refuses the scene.
RampBuild BuildRampSceneFrom(Scene& scene, std::string_view rampTable, std::string_view source,
                             const std::vector<level::AnimalKind>& animals);
// The same with the tables built into the game (ramps.json, and quests.json's animals).
void BuildRampScene(Scene& scene);

}  // namespace fh::content
