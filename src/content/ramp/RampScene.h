#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "content/level/QuestTable.h"
#include "content/ramp/RampPaths.h"
#include "platform/core/Scene.h"

namespace fh {
class RampModeGameManager;
}

namespace fh::content {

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
