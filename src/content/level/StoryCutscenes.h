#pragma once

#include "content/level/LevelParts.h"

// The level's story cutscenes and its opening tour. Not for use outside src/content/level.
namespace fh::content::level::detail {

// Paths of what the story parts build, for the built-in player and the tests.
inline constexpr const char* kStartCutsceneVolumePath = "Story/StartCutsceneVolume";
inline constexpr const char* kGameplayRootPath = "Canvas/Gmeplay";
inline constexpr const char* kTourRootPath = "Tutorial/taturioal";

// Priority of the story's virtual cameras: above every camera of play.
inline constexpr int kStoryCameraPriority = 100;

// Each quest's start cutscene (a timeline of camera moves over the farm, the
// pick-up and the drop-off, as long as the start-cutscene volume's hand-over),
// the start-cutscene volume in front of the farm owner's start, and the vehicle
// entry volume's component with its marker and map icon. After BuildPlayers and
// BuildQuests.
void BuildStoryCutscenes(Assembly& a);

// The root the level-start panel is built under (BuildInterface), or null.
GameObject* GameplayRoot(const Assembly& a);

// The opening tour: six cameras over the farm and the city with captions, played
// when the level opens on quest 0 before the level-start panel (under the
// gameplay root) comes up; on any other quest the gameplay root is up at once.
// After BuildInterface and BuildQuests.
void BuildStoryTutorial(Assembly& a);

}  // namespace fh::content::level::detail
