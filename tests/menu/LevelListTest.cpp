/*
 * Checks which entries the menu's level lists offer for given stored progress. The first test runs
 * a table of lvl values: it writes the key before the menu loads, then compares the playable
 * buttons, the marker and the warning with the row. The other tests call the second list's
 * operations inside frames and read back the stored totals and the entries left showing.
 */
#include <optional>

#include "MenuFixture.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

// A stored lvl of 3 makes buttons 0 to 3 playable, four in all, with marker 3. From 4 on both stop
// at the end of the five buttons.
struct UnlockCase {
    std::optional<int> lvl;  // none: a fresh store
    int playable;            // of 5 level buttons
    int marker;              // the "highest reached" marker shown
    const char* warning;     // null: none about lvl
};

class LevelButtons : public MenuFixture, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelButtons, ZeroToLvlArePlayable) {
    const UnlockCase c = GetParam();
    if (c.lvl) keys::lvl.Set(*c.lvl);
    LoadMenu();
    EXPECT_EQ(PlayableLevels(), c.playable);
    // The count alone would accept the wrong buttons, so the first ones are also checked by index;
    // together they prove the rest are off.
    for (int i = 0; i < c.playable; ++i) EXPECT_TRUE(LevelButton(i)->interactable()) << i;
    for (size_t i = 0; i < menu->levelsButtonmain.size(); ++i)
        EXPECT_EQ(menu->levelsButtonmain[i]->activeSelf(), static_cast<int>(i) == c.marker) << i;
    if (c.warning)
        EXPECT_TRUE(Warned(c.warning));
    else
        EXPECT_FALSE(Warned("stored lvl "));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelButtons,
    ::testing::Values(UnlockCase{std::nullopt, 1, 0, nullptr}, UnlockCase{3, 4, 3, nullptr},
                      UnlockCase{4, 5, 4, nullptr},
                      UnlockCase{5, 5, 4, nullptr},  // every level done
                      UnlockCase{9, 5, 4, nullptr},  // played on past the last level
                      UnlockCase{-2, 0, 0, "stored lvl -2 is below 0; no level is playable"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the minus sign is spelled
        // out: -2 becomes LvlMinus2.
        if (!info.param.lvl) return std::string("Fresh");
        const int lvl = *info.param.lvl;
        return (lvl < 0 ? "LvlMinus" : "Lvl") + std::to_string(lvl < 0 ? -lvl : lvl);
    });

TEST_F(MenuFixture, TheSecondLevelListKeepsItsFirstTotal) {
    LoadMenu();
    Do([this] { menu->newlevelssytem(2); });
    EXPECT_EQ(keys::Selectedlevel.Get(), 2);
    EXPECT_EQ(keys::TotalUnlockedLevels.Get(), 2);
    Do([this] { menu->newlevelssytem(5); });
    EXPECT_EQ(keys::Selectedlevel.Get(), 5);
    // The second call moves the selection to 5 but leaves the total at the 2 written by the first.
    EXPECT_EQ(keys::TotalUnlockedLevels.Get(), 2);
    EXPECT_EQ(MainMenuController::unlocklevels(), 5);
    Do("checkunlocklevel");
    // The stored total decides here, not the selected level: with a total of 2, entries 0 to 2
    // show and entry 3 stays hidden.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(menu->Levelsbutton[static_cast<size_t>(i)]->activeSelf(), i <= 2) << i;

    Do([this] { menu->newlevelssytem(2); });  // back to the total: the list hides them
    Do("checkunlocklevel");
    for (int i = 0; i <= 2; ++i) EXPECT_FALSE(menu->Levelsbutton[static_cast<size_t>(i)]->activeSelf()) << i;
}

TEST_F(MenuFixture, ModeSelectionHidesTheFirstOverlaysAndStopsAtTheListsEnd) {
    keys::levelsUnlock.Set(1);
    // Far more than the four entries built, so the loop that hides them has to stop at the list's
    // end.
    keys::TotalUnlockedLevels.Set(99);
    LoadMenu();
    // The builder leaves these entries hidden; without showing them first, the checks below would
    // hold even if nothing ran.
    for (auto& entry : menu->Levelsbutton) entry->SetActive(true);
    Do("modeselection");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(menu->lockbuttonlevelselection[static_cast<size_t>(i)]->activeSelf(), i > 1) << i;
        EXPECT_FALSE(menu->Levelsbutton[static_cast<size_t>(i)]->activeSelf()) << i;
    }
}

TEST_F(MenuFixture, FreshStoreHidesEntryZeroOfEach) {
    LoadMenu();
    for (auto& entry : menu->Levelsbutton) entry->SetActive(true);
    // With nothing stored, only entry 0 of both lists is hidden, although the argument is 7.
    Do([this] { menu->modeselection(7); });
    EXPECT_FALSE(menu->lockbuttonlevelselection[0]->activeSelf());
    EXPECT_TRUE(menu->lockbuttonlevelselection[1]->activeSelf());
    EXPECT_FALSE(menu->Levelsbutton[0]->activeSelf());
    EXPECT_TRUE(menu->Levelsbutton[1]->activeSelf());
}

}  // namespace
}  // namespace fh::test
