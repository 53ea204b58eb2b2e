/*
 * Runs CheckRampContent over a table of ramp scenes, each with at most one field changed, and
 * compares the lines it returns with the expected text. The change and the check both happen in
 * LoadRamp's callback, so the scene is complete but none of its objects has woken.
 */
#include "RampFixture.h"

#include "ramp/RampContentCheck.h"

namespace fh::test {
namespace {

struct CheckCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::function<void(RampModeGameManager&, std::vector<RampLevelStats*>&)> spoil;
    const char* fault;  // null: the scene is sound
};

class RampContentCheck : public RampFixture, public ::testing::WithParamInterface<CheckCase> {};

// Checked on the built scene before it wakes, as the content builder does.
TEST_P(RampContentCheck, NamesTheCourseAndFieldAtFault) {
    const CheckCase c = GetParam();
    std::vector<std::string> lines;
    // The fixture keeps this callback for later builds of the scene. Capturing locals by reference
    // works here because the test loads the scene once.
    LoadRamp(5, [&] {
        c.spoil(*ramp, stats);
        lines = CheckRampContent(*ramp);
    });
    if (!c.fault) {
        EXPECT_TRUE(lines.empty()) << lines.front();
        return;
    }
    // One spoiled field must give exactly one line. NoCourses relies on this too: an empty list
    // must not also bring up MaximumLevels.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front(), c.fault);
}

// The cases sit on both sides of each limit: with three decoys 2 passes while 3 and -1 fail, and
// with five courses a cycle of 5 passes while 6 and 0 fail.
INSTANTIATE_TEST_SUITE_P(
    Table, RampContentCheck,
    ::testing::Values(
        CheckCase{"Sound", [](auto&, auto&) {}, nullptr},
        CheckCase{"LastAnimal", [](auto&, auto& s) { s[2]->AnimalNumber = 2; }, nullptr},
        CheckCase{"AnimalPastTheDecoys", [](auto&, auto& s) { s[2]->AnimalNumber = 3; },
                  "RampModeGameManager.LevelStats[2].AnimalNumber 3 is not one of the 3 DecoyAnimals"},
        CheckCase{"NegativeAnimal", [](auto&, auto& s) { s[0]->AnimalNumber = -1; },
                  "RampModeGameManager.LevelStats[0].AnimalNumber -1 is not one of the 3 DecoyAnimals"},
        CheckCase{"CycleOfEveryCourse", [](auto& r, auto&) { r.MaximumLevels = 5; }, nullptr},
        CheckCase{"CycleLongerThanTheCourses", [](auto& r, auto&) { r.MaximumLevels = 6; },
                  "RampModeGameManager.MaximumLevels 6 is not 1 to the 5 courses"},
        CheckCase{"NoCycle", [](auto& r, auto&) { r.MaximumLevels = 0; },
                  "RampModeGameManager.MaximumLevels 0 is not 1 to the 5 courses"},
        CheckCase{"NoStart", [](auto&, auto& s) { s[4]->StartingPosition = nullptr; },
                  "RampModeGameManager.LevelStats[4].StartingPosition is missing"},
        CheckCase{"NoCourses", [](auto& r, auto&) { r.LevelStats.clear(); },
                  "RampModeGameManager.LevelStats is empty: no course to play"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fh::test
