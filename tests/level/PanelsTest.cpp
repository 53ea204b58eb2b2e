/*
 * Exercises the panels and counters of the level screen: the pick-up pop-up, the completion panel
 * with its result display, the HUD toggles and the minutes timer. Each panel works from being
 * shown, so a test shows it and then steps frames or advances the clock while it reads texts and
 * controls. The result display also waits for the SCOREMANAGER::gameOver() flag, which most of its
 * tests set by hand after showing the panel. The number of frames stepped matters, because the
 * counts move once a frame.
 */
#include <fmt/format.h>

#include "LevelFixture.h"
#include "level/GameplayGUI.h"
#include "level/GameplayMinutesTimer.h"
#include "platform/core/FindObjects.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

class PanelsTest : public LevelFixture {
protected:
    void LoadQuests(int count, int level = 0) {
        LoadMenu(level);
        // All quests get the same setup, so a test can differ only in which quest the level number
        // picks.
        LoadLevel(std::vector<QuestSetup>(static_cast<size_t>(count), QuestSetup{0, 3, 0}));
    }
    Text* Number(GameObject* panel) const {
        // The panel needs a child named "Number" that carries a Text; neither lookup is checked
        // for null.
        return panel->transform()->Find("Number")->gameObject()->GetComponent<Text>();
    }
};

TEST_F(PanelsTest, PickUpPopUpCountsForAboutTwoSeconds) {
    LoadQuests(1);
    Step();
    auto* popup = pickUpPanel->GetComponent<Pickupanimal>();
    pickUpPanel->SetActive(true);
    Step();
    EXPECT_EQ(Number(pickUpPanel)->text(), "4");
    Step();
    EXPECT_EQ(Number(pickUpPanel)->text(), "3");
    // After 1.9 s the count still stands at 2 and 0.15 s later the text is empty, so the two waits
    // enclose the end of the count.
    Advance(1.9);
    EXPECT_EQ(Number(pickUpPanel)->text(), "2");
    EXPECT_TRUE(popup->continuebuttonaaa->activeSelf());
    Advance(0.15);
    EXPECT_EQ(Number(pickUpPanel)->text(), "");
    EXPECT_FALSE(popup->continuebuttonaaa->activeSelf());
    EXPECT_TRUE(pickUpPanel->activeSelf()) << "something else hides the pick-up pop-up";
}

TEST_F(PanelsTest, HidingAPopUpHidesItsContinueControlAndShowingItCountsAgain) {
    LoadQuests(1);
    Step();
    auto* popup = pickUpPanel->GetComponent<Pickupanimal>();
    // Shown by hand, because the check below needs the control up at the moment the panel is
    // hidden.
    popup->continuebutton->SetActive(true);
    pickUpPanel->SetActive(true);
    Step(2);
    pickUpPanel->SetActive(false);
    EXPECT_FALSE(popup->continuebutton->activeSelf());
    // 3 s is longer than the whole count of about two seconds, so a count that went on behind the
    // hidden panel would have emptied the text by now.
    Advance(3);
    EXPECT_EQ(Number(pickUpPanel)->text(), "3") << "the count stopped with its panel";
    pickUpPanel->SetActive(true);
    Step();
    EXPECT_EQ(Number(pickUpPanel)->text(), "4");
}

struct CompleteCase {
    int quest;
    bool continueShown;
};

class CompletionPanel : public PanelsTest, public ::testing::WithParamInterface<CompleteCase> {};

// Quests up to index 8 end with the continue control. From index 9 on the panel shows homee entry
// 0 in its place and hides entry 1.
TEST_P(CompletionPanel, CountsFiveFramesThenShowsContinueOrTheEndOfSequenceControl) {
    const CompleteCase c = GetParam();
    LoadQuests(12, c.quest);
    RunStartSequence();
    auto* popup = completePanel->GetComponent<Completepopww>();
    // Cleared first, so that the next check proves it is the showing of the panel that sets the
    // flag.
    game->iscompleteonetime = false;
    completePanel->SetActive(true);
    EXPECT_TRUE(game->iscompleteonetime);
    // Four frames bring the number down to 1 with no control up yet; the fifth empties the text
    // and picks the control.
    Step(4);
    EXPECT_EQ(Number(completePanel)->text(), "1");
    EXPECT_FALSE(popup->continuebutton->activeSelf());
    Step();
    EXPECT_EQ(Number(completePanel)->text(), "");
    EXPECT_EQ(popup->continuebutton->activeSelf(), c.continueShown);
    EXPECT_EQ(quests->homee[0]->activeSelf(), !c.continueShown);
    EXPECT_EQ(quests->homee[1]->activeSelf(), c.continueShown) << "entry 1 starts shown";
}

// Quests 8 and 9 are the two sides of the change, while 0 and 11 are the ends of the list of 12.
INSTANTIATE_TEST_SUITE_P(Table, CompletionPanel,
                         ::testing::Values(CompleteCase{0, true}, CompleteCase{8, true}, CompleteCase{9, false},
                                           CompleteCase{11, false}),
                         [](const auto& info) { return "Quest" + std::to_string(info.param.quest); });

// ---- the result display

TEST_F(PanelsTest, ResultCountsUpOneStepAFrameToThePrize) {
    keys::JobPrizeMoney.Set(35);
    LoadQuests(1);
    RunStartSequence();
    completePanel->SetActive(true);
    Step();
    EXPECT_EQ(score->SCoreVAlue->text(), "0") << "shown before the result runs";
    EXPECT_EQ(score->levelstext->text(), "JOB 00");
    // gameOver() hands out a reference to a flag held by the class and not by one panel, so this
    // write is what the display sees in its next frame.
    SCOREMANAGER::gameOver() = true;
    Step();
    EXPECT_EQ(score->scores, 35);
    EXPECT_EQ(score->endscores, 10);
    // The count goes 10, 20, 30, 40 over four frames. 30 is still below 35, so one more step is
    // taken and the display ends at 40, while the score itself reads 35.
    Step(3);
    EXPECT_EQ(score->endscores, 40) << "may end above the prize by less than a step";
    EXPECT_FALSE(score->continuebutton->activeSelf());
    // The end of the count is noticed one frame after the last step, which is why the control was
    // still hidden above.
    Step();
    EXPECT_TRUE(score->continuebutton->activeSelf());
    EXPECT_EQ(score->endSCoreVAlue->text(), "40");
    EXPECT_EQ(score->SCoreVAlue->text(), "35");
}

// The count stops on the first value that is not below the prize: exactly on it when
// the prize is a whole number of steps, never a step past it.
struct CountUpCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    int prize;
    int step;
    int frames;  // frames of counting before the continue control shows
    int shown;   // where the count stops
};

class ResultCountUp : public PanelsTest, public ::testing::WithParamInterface<CountUpCase> {};

TEST_P(ResultCountUp, StopsOnTheFirstValueNotBelowThePrize) {
    const CountUpCase c = GetParam();
    keys::JobPrizeMoney.Set(c.prize);
    LoadQuests(1);
    RunStartSequence();
    // Set before the panel is shown, so that the whole count uses the step of this case.
    score->growthrate = c.step;
    completePanel->SetActive(true);
    SCOREMANAGER::gameOver() = true;
    // With a prize of 0 this loop does not run at all, and the single step after it must already
    // show the continue control.
    for (int frame = 1; frame <= c.frames; ++frame) {
        Step();
        EXPECT_EQ(score->endscores, frame * c.step) << "frame " << frame;
        EXPECT_FALSE(score->continuebutton->activeSelf()) << "frame " << frame;
    }
    Step();
    EXPECT_TRUE(score->continuebutton->activeSelf());
    EXPECT_EQ(score->endscores, c.shown);
    // Extra frames after the end, to show that the count does not start moving again.
    Step(5);
    EXPECT_EQ(score->endscores, c.shown) << "the count stays where it stopped";
    EXPECT_EQ(score->endSCoreVAlue->text(), std::to_string(c.shown));
}

// For a prize of 35 and a step of 10, the values 10, 20 and 30 are below the prize and 40 is the
// first that is not, 5 above it. For 40 the fourth step lands exactly on the prize, and a fifth
// would be wrong.
INSTANTIATE_TEST_SUITE_P(Table, ResultCountUp,
                         ::testing::Values(CountUpCase{"LandsOnThePrize", 40, 10, 4, 40},
                                           CountUpCase{"OneStepIsThePrize", 10, 10, 1, 10},
                                           CountUpCase{"ZeroPrizeIsDoneAtOnce", 0, 10, 0, 0},
                                           CountUpCase{"EndsAboveByLessThanAStep", 35, 10, 4, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelsTest, TheResultWritesItsTextsOnlyWhenTheirNumbersChange) {
    keys::JobPrizeMoney.Set(35);
    LoadQuests(1);
    RunStartSequence();
    completePanel->SetActive(true);
    SCOREMANAGER::gameOver() = true;
    Step(5);  // counted up to 40 and stopped
    ASSERT_EQ(score->endSCoreVAlue->text(), "40");
    // Counts the trace lines that begin with the given text; rfind with position 0 can match only
    // at the start of the line.
    auto writes = [this](const char* text) {
        auto lines = TraceLines("ui");
        return std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.rfind(text, 0) == 0; });
    };
    // Taken after the count has stopped, so any later increase would be a write of an unchanged
    // number.
    const auto scoreWrites = writes("text \"EndScore\"");
    const auto timeWrites = writes("text \"Time\"");
    Step(10);
    EXPECT_EQ(writes("text \"EndScore\""), scoreWrites) << "an unchanged number is not written again";
    EXPECT_EQ(writes("text \"Time\""), timeWrites);
    // A change from outside shows in the next frame, and so does a text swapped in.
    score->endscores = 7;
    // 7 is below the prize of 35, so the count would go on from there; a step of 0 holds it at 7
    // for the checks.
    score->growthrate = 0;
    Step();
    EXPECT_EQ(score->endSCoreVAlue->text(), "7");
    // The number is still 7 and only the target is new, so remembering the last number alone would
    // leave this text empty.
    Text* other = Create("OtherScore", completePanel->transform())->AddComponent<Text>();
    score->endSCoreVAlue = other;
    Step();
    EXPECT_EQ(other->text(), "7");
}

TEST_F(PanelsTest, WithoutGrowthTheCountNeverEnds) {
    keys::JobPrizeMoney.Set(5);
    LoadQuests(1);
    RunStartSequence();
    score->growthrate = 0;
    completePanel->SetActive(true);
    SCOREMANAGER::gameOver() = true;
    // Each frame adds 0, so the value stays below the prize of 5 and the condition that shows the
    // control is not met.
    Step(100);
    EXPECT_EQ(score->endscores, 0);
    EXPECT_FALSE(score->continuebutton->activeSelf());
}

TEST_F(PanelsTest, OnceAQuestIsCompletedALaterResultCountsAtOnce) {
    keys::JobPrizeMoney.Set(20);
    LoadQuests(2);
    RunStartSequence();
    quests->CompleteQuest();  // the process has a completed quest from here on
    Step(5);
    completePanel->SetActive(false);
    // The count is set back by hand so that the second showing has to climb from 0 again.
    score->endscores = 0;
    completePanel->SetActive(true);
    // Two frames of 10 reach the prize of 20. The test does not set the flag itself: the completed
    // quest has left it on.
    Step(2);
    EXPECT_EQ(score->endscores, 20);
    EXPECT_TRUE(SCOREMANAGER::gameOver());
}

TEST_F(PanelsTest, SpaceRaisesTheScoreBeforeTheResultAndEscapeStartsIt) {
    LoadQuests(1);
    RunStartSequence();
    score->scoreValue = 7;
    completePanel->SetActive(true);
    auto* input = engine().GetService<InputSystem>();
    // One press adds scoreValue once: the score reads 7 after the press and the frame that
    // follows, not 14.
    input->PressKey(KeyCode::Space);
    Step();
    input->ReleaseKey(KeyCode::Space);
    Step();
    EXPECT_EQ(score->scores, 7);
    input->PressKey(KeyCode::Escape);
    Step();
    EXPECT_TRUE(SCOREMANAGER::gameOver());
}

struct AllowanceCase {
    int quest;
    int time;
    const char* shown;
};

class Allowance : public PanelsTest, public ::testing::WithParamInterface<AllowanceCase> {};

TEST_P(Allowance, ResultShowsTheQuestTimeAllowance) {
    const AllowanceCase c = GetParam();
    LoadQuests(12, c.quest);
    RunStartSequence();
    completePanel->SetActive(true);
    SCOREMANAGER::gameOver() = true;
    Step(2);
    EXPECT_EQ(score->Time, c.time);
    EXPECT_EQ(score->Timetext->text(), c.shown);
    EXPECT_EQ(score->levelstext->text(), fmt::format("JOB {:02d}", c.quest));
}

// Quests 0 to 5 go through 300, 500 and 900 twice, and quests 7 and 11 both get 250.
INSTANTIATE_TEST_SUITE_P(Table, Allowance,
                         ::testing::Values(AllowanceCase{0, 300, "03:00"}, AllowanceCase{3, 300, "03:00"},
                                           AllowanceCase{1, 500, "05:00"}, AllowanceCase{4, 500, "05:00"},
                                           AllowanceCase{2, 900, "09:00"}, AllowanceCase{5, 900, "09:00"},
                                           AllowanceCase{7, 250, "02:50"}, AllowanceCase{11, 250, "02:50"}),
                         [](const auto& info) { return "Quest" + std::to_string(info.param.quest); });

// The number is not converted from seconds: its last two digits fill the seconds place and the
// rest the minutes place. So 300 reads 03:00 and not 05:00, and 12345 keeps all three leading
// digits.
TEST(AllowancePattern, DigitsFillTheMinutesAndSecondsPlaces) {
    EXPECT_EQ(SCOREMANAGER::FormatAllowance(300), "03:00");
    EXPECT_EQ(SCOREMANAGER::FormatAllowance(7), "00:07");
    EXPECT_EQ(SCOREMANAGER::FormatAllowance(12345), "123:45");
}

// ---- HUD toggles and the minutes timer

TEST_F(PanelsTest, HudTogglesHideFirstThenShow) {
    LoadQuests(1);
    auto* gui = Spawn("GUI")->AddComponent<GameplayGUI>();
    gui->radiobutton = Spawn("Radio");
    gui->channell = Spawn("Channel");
    gui->settingbutton = Spawn("Settings");
    gui->Doorbutton = Spawn("Door");
    gui->Radioon();
    EXPECT_FALSE(gui->radiobutton->activeSelf());
    EXPECT_FALSE(gui->channell->activeSelf());
    // The first call hid both objects; the second restores one of them, so the toggle is not
    // symmetrical.
    gui->Radioon();
    EXPECT_TRUE(gui->radiobutton->activeSelf());
    EXPECT_FALSE(gui->channell->activeSelf()) << "only the radio button comes back";
    // Each operation is called through its name and paired with the address of the object field it
    // switches.
    for (auto [op, field] : {std::pair{"SettingON", &gui->settingbutton}, std::pair{"DoorON", &gui->Doorbutton}}) {
        ASSERT_TRUE(gui->Call(op));
        EXPECT_FALSE((*field)->activeSelf()) << op;
        ASSERT_TRUE(gui->Call(op));
        EXPECT_TRUE((*field)->activeSelf()) << op;
    }
}

TEST_F(PanelsTest, MinutesTimerCountsRealTimeOnceSwitchedOnAndSurvivesSceneLoads) {
    LoadQuests(1);
    auto* timer = Spawn("MinutesTimer")->AddComponent<GameplayMinutesTimer>();
    EXPECT_EQ(GameplayMinutesTimer::Instance(), timer);
    // More than a minute passes while the timer is off, and none of it may be credited later.
    Advance(61);
    EXPECT_EQ(timer->NumberOfMinutes, 0) << "off until the ramp mode switches it on";
    EXPECT_FALSE(timer->GetTimerCondition());
    timer->TurnOnGamePlayTimer();
    Time::set_timeScale(0);  // paused play still counts
    Advance(59.5);
    EXPECT_EQ(timer->NumberOfMinutes, 0);
    // 59.5 s and 1 s make 60.5 s since the timer was switched on, just past the first full minute.
    Advance(1);
    EXPECT_EQ(timer->NumberOfMinutes, 1);
    EXPECT_NEAR(timer->Minute, 60, 1.0f);
    LoadMenu(0);
    // 60.5 s plus 60 s is past the second minute, so the seconds counted before the scene change
    // must have been kept.
    Advance(60);
    EXPECT_EQ(GameplayMinutesTimer::Instance(), timer);
    EXPECT_EQ(timer->NumberOfMinutes, 2);
}

TEST_F(PanelsTest, MinutesTimerOfAReloadedSceneLeavesTheRunningCountAlone) {
    // Each load of this scene builds another timer, which is the situation the test is about.
    auto timerIn = [](Scene& scene) { scene.CreateGameObject("MinutesTimer")->AddComponent<GameplayMinutesTimer>(); };
    engine().RegisterScene(5, "Ramps", timerIn);
    engine().LoadSceneNow(5);
    Step();
    GameplayMinutesTimer* first = GameplayMinutesTimer::Instance();
    ASSERT_NE(first, nullptr);
    first->TurnOnGamePlayTimer();
    Advance(61);
    ASSERT_EQ(first->NumberOfMinutes, 1);
    // Three reloads would leave four timers if the newcomers stayed, and the last one might take
    // over Instance().
    for (int load = 0; load < 3; ++load) {
        engine().LoadSceneNow(5);
        Step();
    }
    EXPECT_EQ(GameplayMinutesTimer::Instance(), first) << "the count of the run stays with the first timer";
    EXPECT_EQ(FindObjectsOfType<GameplayMinutesTimer>().size(), 1u) << "no timer piles up per load";
    Advance(60);
    EXPECT_EQ(first->NumberOfMinutes, 2);
    EXPECT_TRUE(first->GetTimerCondition());
}

}  // namespace
}  // namespace fh::test
