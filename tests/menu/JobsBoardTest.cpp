/*
 * Tests the phone's jobs board together with the real quest manager: which tier of three jobs it
 * offers, what a choice stores and what a completed quest pays. LoadBoard loads a level and builds
 * the phone screens, OpenBoard answers the call, Choose presses a row's button and CompleteQuest
 * finishes the quest, in that order. The state under test lives in the stored keys for tier, job,
 * prize, done marks and coins, so tests write those before the board opens. Rows and tiers count
 * from 0, stored jobs from 1.
 */
#include <string>
#include <vector>

#include "level/LevelFixture.h"
#include "level/QuestPrizeBoard.h"
#include "menu/JobScreenTimerFix.h"
#include "menu/JobsDataManager.h"
#include "navigation/InFrame.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

constexpr int kJobs = 18;  // six tiers of three

std::vector<std::string> Names(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("Job" + std::to_string(i));
    return names;
}
// Each prize is different and follows from its index (job 7 pays 170), so an amount on the board
// or in the coins points to one job.
std::vector<int> Prizes(int n) {
    std::vector<int> prizes;
    for (int i = 0; i < n; ++i) prizes.push_back(100 + 10 * i);
    return prizes;
}

// A test names just the fields it wants to change, such as {.rows = 2}, and keeps the defaults for
// the rest.
struct BoardSetup {
    std::vector<std::string> names = Names(kJobs);
    std::vector<int> prizes = Prizes(kJobs);
    int rows = 3;  // display rows the designer gave the board
};

// The real level's quest manager and game controller (the level fixture) with the
// phone's screens, and the jobs board on its JobScreen: a name, a prize, a choose
// button bound to SelectJob(i) and a done mark per row. Every quest opens by phone.
class JobsBoardTest : public LevelFixture {
protected:
    void LoadBoard(BoardSetup setup = {}, int questCount = 1) {
        LoadMenu(0);
        std::vector<QuestSetup> list(static_cast<size_t>(questCount), QuestSetup{0, 0, 0});
        // The callback builds the phone during loading, because BuildPhone goes through the
        // level's job records and has to be done before the start sequence runs.
        LoadLevel(list, -1, [this, setup, questCount] {
            BuildPhone(setup);
            // The level's own prize of a quest played before any job is chosen.
            auto* prizes = completePanel->AddComponent<QuestPrizeBoard>();
            // 700 lies above every board prize (100 to 270), so the coins show which of the two
            // sources paid.
            prizes->Prizes = std::vector<int>(static_cast<size_t>(questCount), 700);
        });
        caller = Spawn("Caller")->AddComponent<InFrame>();
    }

    void BuildPhone(const BoardSetup& setup) {
        for (JobStats* job : records) {
            job->QuestOpening = JobStats::kOpensWithPhoneCall;
            job->Qaueststartcutscen = Hidden("StartCutscene");
        }
        quests->PhoneScreen = Hidden("PhoneScreen");
        quests->CallScreen = Spawn("CallScreen");
        quests->DialogueScreen = Spawn("DialogueScreen");
        // Hidden before the board is added, so the names, prizes and rows are all in place when
        // the screen is first shown.
        GameObject* screen = Hidden("JobScreen");
        quests->JobScreen = screen;
        board = screen->AddComponent<JobsDataManager>();
        board->JobNames = setup.names;
        board->JobMoney = setup.prizes;
        for (int i = 0; i < setup.rows; ++i) {
            const std::string n = std::to_string(i);
            board->JobTexts.push_back(Child(screen, "Name" + n)->AddComponent<Text>());
            board->JobMoneyTexts.push_back(Child(screen, "Prize" + n)->AddComponent<Text>());
            GameObject* choose = Child(screen, "Choose" + n);
            // Each row's button is bound to its own operation, so setup.rows must not exceed the
            // number of entries in kSelectOperations.
            choose->AddComponent<Button>()->Bind(board, JobsDataManager::kSelectOperations[i]);
            board->SelectButtons.push_back(choose);
            board->CompletedButtons.push_back(Child(screen, "Done" + n));
        }
    }
    static GameObject* Hidden(std::string name) {
        GameObject* go = Spawn(std::move(name));
        go->SetActive(false);
        return go;
    }
    static GameObject* Child(GameObject* parent, std::string name) {
        GameObject* go = Spawn(std::move(name));
        go->transform()->SetParent(parent->transform());
        return go;
    }

    // Runs `action` inside the next frame, as a button press or a timed operation does.
    void Do(std::function<void()> action) {
        caller->action = std::move(action);
        Step();
    }
    // The phone rings (the quest opens by phone) and the call is answered.
    void OpenBoard() {
        RunStartSequence();
        // A failed ASSERT leaves this helper but not the test that called it, so later checks may
        // fail as a result.
        ASSERT_TRUE(quests->PhoneScreen->activeSelf());
        Do([this] { quests->ShowJobScreen(); });
    }
    void Choose(int row) {
        // The path must match the object names given in BuildPhone: row 1 is "JobScreen/Choose1".
        Do([row] { EXPECT_TRUE(UI::Press("JobScreen/Choose" + std::to_string(row))); });
    }
    // The drop-off's completion, then the completion panel's continue control.
    void CompleteQuest() {
        Do([this] { quests->ActivateCompletionFader(); });
        // Gives the fader time to bring up the completion panel, which Next then leaves.
        Advance(1.6);
        ASSERT_TRUE(completePanel->activeSelf());
        Do([this] { quests->Next(); });
    }

    // A row without a job gives a single space: two empty texts with the separator between them.
    std::vector<std::string> Shown() const {
        std::vector<std::string> rows;
        for (size_t i = 0; i < board->JobTexts.size(); ++i)
            rows.push_back(board->JobTexts[i]->text() + " " + board->JobMoneyTexts[i]->text());
        return rows;
    }
    // Per row: "choose" (the button), "done" (the mark), "none" or "both".
    std::vector<std::string> Marks() const {
        // Both flags are looked at, so a row that shows button and mark together, or neither, is
        // reported as such and not taken for a normal one.
        std::vector<std::string> marks;
        for (size_t i = 0; i < board->SelectButtons.size(); ++i) {
            const bool choose = board->SelectButtons[i]->activeSelf(), done = board->CompletedButtons[i]->activeSelf();
            marks.push_back(choose && done ? "both" : choose ? "choose" : done ? "done" : "none");
        }
        return marks;
    }
    static std::vector<int> DoneKeys() {
        return {keys::JobCompleted(1).Get(), keys::JobCompleted(2).Get(), keys::JobCompleted(3).Get()};
    }
    static void SetDone(const std::vector<int>& done) {
        // The keys are numbered 1 to 3, the vector from 0.
        for (int j = 1; j <= 3; ++j) keys::JobCompleted(j).Set(done[static_cast<size_t>(j - 1)]);
    }
    // The expected rows of the tier starting at job `first`: 6 gives "Job6 160", "Job7 170" and
    // "Job8 180".
    static std::vector<std::string> Entries(int first) {
        std::vector<std::string> rows;
        for (int i = first; i < first + 3; ++i)
            rows.push_back("Job" + std::to_string(i) + " " + std::to_string(100 + 10 * i));
        return rows;
    }

    // Both are null until LoadBoard has run, and the helpers above use them without a check.
    JobsDataManager* board = nullptr;
    InFrame* caller = nullptr;
};

struct OpeningCase {
    const char* what;
    // Keeps a key that was never written apart from one that holds 0.
    bool storedTier;  // false: a fresh store
    int tier;
    std::vector<int> done;
    int tierAfter;
    std::vector<int> doneAfter;
    std::vector<std::string> marks;
    const char* error;  // a line the opening must log, or null
};

class BoardOpening : public JobsBoardTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(BoardOpening, OffersTheStoredTierUntilAllThreeAreDone) {
    const OpeningCase& c = GetParam();
    // The store is filled before the board opens, since opening is what reads it and moves the
    // tier on.
    if (c.storedTier) keys::CurrentJobTier.Set(c.tier);
    SetDone(c.done);
    LoadBoard();
    OpenBoard();
    EXPECT_EQ(keys::CurrentJobTier.Get(), c.tierAfter);
    EXPECT_EQ(DoneKeys(), c.doneAfter);
    // A tier's first job is three times its number, so tier 2 shows jobs 6 to 8.
    EXPECT_EQ(Shown(), Entries(c.tierAfter * 3));
    EXPECT_EQ(Marks(), c.marks);
    if (c.error) EXPECT_TRUE(Logged(c.error)) << c.error;
}

// Three marks of 1 move the board to the next tier and clear the marks; from tier 5 it goes round
// to 0. A mark of 2 does not count as done. A tier outside 0 to 5 is logged and replaced by 0, but
// the marks are kept, as {0, 1, 0} shows.
INSTANTIATE_TEST_SUITE_P(
    Table, BoardOpening,
    ::testing::Values(
        OpeningCase{"fresh", false, 0, {0, 0, 0}, 0, {0, 0, 0}, {"choose", "choose", "choose"}, nullptr},
        OpeningCase{"one and three done", true, 2, {1, 0, 1}, 2, {1, 0, 1}, {"done", "choose", "done"}, nullptr},
        OpeningCase{"two done, one a stray 2", true, 3, {1, 1, 2}, 3, {1, 1, 2}, {"done", "done", "choose"}, nullptr},
        OpeningCase{"all done mid-way", true, 1, {1, 1, 1}, 2, {0, 0, 0}, {"choose", "choose", "choose"}, nullptr},
        OpeningCase{"all done on the tier before the last", true, 4, {1, 1, 1}, 5, {0, 0, 0},
                    {"choose", "choose", "choose"}, nullptr},
        OpeningCase{"all done on the last tier", true, 5, {1, 1, 1}, 0, {0, 0, 0}, {"choose", "choose", "choose"},
                    nullptr},
        OpeningCase{"tier past the list", true, 6, {0, 1, 0}, 0, {0, 1, 0}, {"choose", "done", "choose"},
                    "stored CurrentJobTier 6 is no tier of 0 to 5"},
        OpeningCase{"negative tier", true, -1, {0, 0, 0}, 0, {0, 0, 0}, {"choose", "choose", "choose"},
                    "stored CurrentJobTier -1 is no tier of 0 to 5"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "all done mid-way" becomes
        // "all_done_mid_way". The cast is needed because isalnum is undefined for negative char
        // values.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(JobsBoardTest, ChoosingStoresTheJobAndHandsOverToTheStartCutscene) {
    keys::CurrentJobTier.Set(2);
    LoadBoard();
    OpenBoard();
    // Opening the board may have clicked already, so only the clicks after this point are
    // compared.
    const int clicks = sounds->Count("click");
    Choose(1);
    // Two numberings meet here: CurrentJob holds the row plus one (2), while the prize comes from
    // the whole list at 2 * 3 + 1 = 7, which is 170.
    EXPECT_EQ(keys::CurrentJob.Get(), 2);
    EXPECT_EQ(keys::JobPrizeMoney.Get(), board->JobMoney[7]);
    EXPECT_FALSE(quests->JobScreen->activeSelf());
    EXPECT_FALSE(quests->PhoneScreen->activeSelf());
    EXPECT_TRUE(Record(0)->Qaueststartcutscen->activeSelf()) << "the start cutscene runs for a frame";
    EXPECT_EQ(sounds->Count("click"), clicks + 2) << "the quest manager's click and the board's";
}

// Quests by phone on tier 0: one played before any choice (the level's own prize),
// job 3, a quest with no new choice, then jobs 1 and 2; the next opening offers tier 1.
TEST_F(JobsBoardTest, TheChosenPrizeIsPaidAtEachCompletionUntilAnotherIsChosen) {
    keys::Coins.Set(0);
    // Five quests are completed below and the sixth is needed for the last opening.
    LoadBoard({}, 6);
    RunStartSequence();
    CompleteQuest();  // the call left unanswered
    EXPECT_EQ(keys::Coins.Get(), 700);

    // Time for the next quest to get going before its start sequence is run.
    Advance(1.1);
    OpenBoard();
    Choose(2);
    CompleteQuest();
    // 700 + 120, the prize of job 2.
    EXPECT_EQ(keys::Coins.Get(), 820);
    EXPECT_EQ(DoneKeys(), (std::vector<int>{0, 0, 1}));

    Advance(1.1);
    CompleteQuest();  // unanswered again
    EXPECT_EQ(keys::Coins.Get(), 940) << "the last chosen prize, not the quest's own";

    Advance(1.1);
    OpenBoard();
    EXPECT_EQ(Marks(), (std::vector<std::string>{"choose", "choose", "done"}));
    Choose(0);
    CompleteQuest();
    // 940 + 100 for job 0; the 110 of job 1 then makes 1150.
    EXPECT_EQ(keys::Coins.Get(), 1040);

    Advance(1.1);
    OpenBoard();
    EXPECT_EQ(keys::CurrentJobTier.Get(), 0) << "one job of the tier is still open";
    Choose(1);
    CompleteQuest();
    EXPECT_EQ(keys::Coins.Get(), 1150);
    // The third completion sets its mark but leaves the tier alone. The next opening is what moves
    // on to tier 1 and clears the marks.
    EXPECT_EQ(DoneKeys(), (std::vector<int>{1, 1, 1}));

    Advance(1.1);
    OpenBoard();
    EXPECT_EQ(keys::CurrentJobTier.Get(), 1);
    EXPECT_EQ(Shown(), Entries(3));
    EXPECT_EQ(Marks(), (std::vector<std::string>{"choose", "choose", "choose"}));
}

TEST_F(JobsBoardTest, ShortListsAreNamedAndTheirMissingJobsCannotBeChosen) {
    keys::CurrentJobTier.Set(4);
    LoadBoard({.names = Names(13), .prizes = Prizes(14)});
    OpenBoard();
    EXPECT_TRUE(Logged("JobScreen: JobsDataManager.JobNames has 13 entries; tiers 0 to 5 of 3 need 18"));
    EXPECT_TRUE(Logged("JobScreen: JobsDataManager.JobMoney has 14 entries; tiers 0 to 5 of 3 need 18"));
    // Tier 4 needs jobs 12 to 14. Names end at 12 and prizes at 13, so job 13 has a prize but no
    // name, and its row stays blank as a whole.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Job12 220", " ", " "}));
    EXPECT_EQ(Marks(), (std::vector<std::string>{"choose", "none", "none"}));
    EXPECT_TRUE(Logged("JobsDataManager.JobNames[13] is missing (13 entries)"));

    // Calls the board directly because the row's button is hidden. SelectJob has to refuse a
    // missing job by itself, and also row 3, which lies past the three rows.
    board->SelectJob(2);  // past the hidden button
    EXPECT_EQ(keys::CurrentJob.Get(), 0);
    EXPECT_TRUE(quests->JobScreen->activeSelf()) << "nothing was chosen";
    board->SelectJob(3);
    EXPECT_TRUE(Logged("JobsDataManager.SelectJob(3) is no row of the board"));
    EXPECT_EQ(keys::CurrentJob.Get(), 0);
}

TEST_F(JobsBoardTest, AStoredJobTheBoardNeverOfferedIsNamedAndReplacedByTheNextChoice) {
    // CurrentJob may be 1 to 3, so 4 belongs to no row. It must not leave a done mark, and the
    // next choice overwrites it.
    keys::CurrentJob.Set(4);
    LoadBoard();
    OpenBoard();
    EXPECT_TRUE(Logged("JobScreen: stored CurrentJob 4 is no job of the board"));
    EXPECT_EQ(Marks(), (std::vector<std::string>{"choose", "choose", "choose"}));
    Choose(0);
    EXPECT_EQ(keys::CurrentJob.Get(), 1);
}

TEST_F(JobsBoardTest, ABoardWithTooFewRowsFillsTheRowsItHas) {
    LoadBoard({.rows = 2});
    OpenBoard();
    // Both the whole board and the single missing entry are logged, yet the two existing rows are
    // filled and can be chosen.
    EXPECT_TRUE(Logged("JobScreen: JobsDataManager.JobTexts has 2 entries; the board's three rows need 3"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Job0 100", "Job1 110"}));
    EXPECT_TRUE(Logged("JobsDataManager.SelectButtons[2] is missing (2 entries)"));
    Choose(1);
    EXPECT_EQ(keys::CurrentJob.Get(), 2);
}

TEST_F(JobsBoardTest, TimerFixHidesTheTimerWhileItsObjectIsShown) {
    LoadBoard();
    GameObject* timer = Spawn("Timer");
    // Added while the screen is still hidden, so Fix and Timer are set before the board is first
    // shown.
    auto* fix = quests->JobScreen->AddComponent<JobScreenTimerFix>();
    fix->Fix = true;
    fix->Timer = timer;
    GameObject* idle = Hidden("OtherScreen");
    auto* unset = idle->AddComponent<JobScreenTimerFix>();
    unset->Timer = timer;
    OpenBoard();
    EXPECT_FALSE(timer->activeSelf());
    // Going to the dialogue closes the job screen, and that brings the timer back.
    Do([this] { quests->ShowDialogueScreen(); });
    EXPECT_TRUE(timer->activeSelf());
    Do([idle, timer] {
        idle->SetActive(true);
        // Switched off between showing and hiding the other screen, so the timer would come back
        // on if the component without Fix restored it.
        timer->SetActive(false);
        idle->SetActive(false);
    });
    EXPECT_FALSE(timer->activeSelf()) << "without Fix it leaves the timer alone";
}

}  // namespace
}  // namespace fh::test
