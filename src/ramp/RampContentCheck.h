#pragma once
#include <string>
#include <vector>

namespace fh {

class RampModeGameManager;

// The ramp scene's designer values against what the controller indexes: at least
// one course, a cycle of 1 to that many courses, and each course's object, start
// and decoy animal there. Each fault is a line naming the course and the field:
//   "RampModeGameManager.LevelStats[2].AnimalNumber 6 is not one of the 6 DecoyAnimals"
// Returns the faults (none for a sound scene).
std::vector<std::string> CheckRampContent(const RampModeGameManager& ramp);

}  // namespace fh
