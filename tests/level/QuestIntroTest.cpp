/*
 * Covers what comes before the driving: how a quest opens, the start cut-scene with its timed
 * shots and subtitles, and the character dialogue. DressIntro fills quest 0 with small lists and
 * plain objects, and the fake rigs record which calls reach them. The tests then call the quest
 * manager's steps in the order the story would and advance the clock to just before and just after
 * each change. Shots, subtitles and dialogue lines keep separate indexes, which go round or start
 * over by different rules.
 */
#include "LevelFixture.h"
#include "level/DialogRig.h"
#include "platform/animation/CameraRig.h"
#include "platform/animation/VirtualCamera.h"

namespace fh::test {
namespace {

// Records the quest manager's calls on a dialogue rig.
struct FakeRig : Behaviour, IDialogRig {
    // Kept in call order, so a test can compare the whole list and notice an extra call as well as
    // a missing one.
    std::vector<std::string> calls;
    void SwitchCamera() override { calls.push_back("switch"); }
    void TriggerPrimaryAnimator() override { calls.push_back("talk"); }
};

// Counts its object's disable steps: a trigger volume's re-arming.
struct DisableCounter : Behaviour {
    int disables = 0;
    // Runs when the active object is hidden, so the count tells a hide followed by a show from a
    // show alone, which both end with the object visible.
    void OnDisable() override { ++disables; }
};

class QuestIntroTest : public LevelFixture {
protected:
    // Quest 0 is played by `character`, with three shots of 2, 3 and 4 s whose
    // subtitles come 1 s into each, and `subtitles` and `lines` as its texts.
    void LoadIntroQuest(int character = 0, std::vector<std::string> subtitles = {"S0", "S1", "S2"},
                        std::vector<std::string> lines = {"L0", "L1", "L2"}, int opening = JobStats::kOpensAtPanel) {
        LoadMenu(0);
        // DressIntro begins with Record(0), so it is handed to LoadLevel to run when the records
        // exist. The lambda copies the texts and the opening and does not depend on the parameters
        // staying alive.
        LoadLevel({{0, character, 0}}, -1, [=, this] { DressIntro(subtitles, lines, opening); });
    }

    void DressIntro(const std::vector<std::string>& subtitles, const std::vector<std::string>& lines, int opening) {
        JobStats* job = Record(0);
        job->QuestOpening = opening;
        job->Qaueststartcutscen = Spawn("StartCutscene");
        job->Qaueststartcutscen->SetActive(false);
        // The lists are parallel: entry i of the points, objects, times and subtitles belongs to
        // the same shot.
        for (int i = 0; i < 3; ++i) {
            job->CutscenePoints.push_back(Hidden("Shot" + std::to_string(i)));
            job->CutsceneObjects.push_back(Hidden("ShotObject" + std::to_string(i)));
        }
        job->CutsceneTimes = {2, 3, 4};
        job->CameraTraversalTime = {1, 1, 1};
        job->CutsceneSubtitle = subtitles;
        job->DialogStrings = lines;
        // The number of lines is held apart from the list itself and has to be kept equal to its
        // size.
        job->NumberOfDialogs = static_cast<int>(lines.size());
        job->CharacterStartingPlace = Spawn("CharacterStartingPlace");
        job->CharacterStartingPlace->transform()->set_position({7, 0, 9});
        job->StartCutsceneVolume = Hidden("StartCutsceneVolume");
        quests->PhoneScreen = Hidden("PhoneScreen");
        // This screen and the dialogue screen start shown and the others hidden, so a change in
        // either direction can be seen.
        quests->CallScreen = Spawn("CallScreen");
        quests->DialogueScreen = Spawn("DialogueScreen");
        quests->JobScreen = Hidden("JobScreen");
        quests->CutSceneCamera = Hidden("CutSceneCamera");
        quests->CutSceneCamera->AddComponent<fh::CameraRig>();
        quests->CutSceneCameraDailog = Hidden("CutSceneCameraDailog");
        quests->CutsceneSubtitleBox = Hidden("CutsceneSubtitleBox");
        quests->CutsceneSubtitleText = Spawn("CutsceneSubtitleText")->AddComponent<Text>();
        quests->CharacterDialogBox = Hidden("CharacterDialogBox");
        quests->CharacterDialogBoxContinueButton = Hidden("ContinueButton");
        quests->CharacterDialogText = Spawn("CharacterDialogText")->AddComponent<Text>();
        // The order fixes the indexes the tests use: rigs[0] is the truck driver's, rigs[1] the
        // big truck driver's and rigs[2] the helicopter pilot's.
        for (auto* rig : {&quests->TruckDriverDialogSystem, &quests->BigTruckDriverDialogSystem,
                          &quests->HelicopterPilotDialogSystem}) {
            *rig = Hidden("DialogRig");
            rigs.push_back((*rig)->AddComponent<FakeRig>());
        }
    }
    static GameObject* Hidden(std::string name) {
        GameObject* go = Spawn(std::move(name));
        go->SetActive(false);
        return go;
    }

    // An unset reference counts as not shown, so a check for "not shown" also passes for an object
    // that was never assigned.
    bool Shown(const Ref<GameObject>& go) const { return go && go->activeSelf(); }
    std::string Subtitle() const { return quests->CutsceneSubtitleText->text(); }
    // Gives one flag per shot, so comparing the whole list also catches two shots that are up
    // together.
    std::vector<bool> Shots() const {
        std::vector<bool> on;
        for (auto& p : Record(0)->CutscenePoints) on.push_back(p->activeSelf());
        return on;
    }

    // From a launched quest through the jobs board's choice, as its buttons call it.
    void ChooseJob() {
        quests->ShowDialogueScreen();
        quests->ContinueDialogScreen();
    }

    std::vector<FakeRig*> rigs;
};

TEST_F(QuestIntroTest, PhoneOpeningLeavesTheFarmOwnerOnFootWithThePhoneUp) {
    LoadIntroQuest(0, {"S0", "S1", "S2"}, {"L0"}, JobStats::kOpensWithPhoneCall);
    RunStartSequence();
    EXPECT_TRUE(Shown(quests->PhoneScreen));
    EXPECT_EQ(game->ActivePlayer.get(), game->FarmOwnerPlayer.get());
    EXPECT_FALSE(Shown(quests->PickUpPoint)) << "the story places the first target, not the panel";
    EXPECT_FALSE(Shown(game->TruckPlayer));
    EXPECT_FALSE(Shown(game->FarmOwnerPlayerControls));
    EXPECT_FALSE(Shown(quests->QuestInstructionBox));

    quests->ShowJobScreen();
    EXPECT_FALSE(Shown(quests->CallScreen));
    EXPECT_TRUE(Shown(quests->JobScreen));
    EXPECT_EQ(sounds->Count("click"), 1);
}

TEST_F(QuestIntroTest, WalkOpeningArmsTheStartCutsceneVolumeEachTime) {
    LoadIntroQuest(0, {"S0"}, {"L0"}, JobStats::kOpensAtStartCutsceneVolume);
    GameObject* volume = Record(0)->StartCutsceneVolume.get();
    volume->SetActive(true);  // left up, already walked into, by an earlier round of the list
    // Added after the volume is set up, so the count starts at 0 and takes in only what the start
    // sequence does.
    auto* counter = volume->AddComponent<DisableCounter>();
    RunStartSequence();
    EXPECT_TRUE(volume->activeSelf());
    EXPECT_EQ(counter->disables, 1) << "hidden once before it is shown, so it fires again";
    EXPECT_TRUE(Shown(game->FarmOwnerPlayerControls));
    EXPECT_EQ(route->end.get(), volume);
    EXPECT_FALSE(Shown(quests->PickUpPoint));
}

TEST_F(QuestIntroTest, AnOpeningTheLevelCannotPlayStartsFromThePanel) {
    // 7 is not an opening the level can play; the quest then starts as if it opened at the panel,
    // and the log names the value.
    LoadIntroQuest(0, {"S0"}, {"L0"}, 7);
    RunStartSequence();
    EXPECT_TRUE(Shown(quests->PickUpPoint));
    EXPECT_TRUE(Logged("JobStats.QuestOpening 7 cannot be played here"));
}

TEST_F(QuestIntroTest, ChosenJobRunsTheStartCutsceneForOneFrameThenTheShots) {
    LoadIntroQuest();
    RunStartSequence();
    ChooseJob();
    JobStats* job = Record(0);
    EXPECT_TRUE(job->Qaueststartcutscen->activeSelf());
    EXPECT_FALSE(Shown(quests->PhoneScreen));
    EXPECT_FALSE(game->MapNavigationActive);
    // The start cut-scene lasts for one frame here, and the same frame brings up the first shot
    // with its subtitle.
    Step();
    EXPECT_FALSE(job->Qaueststartcutscen->activeSelf());
    EXPECT_TRUE(Shown(quests->CutSceneCamera));
    EXPECT_TRUE(Shown(quests->CutSceneCameraDailog));
    EXPECT_EQ(Shots(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(job->CutsceneObjects[0]->activeSelf());
    EXPECT_EQ(Subtitle(), "S0");
    EXPECT_TRUE(Sent("Level_one_cut_scen_endv37"));
}

// Shots of 2, 3 and 4 s with the subtitle 1 s into each: the timetable of the
// whole intro, checked just before and at each change.
TEST_F(QuestIntroTest, ShotsSubtitlesAndCharacterFollowTheirTimes) {
    // Character 1 is the big truck driver, whose position is checked after the last shot.
    LoadIntroQuest(1);
    RunStartSequence();
    quests->Oncutscen();
    struct Moment {
        // Seconds since the cut-scene was started, not since the row before.
        double at;
        std::vector<bool> shots;
        std::string subtitle;
        int nextSubtitle;
    };
    // Shots of 2, 3 and 4 s end at 2, 5 and 9 s, and subtitles 1 s into each come at 1, 3 and 6 s.
    // S0 is already up before 1 s, but the index moves to 1 only when its time comes. After S2 the
    // index goes round to 0.
    const Moment moments[] = {{0.95, {true, false, false}, "S0", 0},  {1.05, {true, false, false}, "S0", 1},
                              {1.95, {true, false, false}, "S0", 1},  {2.05, {false, true, false}, "S0", 1},
                              {3.05, {false, true, false}, "S1", 2},  {5.05, {false, false, true}, "S1", 2},
                              {6.05, {false, false, true}, "S2", 0},  {8.95, {false, false, true}, "S2", 0},
                              {9.05, {false, false, false}, "S2", 0}};
    double now = 0;
    for (const Moment& m : moments) {
        // The table holds absolute times, so only the difference to the row before is advanced.
        Advance(m.at - now);
        now = m.at;
        EXPECT_EQ(Shots(), m.shots) << "at " << m.at << " s";
        EXPECT_EQ(Subtitle(), m.subtitle) << "at " << m.at << " s";
        EXPECT_EQ(quests->CurrentSubtitle, m.nextSubtitle) << "at " << m.at << " s";
    }
    EXPECT_LT((game->BigTruckDriverPlayer->transform()->position() - Vector3{7, 0, 9}).magnitude(), 1e-4f);
    EXPECT_LT((quests->VehicleEntryPoint->transform()->position() - Vector3{0, 0, 50}).magnitude(), 1e-4f);
    for (auto& object : Record(0)->CutsceneObjects) EXPECT_FALSE(object->activeSelf());
    EXPECT_TRUE(Shown(quests->CutSceneCamera)) << "the cut-scene cameras stay up after the shots";
}

TEST_F(QuestIntroTest, SubtitlesGoRoundAndPausingHoldsTheShots) {
    LoadIntroQuest(0, {"A", "B"});
    RunStartSequence();
    // With two subtitles the third call is back at the first: each call shows the current text and
    // then moves the index on.
    for (const char* expected : {"A", "B", "A"}) {
        quests->ActivateSubtitleBox();
        EXPECT_EQ(Subtitle(), expected);
    }
    // 5 is outside a list of two; the call must start from the first subtitle and not read past
    // the end.
    quests->CurrentSubtitle = 5;  // carried over from a quest with more subtitles
    quests->ActivateSubtitleBox();
    EXPECT_EQ(Subtitle(), "A");

    quests->MainCutScenclose();
    Time::set_timeScale(0);
    // 5 s would end the first shot of 2 s if the shots ran on real time.
    Advance(5);
    EXPECT_EQ(Shots(), (std::vector<bool>{true, false, false})) << "a paused game holds the shot";
    Time::set_timeScale(1);
    // The full 2 s are still to run after the pause, so none of the paused time was counted.
    Advance(2.05);
    EXPECT_EQ(Shots(), (std::vector<bool>{false, true, false}));
}

TEST_F(QuestIntroTest, MissingShotTimeIsReportedAndTheIntroStillEnds) {
    LoadIntroQuest();
    // Only the first shot has a length, which leaves shots 1 and 2 without one.
    Record(0)->CutsceneTimes = {2};
    RunStartSequence();
    quests->MainCutScenclose();
    Advance(2.05);
    EXPECT_TRUE(Logged("JobStats.CutsceneTimes[1] is missing (1 entries)"));
    // Shots without a time take no waiting, so a few frames are enough to pass both and reach the
    // end of the intro. With their usual 3 and 4 s it would need about 7 s.
    Step(3);
    EXPECT_EQ(Shots(), (std::vector<bool>{false, false, false}));
    EXPECT_LT((quests->VehicleEntryPoint->transform()->position() - Vector3{0, 0, 50}).magnitude(), 1e-4f);
}

TEST_F(QuestIntroTest, CharacterDialogueShowsALineAtATime) {
    LoadIntroQuest(1);
    RunStartSequence();
    quests->ActivateCharacterDialogSequence();
    EXPECT_EQ(quests->CurrentCharacterDialogSystem.get(), quests->BigTruckDriverDialogSystem.get());
    EXPECT_TRUE(Shown(quests->BigTruckDriverDialogSystem));
    quests->IntitiateDialogBox();
    EXPECT_EQ(quests->CharacterDialogText->text(), "L0");
    // The continue button comes 2 s after its line, checked at 1.95 s and 2.05 s.
    Advance(1.95);
    EXPECT_FALSE(Shown(quests->CharacterDialogBoxContinueButton));
    Advance(0.1);
    EXPECT_TRUE(Shown(quests->CharacterDialogBoxContinueButton));

    quests->ContinueCharacterDialogs();
    EXPECT_FALSE(Shown(quests->CharacterDialogBox));
    EXPECT_EQ(rigs[1]->calls, std::vector<std::string>{"switch"});
    // Between two lines the box stays hidden for 5 s, while the rig's camera has already switched.
    Advance(4.95);
    EXPECT_FALSE(Shown(quests->CharacterDialogBox));
    Advance(0.1);
    EXPECT_TRUE(Shown(quests->CharacterDialogBox));
    EXPECT_EQ(quests->CharacterDialogText->text(), "L1");

    quests->CurrentDialog = 2;  // the last line is up
    quests->ContinueCharacterDialogs();
    EXPECT_TRUE(Shown(quests->CharacterDialogBox)) << "past the last line the box is left as it is";
    // The second press still makes its click, but the rig gets no further camera switch.
    EXPECT_EQ(rigs[1]->calls.size(), 1u);
    EXPECT_EQ(sounds->Count("click"), 2);

    quests->IntiateCharacterAnimation();
    EXPECT_EQ(rigs[0]->calls, std::vector<std::string>{"talk"}) << "always the truck driver's rig";
}

TEST_F(QuestIntroTest, ACharacterOutsideTheTableMovesNobodyAndOpensNoRig) {
    LoadIntroQuest(5);
    RunStartSequence();
    // Read before the two calls, because an unknown character must leave the driver exactly where
    // he stood.
    Vector3 before = game->TruckDriverPlayer->transform()->position();
    quests->TurnOnQuestCharacter();
    quests->ActivateCharacterDialogSequence();
    EXPECT_EQ(game->TruckDriverPlayer->transform()->position(), before);
    EXPECT_FALSE(quests->CurrentCharacterDialogSystem);
    for (auto* rig : {&quests->TruckDriverDialogSystem, &quests->BigTruckDriverDialogSystem,
                      &quests->HelicopterPilotDialogSystem})
        EXPECT_FALSE(Shown(*rig));
}

TEST_F(QuestIntroTest, BackOnFootStartsDialogueAndSubtitlesOver) {
    LoadIntroQuest();
    RunStartSequence();
    // Both indexes are moved off 0 first, so that the reset can be told from a value that was
    // never changed.
    quests->CurrentDialog = 2;
    quests->CurrentSubtitle = 1;
    // A blend time other than the 3 s that the switch to the player on foot puts back.
    quests->CutSceneCamera->GetComponent<fh::CameraRig>()->set_defaultBlendTime(0.5f);
    game->SwitchToPlayer();
    EXPECT_EQ(quests->CurrentDialog, 0);
    EXPECT_EQ(quests->CurrentSubtitle, 0);
    EXPECT_FLOAT_EQ(quests->CutSceneCamera->GetComponent<fh::CameraRig>()->defaultBlendTime(), 3.0f);
}

}  // namespace
}  // namespace fh::test
