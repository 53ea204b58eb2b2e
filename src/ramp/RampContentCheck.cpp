/*
 * Checks a ramp controller's scene values and gathers every fault as a line of text instead of
 * stopping at the first. CheckRampContent looks at the list and the cycle length, hands each
 * course to CheckCourse, then checks the truck and the loader.
 */
#include "ramp/RampContentCheck.h"

#include "platform/core/GameObject.h"

#include "ramp/RampLevelStats.h"
#include "ramp/RampModeGameManager.h"

namespace fh {

namespace {

void CheckCourse(const RampModeGameManager& ramp, std::size_t c, std::vector<std::string>& lines) {
    const std::string field = "RampModeGameManager.LevelStats[" + std::to_string(c) + "]";
    const RampLevelStats* stats = ramp.LevelStats[c].get();
    // Without its stats a course has no fields to look at, so this one line stands for it.
    if (!stats) {
        lines.push_back(field + " is missing");
        return;
    }
    if (!stats->LevelObject) lines.push_back(field + ".LevelObject is missing");
    if (!stats->StartingPosition) lines.push_back(field + ".StartingPosition is missing");
    const int animal = stats->AnimalNumber;
    // The range tests come first because the last one indexes the list. With 6 animals, 0 to 5 are
    // in range and 6 is reported; an index in range whose entry is empty gets the same line.
    if (animal < 0 || animal >= static_cast<int>(ramp.DecoyAnimals.size()) ||
        !ramp.DecoyAnimals[static_cast<std::size_t>(animal)])
        lines.push_back(field + ".AnimalNumber " + std::to_string(animal) + " is not one of the " +
                        std::to_string(ramp.DecoyAnimals.size()) + " DecoyAnimals");
    if (stats->CoinReward < 0) lines.push_back(field + ".CoinReward " + std::to_string(stats->CoinReward) + " is below 0");
}

}  // namespace

std::vector<std::string> CheckRampContent(const RampModeGameManager& ramp) {
    std::vector<std::string> lines;
    const int courses = static_cast<int>(ramp.LevelStats.size());
    if (courses == 0) lines.emplace_back("RampModeGameManager.LevelStats is empty: no course to play");
    // Skipped for an empty list, which already has its own line. With 4 courses, 1 to 4 pass,
    // while 0 and 5 are reported.
    if (courses > 0 && (ramp.MaximumLevels < 1 || ramp.MaximumLevels > courses))
        lines.push_back("RampModeGameManager.MaximumLevels " + std::to_string(ramp.MaximumLevels) +
                        " is not 1 to the " + std::to_string(courses) + " courses");
    for (std::size_t c = 0; c < ramp.LevelStats.size(); ++c) CheckCourse(ramp, c, lines);
    if (!ramp.TruckPlayer) lines.emplace_back("RampModeGameManager.TruckPlayer is missing");
    if (!ramp.Loader) lines.emplace_back("RampModeGameManager.Loader is missing");
    return lines;
}

}  // namespace fh
