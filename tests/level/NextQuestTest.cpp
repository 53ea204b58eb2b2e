/*
 * Checks what finishing a quest does to the stored progress and to the quest that follows. A test
 * usually loads a menu scene carrying a level number, then a level scene with a short quest list,
 * runs the start sequence and calls Next(). Part of the effect of Next() is there at once and part
 * comes about a second later, so tests that look at the following quest advance the clock and run
 * the start sequence a second time.
 */
#include "LevelFixture.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

class NextQuestTest : public LevelFixture {
protected:
    void LoadThreeQuests(int level) {
        LoadMenu(level);
        LoadLevel({{0, 0, 0}, {0, 0, 1}, {0, 0, 0}});
    }
    // Finds the text anywhere inside a captured warning; the same words logged at another level do
    // not count.
    bool Warned(std::string_view text) {
        for (auto& r : engine().log().Captured())
            if (r.level == LogLevel::Warning && r.text.find(text) != std::string::npos) return true;
        return false;
    }
};

struct LvlCase {
    int level;
    int storedLvl;
    int expectedLvl;
};

class NextLvlRule : public NextQuestTest, public ::testing::WithParamInterface<LvlCase> {};

TEST_P(NextLvlRule, HighestLevelReachedNeverGoesDown) {
    const LvlCase c = GetParam();
    keys::lvl.Set(c.storedLvl);
    LoadThreeQuests(c.level);
    RunStartSequence();
    quests->Next();
    EXPECT_EQ(keys::lvl.Get(), c.expectedLvl);
    // The level number goes up by one in each case, also where the stored highest level stays as
    // it was.
    EXPECT_EQ(menu->level, c.level + 1);
}

// Level 2 would store 3, which is below the 5 already there, so 5 stays. Level 3 raises 3 to 4,
// level 0 raises 0 to 1, and level 1 gives 2, equal to what is stored.
INSTANTIATE_TEST_SUITE_P(Table, NextLvlRule,
                         ::testing::Values(LvlCase{2, 5, 5}, LvlCase{3, 3, 4}, LvlCase{0, 0, 1}, LvlCase{1, 2, 2}));

TEST_F(NextQuestTest, NextPaysThePrizeBooksTheFollowingQuestAndShowsALoadedInterstitial) {
    keys::Coins.Set(100);
    keys::JobPrizeMoney.Set(250);
    LoadThreeQuests(0);
    ads->interstitialReady = true;
    RunStartSequence();
    completePanel->SetActive(true);
    quests->Next();
    EXPECT_TRUE(quests->isloadnext->activeSelf());
    // 100 coins plus the prize of 250; the stored key and the wallet in the scene must both hold
    // the sum.
    EXPECT_EQ(keys::Coins.Get(), 350);
    EXPECT_EQ(wallet->Coins, 350);
    EXPECT_EQ(quests->CurrentQuest, 1);
    EXPECT_EQ(keys::CurrentQuest.Get(), 1);
    // The last digit is the quest index plus one: quest 0 gives 1 before the advance and quest 1
    // gives 2 after it.
    EXPECT_TRUE(Sent("Nextlevelv361")) << "numbered before the advance";
    EXPECT_TRUE(Sent("QuestCompletev372")) << "numbered after the advance";
    EXPECT_EQ(ads->Count("ShowInterstitial"), 1);
    EXPECT_EQ(instruction->text(), "Job Completed!");
    EXPECT_TRUE(quests->QuestInstructionBox->activeSelf());
    EXPECT_FALSE(completePanel->activeSelf());
    EXPECT_TRUE(game->AllControls->activeSelf());
    EXPECT_TRUE(game->TruckDecoy->activeSelf());
    EXPECT_EQ(sounds->Count("win"), 1);
}

TEST_F(NextQuestTest, NoInterstitialIsShownWhenNoneIsLoaded) {
    LoadThreeQuests(0);
    RunStartSequence();
    quests->Next();
    EXPECT_EQ(ads->Count("ShowInterstitial"), 0);
}

TEST_F(NextQuestTest, OneSecondAfterNextTheTargetsHideAndTheFollowingQuestStarts) {
    LoadThreeQuests(0);
    RunStartSequence();
    quests->PlaceDeliveryPoint();
    quests->Next();
    // 0.95 s and then 1.05 s lie on either side of the one-second delay, so a change that came too
    // early or too late would fail here.
    Advance(0.95);
    EXPECT_TRUE(quests->PickUpPoint->activeSelf());
    Advance(0.1);
    EXPECT_FALSE(quests->DeliveryPoint->activeSelf());
    RunStartSequence();
    EXPECT_EQ(quests->CurrentQuest, 1) << "taken from the raised level number";
    EXPECT_TRUE(quests->PickUpPoint->activeSelf());
    EXPECT_EQ(SentCount("Level_startv372"), 1) << "the start sequence runs once";
    EXPECT_TRUE(waitingAnimals[1]->activeSelf());
    EXPECT_EQ(instruction->text(), "Pick Up The Animal!");
}

TEST_F(NextQuestTest, CompletingTheLastQuestWrapsTheStoredNumberAndTheListStartsOver) {
    LoadThreeQuests(2);
    RunStartSequence();
    ASSERT_EQ(quests->CurrentQuest, 2);
    quests->Next();
    // Quest 2 plus one is 3, the length of the list, so the stored index goes back to 0.
    EXPECT_EQ(keys::CurrentQuest.Get(), 0);
    EXPECT_TRUE(Sent("QuestCompletev371"));
    EXPECT_EQ(menu->level, 3) << "the level number itself is not wrapped";

    Advance(1.05);
    RunStartSequence();
    EXPECT_EQ(quests->CurrentQuest, 0) << "level 3 has no record in a list of 3";
    EXPECT_TRUE(Warned("level 3 has no quest record (3 in the list); quest 0 is played"));
    EXPECT_TRUE(quests->PickUpPoint->activeSelf());
    EXPECT_EQ(SentCount("Level_startv371"), 1);
}

TEST_F(NextQuestTest, TheChosenLevelOutlivesTheMenuScene) {
    LoadThreeQuests(1);  // the menu scene is gone once the level is loaded
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->destroyed());
    RunStartSequence();
    EXPECT_EQ(quests->CurrentQuest, 1);
    quests->Next();
    EXPECT_EQ(LevelSelection::currentlevel(), 2);
    EXPECT_EQ(menu->level, 2) << "written to the last menu controller";
}

TEST_F(NextQuestTest, ANewMenuControllerStartsFromItsOwnValue) {
    LoadThreeQuests(1);
    RunStartSequence();
    quests->Next();
    // Next() had raised the level to 2; the new controller's own 0 replaces that number instead of
    // taking it over.
    LoadMenu(0);
    EXPECT_EQ(LevelSelection::currentlevel(), 0);
}

TEST_F(NextQuestTest, WithoutAMenuTheLevelSceneKeepsItsOwnNumber) {
    // LoadMenu is not called, so no controller can hold the number: it starts at 0 here and Next()
    // raises it to 1.
    LoadLevel({{0, 0, 0}, {0, 0, 1}});
    RunStartSequence();
    EXPECT_EQ(quests->CurrentQuest, 0);
    quests->Next();
    EXPECT_EQ(LevelSelection::currentlevel(), 1);
    auto lines = TraceLines("level");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "currentlevel = 1: no menu controller, kept by the level scene"),
              lines.end());
}

}  // namespace
}  // namespace fh::test
