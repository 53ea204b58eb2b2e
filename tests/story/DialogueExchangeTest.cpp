/*
 * Plays a whole conversation in a level and follows it to the point where the player gets the
 * vehicle. LoadExchange builds the level, the box and the trigger; StartConversationInFrame shows
 * the first line and starts the timetable, whose steps come at 6, 8, 12, 16 and 19 s. The tests
 * advance the time around those moments and check the text, voices, gestures and finally the
 * hand-over: vehicle, first target, controls and hidden cameras. A hand-over is recognized by a
 * new "trigger" sound.
 */
#include <string>
#include <vector>

#include "DialogueBox.h"
#include "level/LevelFixture.h"
#include "navigation/InFrame.h"
#include "story/DialogueTrigger.h"

namespace fh::test {
namespace {

// A level whose quest `quest` is played by `character`, a dialogue box and one
// conversation; the quest was launched and the player put back on foot, with no
// target up, as a story opening leaves it.
class DialogueExchangeTest : public LevelFixture {
protected:
    void LoadExchange(int quest, int character, std::vector<std::string> sentences) {
        // A fresh level each time: what the last one built is gone.
        records.clear();
        carriedAnimals.clear();
        waitingAnimals.clear();
        // The old pointers belong to the level that is being replaced, and Build would add four
        // more voices to the old list.
        d = DialogueBox{};
        LoadMenu(quest);
        // The sentences are captured by value, so the builder has its own copy whenever LoadLevel
        // runs it.
        LoadLevel({{0, character, 0}}, 12, [this, sentences] {
            d.Build([](std::string name) { return Spawn(std::move(name)); });
            trigger = Spawn("Conversation")->AddComponent<DialogueTrigger>();
            trigger->dialogue = {"Farmer Ada", sentences};
            quests->CutSceneCamera = Spawn("CutSceneCamera");
            quests->CutSceneCameraDailog = Spawn("CutSceneCameraDailog");
            driver = Spawn("Driver")->AddComponent<InFrame>();
        });
        RunStartSequence();
        game->SwitchToPlayer();
        // Both targets are switched off here, so the one found active afterwards was put up by the
        // hand-over.
        for (auto* point : {&quests->PickUpPoint, &quests->DeliveryPoint}) (*point)->SetActive(false);
        game->AllControls->SetActive(false);
        game->PlayerHUD->SetActive(false);
        // Taken last, so trigger sounds made while the level was being set up do not count as a
        // hand-over.
        triggerSounds = sounds->Count("trigger");
    }

    // The content's start: the first line now, the exchange on its timetable.
    void StartConversationInFrame() {
        driver->action = [this] {
            // The first line has to be up before the timetable starts, since the later steps only
            // move on to the next sentence.
            trigger->TriggerDialogue();
            trigger->StartAllDAILOG();
        };
        Step();
    }

    // Whether a "Talk" was fired since the last look.
    static bool Talked(Animator* a) {
        bool fired = a->GetTrigger("Talk");
        a->ResetTrigger("Talk");
        return fired;
    }
    bool HandedOver() const { return sounds->Count("trigger") > triggerSounds; }

    DialogueBox d;
    DialogueTrigger* trigger = nullptr;
    InFrame* driver = nullptr;
    int triggerSounds = 0;
};

TEST_F(DialogueExchangeTest, FollowsItsTimetableWithVoicesAndGestures) {
    LoadExchange(1, 0, {"L0", "L1", "L2", "L3", "L4"});
    StartConversationInFrame();
    EXPECT_TRUE(d.open());
    // Only the first letter after one frame: the sentence is typed out, and "L0" is complete well
    // before the first step at 6 s.
    EXPECT_EQ(d.line->text(), "L");
    EXPECT_TRUE(Talked(d.primary));
    EXPECT_EQ(d.Playing(), (std::vector<bool>{true, false, false, false}));
    struct Moment {
        double at;
        const char* line;
        int voices;  // voices 0 to voices - 1 have been played
        bool primaryTalk, secondaryTalk, handedOver;
    };
    // Each pair lies 0.05 s before and after one step. The step at 8 s changes only the line; the
    // one at 19 s changes no line and hands over.
    const Moment moments[] = {
        {5.95, "L0", 1, false, false, false},  {6.05, "L1", 2, false, true, false},
        {7.95, "L1", 2, false, false, false},  {8.05, "L2", 2, false, false, false},
        {11.95, "L2", 2, false, false, false}, {12.05, "L3", 3, true, false, false},
        {15.95, "L3", 3, false, false, false}, {16.05, "L4", 4, true, false, false},
        {18.95, "L4", 4, false, false, false}, {19.05, "L4", 4, false, false, true},
    };
    double now = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        // Advance takes a duration, so the absolute times of the table are turned into
        // differences.
        Advance(m.at - now);
        now = m.at;
        EXPECT_EQ(d.line->text(), m.line);
        std::vector<bool> voices(4, false);
        for (int i = 0; i < m.voices; ++i) voices[static_cast<size_t>(i)] = true;
        // The voices outlast the exchange and are not stopped by the next one, so the expected
        // list only grows.
        EXPECT_EQ(d.Playing(), voices);
        // Looking also clears the trigger, so a gesture is expected only in the row right after
        // its step and not in the following one.
        EXPECT_EQ(Talked(d.primary), m.primaryTalk);
        EXPECT_EQ(Talked(d.secondary), m.secondaryTalk);
        EXPECT_EQ(HandedOver(), m.handedOver);
    }
    EXPECT_TRUE(d.open()) << "the hand-over leaves the box's parameter alone";
}

TEST_F(DialogueExchangeTest, HandsOverToTheQuestCharactersVehicle) {
    LoadExchange(1, 1, {"L0", "L1", "L2", "L3", "L4"});
    StartConversationInFrame();
    Advance(19.05);
    // Character 1 gets the big truck; the quest number decides the target separately.
    EXPECT_EQ(game->ActivePlayer.get(), game->BigTruckPlayer.get());
    EXPECT_TRUE(quests->PickUpPoint->activeSelf());
    for (const Ref<GameObject>* hidden : {&quests->CutSceneCamera, &quests->CutSceneCameraDailog})
        EXPECT_FALSE((*hidden)->activeSelf()) << (*hidden)->name();
    EXPECT_FALSE(d.screen->activeSelf());
    EXPECT_TRUE(game->AllControls->activeSelf());
    EXPECT_TRUE(game->PlayerHUD->activeSelf());
    // Every character's walking set must be hidden, not just the one that belongs to this vehicle.
    for (const Ref<GameObject>* onFoot :
         {&game->FarmOwnerPlayer, &game->FarmOwnerCamera, &game->FarmOwnerPlayerControls, &game->TruckDriverPlayer,
          &game->TruckDriverCamera, &game->TruckDriverPlayerControls, &game->BigTruckDriverPlayer,
          &game->BigTruckDriverPlayerControls, &game->BigTruckDriverCamera})
        EXPECT_FALSE((*onFoot)->activeSelf());
}

TEST_F(DialogueExchangeTest, QuestNumberChoosesTheFirstTarget) {
    struct Case {
        int quest;
        bool delivery;
    };
    // The values sit on both sides of two limits: 5 and 10 start with the pick-up, 6 and 9 with
    // the delivery.
    for (Case c : {Case{5, false}, {6, true}, {9, true}, {10, false}}) {
        SCOPED_TRACE(c.quest);
        LoadExchange(c.quest, 0, {"L0", "L1", "L2", "L3", "L4"});
        ASSERT_EQ(quests->CurrentQuest, c.quest);
        StartConversationInFrame();
        Advance(19.05);
        EXPECT_EQ(quests->DeliveryPoint->activeSelf(), c.delivery);
        EXPECT_EQ(quests->PickUpPoint->activeSelf(), !c.delivery);
    }
}

TEST_F(DialogueExchangeTest, FewerSentencesCloseTheBoxEarlyAndTheStepsStillRun) {
    LoadExchange(1, 2, {"L0", "L1"});
    StartConversationInFrame();
    Advance(6.05);
    EXPECT_EQ(d.line->text(), "L1");
    EXPECT_TRUE(d.open());
    // Now at 8.05 s. L0 was shown at the start and L1 at 6 s, so this step has no sentence left
    // and closes the box.
    Advance(2.0);
    EXPECT_FALSE(d.open()) << "the third step found the queue empty";
    // Clears any earlier gesture, so the check at 12.05 s sees only the one from the step at 12 s.
    Talked(d.primary);
    Advance(4.0);
    EXPECT_TRUE(Talked(d.primary));
    EXPECT_EQ(d.Playing(), (std::vector<bool>{true, true, true, false}));
    Advance(4.0);
    EXPECT_EQ(d.Playing(), (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(HandedOver());
    Advance(3.0);
    // 6.05 + 2 + 4 + 4 + 3 = 19.05 s: closing the box early does not bring the hand-over forward.
    EXPECT_TRUE(HandedOver());
    EXPECT_EQ(game->ActivePlayer.get(), game->HelicopterPlayer.get());
    EXPECT_FALSE(d.open());
}

TEST_F(DialogueExchangeTest, PausingHoldsTheExchange) {
    LoadExchange(1, 0, {"L0", "L1", "L2", "L3", "L4"});
    StartConversationInFrame();
    Time::set_timeScale(0);
    // Longer than the whole exchange, so a timetable that ignored the time scale would have
    // finished by now.
    Advance(30);
    // The first line is fully typed although the scale is zero: typing goes on during a pause,
    // while the steps wait.
    EXPECT_EQ(d.line->text(), "L0");
    EXPECT_FALSE(HandedOver());
    Time::set_timeScale(1);
    // The full 19.05 s are needed after the pause, since none of the paused time counted.
    Advance(19.05);
    EXPECT_TRUE(HandedOver());
}

TEST_F(DialogueExchangeTest, AShortVoiceListIsReportedAndTheExchangeGoesOn) {
    LoadExchange(1, 0, {"L0", "L1", "L2", "L3", "L4"});
    // Shortens only the manager's list. The steps at 12 and 16 s then ask for entries 2 and 3,
    // which are logged as missing without stopping the steps that follow.
    d.manager->isvoiceovers.resize(2);
    StartConversationInFrame();
    Advance(19.05);
    EXPECT_TRUE(Logged("DialogueManager.isvoiceovers[2] is missing (2 entries)"));
    EXPECT_TRUE(Logged("DialogueManager.isvoiceovers[3] is missing (2 entries)"));
    EXPECT_TRUE(HandedOver());
}

}  // namespace
}  // namespace fh::test
