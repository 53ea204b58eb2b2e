/*
 * Loads levels with chosen gaps in their quest content and checks that each gap is named in the
 * error log while play goes on. The gap comes from the quest setups or is made in the callback
 * given to LoadLevel, and several tests find the report right after loading, without running the
 * start sequence. Others go on to use the bad entry and expect a second, shorter report without
 * the quest. Messages are compared as a whole, so object, field, index and entry count all matter.
 */
#include "LevelFixture.h"
#include "level/Coindestroy.h"
#include "level/QuestContentCheck.h"
#include "level/QuestPrizeBoard.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

class ContentCheckTest : public LevelFixture {
protected:
    // Warnings and plain lines are left out, so a clean result still allows them. The texts are
    // copied and stay valid when the log grows.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (auto& r : engine().log().Captured())
            if (r.level == LogLevel::Error) out.push_back(r.text);
        return out;
    }
    // Compares the full text, so a message with another index or count does not match.
    bool Reported(std::string_view text) {
        for (auto& e : Errors())
            if (e == text) return true;
        return false;
    }
};

// Eleven quests reach up to quest 10, the last one that needs a start place. The streamed front()
// is evaluated only when the expectation fails, so it is not called on an empty list.
TEST_F(ContentCheckTest, ACleanQuestListReportsNothing) {
    LoadMenu(0);
    LoadLevel(std::vector<QuestSetup>(11, QuestSetup{0, 0, 1}));
    RunStartSequence();
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Two entries allow types 0 and 1, so type 2 of quest 1 is one past the end. The quest manager and
// the game manager have separate arrays, and each reports its own.
TEST_F(ContentCheckTest, AnimalTypePastEitherDecoyArrayIsReportedWithObjectAndField) {
    LoadMenu(0);
    LoadLevel({{0, 0, 0}, {0, 0, 2}});
    EXPECT_TRUE(Reported("QuestManager: QuestManager.AnimalDecoys[2] is missing (2 entries) for quest 1 (Job1)"));
    EXPECT_TRUE(Reported("GameManager: GameManager.AnimalDecoys[2] is missing (2 entries) for quest 1 (Job1)"));
}

TEST_F(ContentCheckTest, TruckQuestsNeedTheirStartPlace) {
    LoadMenu(0);
    // Five start places serve quests 0 to 4; quests 5 and 6 are reported, and quest 4 is the
    // boundary that must stay quiet.
    LoadLevel(std::vector<QuestSetup>(7, QuestSetup{0, 0, 0}), -1, [this] { game->Levelstart.resize(5); });
    EXPECT_TRUE(Reported("GameManager: GameManager.Levelstart[5] is missing (5 entries) for quest 5 (Job5)"));
    EXPECT_TRUE(Reported("GameManager: GameManager.Levelstart[6] is missing (5 entries) for quest 6 (Job6)"));
    EXPECT_FALSE(Reported("GameManager: GameManager.Levelstart[4] is missing (5 entries) for quest 4 (Job4)"));
}

// With three places left, quest 3 is excused by its character and quest 11 by its number, while
// quest 10 is still reported.
TEST_F(ContentCheckTest, OtherCharactersAndLaterQuestsNeedNoStartPlace) {
    LoadMenu(0);
    auto setups = std::vector<QuestSetup>(13, QuestSetup{0, 0, 0});
    setups[3].character = 1;
    LoadLevel(setups, -1, [this] { game->Levelstart.resize(3); });
    EXPECT_FALSE(Reported("GameManager: GameManager.Levelstart[3] is missing (3 entries) for quest 3 (Job3)"));
    EXPECT_TRUE(Reported("GameManager: GameManager.Levelstart[10] is missing (3 entries) for quest 10 (Job10)"));
    EXPECT_FALSE(Reported("GameManager: GameManager.Levelstart[11] is missing (3 entries) for quest 11 (Job11)"));
}

TEST_F(ContentCheckTest, LaterQuestsNeedBothEndOfSequenceControls) {
    LoadMenu(0);
    // One control is left at index 0, so quest 9 finds index 1 missing.
    LoadLevel(std::vector<QuestSetup>(10, QuestSetup{0, 3, 0}), -1, [this] { quests->homee.resize(1); });
    EXPECT_TRUE(Reported("QuestManager: QuestManager.homee[1] is missing (1 entries) for quest 9 (Job9)"));
}

TEST_F(ContentCheckTest, IntroShotsAndDialogueLinesAreCheckedPerRecord) {
    LoadMenu(0);
    LoadLevel({{0, 3, 0}, {0, 3, 0}}, -1, [this] {
        // The lists of record 1 disagree on purpose: two points against three times, so index 2 is
        // missing in the first and present in the second. Three dialogs with one string make 2 the
        // last missing line.
        JobStats* withIntro = records[1];
        withIntro->CutscenePoints = {records[0]->PickUpPosition, records[0]->DropOffPosition};
        withIntro->CutsceneTimes = {1, 2, 3};
        withIntro->NumberOfDialogs = 3;
        withIntro->DialogStrings = {"Hello"};
    });
    EXPECT_TRUE(Reported("Job1: JobStats.CutscenePoints[2] is missing (2 entries) for quest 1 (Job1)"));
    EXPECT_FALSE(Reported("Job1: JobStats.CutsceneTimes[2] is missing (3 entries) for quest 1 (Job1)"));
    EXPECT_TRUE(Reported("Job1: JobStats.CameraTraversalTime[2] is missing (0 entries) for quest 1 (Job1)"));
    EXPECT_TRUE(Reported("Job1: JobStats.CutsceneSubtitle[0] is missing (0 entries) for quest 1 (Job1)"));
    EXPECT_TRUE(Reported("Job1: JobStats.DialogStrings[2] is missing (1 entries) for quest 1 (Job1)"));
    // Record 0 was left without shots or lines, so a report for it would mean the check ignores
    // what a record contains.
    for (auto& e : Errors()) EXPECT_EQ(e.find("quest 0 "), std::string::npos) << "quest 0 has no intro: " << e;
}

// Type 4 is met at two points of use: the start sequence reads the quest manager's array, and
// placing the drop-off reads the game manager's. In both cases the point must still appear, or the
// quest could not be finished.
TEST_F(ContentCheckTest, ABadAnimalTypeIsCaughtAgainAtUseAndTheQuestGoesOn) {
    LoadMenu(0);
    LoadLevel({{0, 0, 4}});
    RunStartSequence();
    EXPECT_TRUE(Reported("QuestManager: QuestManager.AnimalDecoys[4] is missing (2 entries)"));
    EXPECT_TRUE(quests->PickUpPoint->activeSelf());
    quests->PlaceDropOffPoint();
    EXPECT_TRUE(Reported("GameManager: GameManager.AnimalDecoys[4] is missing (2 entries)"));
    EXPECT_TRUE(quests->DropOffPoint->activeSelf());
}

TEST_F(ContentCheckTest, AQuestNumberWithoutRecordReachesNoMemory) {
    LoadMenu(0);
    LoadLevel({{0, 0, 0}});
    RunStartSequence();
    // The list has the single index 0, so 5 stands for a number gone wrong after loading. The
    // calls must return, with -1 as the quest type.
    quests->CurrentQuest = 5;
    quests->PlacePickUpPoint();
    quests->LaunchPickUpCutscene();
    EXPECT_EQ(quests->GetQuestType(), -1);
    EXPECT_TRUE(Reported("QuestManager: QuestManager.Jobs[5] is missing (1 entries)"));
}

TEST_F(ContentCheckTest, AnEmptyQuestListIsReportedAndLaunchesNothing) {
    LoadMenu(0);
    // The length 0 leaves the quest list empty although a setup is passed.
    LoadLevel({{0, 0, 0}}, 0);
    RunStartSequence();
    EXPECT_TRUE(Reported("QuestManager: QuestManager.Jobs is empty; no quest can be played"));
    EXPECT_FALSE(quests->PickUpPoint->activeSelf());
}

TEST_F(ContentCheckTest, ScenesWithoutAWayToEndAreReportedAndHandedToTheCaller) {
    LoadMenu(0);
    auto setups = std::vector<QuestSetup>(12, QuestSetup{0, 0, 0});
    LoadLevel(setups, -1, [this] {
        // Quest 0 gets a volume with lap 3, which ends its unloading scene, so its loading scene
        // alone is reported. Quest 1 gets lap 1, which does not count, so it lacks both ends like
        // quests 2 to 10.
        for (int r : {0, 1}) {
            GameObject* volume = Spawn("Counter");
            volume->transform()->SetParent(records[static_cast<size_t>(r)]->animalspath->transform());
            volume->AddComponent<Coindestroy>()->CurrentLap = r == 0 ? 3 : 1;
        }
        records[11]->PickupCutscene = nullptr;
    });
    std::vector<std::string> lines;
    // The messages go both to the caller's list and to the log; the list keeps quest order, which
    // the front and back checks rely on.
    QuestContent::CheckSceneEnds(*quests, &lines);
    EXPECT_EQ(lines.front(), "Job0: JobStats.animalspathload has no counting volume with CurrentCP 3, so the scene "
                             "never ends, for quest 0 (Job0)")
        << "quest 0 has its loading scene's end, not its unloading scene's";
    EXPECT_EQ(lines[1], "Job1: JobStats.animalspath has no counting volume with CurrentLap 3, so the scene never "
                        "ends, for quest 1 (Job1)");
    EXPECT_EQ(lines.back(), "Job11: JobStats.PickupCutscene is not set for quest 11 (Job11)");
    // One line for quest 0, two for each of quests 1 to 10 and one for quest 11 make 22.
    EXPECT_EQ(lines.size(), 1u + 2u * 10u + 1u) << "quests 1 to 10 lack both ends";
    for (auto& line : lines) EXPECT_TRUE(Reported(line)) << "also written to the log: " << line;
}

// Played without the jobs board, the completion panel books the completed
// quest's own prize; a quest past the list of prizes books nothing.
TEST_F(ContentCheckTest, PrizeBoardBooksTheCompletedQuestsPrizeAndChecksItsIndex) {
    LoadMenu(0);
    LoadLevel({{0, 0, 0}, {0, 0, 0}}, -1,
              [this] { completePanel->AddComponent<QuestPrizeBoard>()->Prizes = {700}; });
    RunStartSequence();
    // A value other than the prize, so that 700 can only come from the board.
    keys::JobPrizeMoney.Set(5);
    completePanel->SetActive(true);
    EXPECT_EQ(keys::JobPrizeMoney.Get(), 700);
    // Showing the panel is what books the prize, so it is hidden and shown again for the next
    // quest. Quest 1 has no prize at index 1, and the 700 booked before must remain.
    completePanel->SetActive(false);
    quests->CurrentQuest = 1;
    completePanel->SetActive(true);
    EXPECT_EQ(keys::JobPrizeMoney.Get(), 700) << "left as it was";
    EXPECT_TRUE(Reported("CompletePanel: QuestPrizeBoard.Prizes[1] is missing (1 entries)"));
}

}  // namespace
}  // namespace fh::test
