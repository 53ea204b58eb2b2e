// The built-in player through a quest's story in a small level: the phone, the
// jobs board, the shots, the character dialogue, the walk to the vehicle entry
// volume; a story that sits still for long is stuck, a long one that moves on is not.
#include <string>
#include <vector>

#include "app/autoplay/LevelAutoplay.h"
#include "content/level/StoryPaths.h"
#include "level/LevelFixture.h"
#include "menu/JobsDataManager.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

// What the content's hand-over does after the shots: opens the character
// dialogue, and after its last line puts the driver on foot with the vehicle
// entry volume up.
struct HandOver : Behaviour {
    bool opened = false;
    void Update() override {
        QuestManager* q = QuestManager::Instance();
        JobStats* job = q->Quest();
        const bool shotsOver =
            q->CutSceneCamera->activeSelf() && !q->IsInvoking() && !job->CutscenePoints[2]->activeSelf();
        if (opened || !shotsOver) return;
        opened = true;
        q->ActivateCharacterDialogSequence();
        q->IntitiateDialogBox();
    }
    void AfterContinue() {
        QuestManager* q = QuestManager::Instance();
        if (q->CurrentDialog < q->Quest()->NumberOfDialogs) return;
        Place::Show(q->CharacterDialogBox, false);
        Place::Show(q->CutSceneCamera, false);
        Place::Show(GameManager::Instance()->TruckDriverPlayer, true);
        Place::Show(q->VehicleEntryPoint, true);
    }
};

// The vehicle entry volume's work: the pick-up point and the quest's vehicle.
struct EntryVolume : Behaviour {
    bool once = false;
    void OnTriggerEnter(Collider& other) override {
        if (!other.CompareTag("Player") || once) return;
        once = true;
        QuestManager::Instance()->PlacePickUpPoint();
        GameManager* game = GameManager::Instance();
        game->SwitchToTruck();
        Place::Show(game->TruckDriverPlayer, false);
    }
};

class StoryDrivingTest : public LevelFixture {
protected:
    void LoadPhoneQuest(float shotSeconds) {
        LoadMenu(0);
        LoadLevel({{0, 0, 0}}, -1, [this, shotSeconds] { Dress(shotSeconds); });
    }

    void Dress(float shotSeconds) {
        JobStats* job = Record(0);
        job->QuestOpening = JobStats::kOpensWithPhoneCall;
        job->Qaueststartcutscen = Hidden("StartCutscene");
        for (int i = 0; i < 3; ++i) job->CutscenePoints.push_back(Hidden("Shot" + std::to_string(i)));
        job->CutsceneTimes = {shotSeconds, shotSeconds, shotSeconds};
        job->CameraTraversalTime = {1, 1, 1};
        job->CutsceneSubtitle = {"S0", "S1", "S2"};
        job->DialogStrings = {"L0", "L1"};
        job->NumberOfDialogs = 2;
        job->CharacterStartingPlace = Spawn("CharacterStartingPlace");
        job->CharacterStartingPlace->transform()->set_position({0, 0, 38});  // 12 m from the entry volume
        BuildPhone();
        BuildDialogue();
        quests->CutSceneCamera = Hidden("CutSceneCamera");
        quests->CutSceneCameraDailog = Hidden("CutSceneCameraDailog");
        quests->CutsceneSubtitleBox = Hidden("CutsceneSubtitleBox");
        quests->CutsceneSubtitleText = Spawn("CutsceneSubtitleText")->AddComponent<Text>();
        GameObject* driver = game->TruckDriverPlayer.get();
        driver->set_tag("Player");
        driver->SetActive(false);
        driver->AddComponent<CharacterMover>()->useInputAxes = true;
        GameObject* entry = quests->VehicleEntryPoint.get();
        auto* box = entry->AddComponent<BoxCollider>();
        box->set_size({3, 3, 3});
        box->set_isTrigger(true);
        entry->AddComponent<EntryVolume>();
    }

    // The phone's screens where the content puts them, so the paths the player presses hold.
    void BuildPhone() {
        GameObject* canvas = Spawn("Canvas");
        GameObject* phone = Child(canvas, "PhoneScreen", false);
        GameObject* call = Child(phone, "CallScreen");
        Child(call, "AnswerButton")->AddComponent<Button>()->Bind(quests, "ShowJobScreen");
        GameObject* screen = Child(phone, "JobScreen", false);
        auto* board = screen->AddComponent<JobsDataManager>();
        for (int i = 0; i < JobsDataManager::kListedJobs; ++i) {
            board->JobNames.push_back("Job" + std::to_string(i));
            board->JobMoney.push_back(100 + i);
        }
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            GameObject* row = Child(screen, "Job" + n);
            board->JobTexts.push_back(Child(row, "JobText" + n)->AddComponent<Text>());
            board->JobMoneyTexts.push_back(Child(row, "JobMoneyText" + n)->AddComponent<Text>());
            GameObject* choose = Child(row, "SelectButton" + n);
            choose->AddComponent<Button>()->Bind(board, JobsDataManager::kSelectOperations[i]);
            board->SelectButtons.push_back(choose);
            board->CompletedButtons.push_back(Child(row, "CompletedButton" + n, false));
        }
        quests->PhoneScreen = phone;
        quests->CallScreen = call;
        quests->DialogueScreen = Child(phone, "DialogueScreen", false);
        quests->JobScreen = screen;
    }

    void BuildDialogue() {
        handOver = Spawn("HandOver")->AddComponent<HandOver>();
        GameObject* box = Hidden("CharacterDialogBox");
        quests->CharacterDialogBox = box;
        quests->CharacterDialogText = Child(box, "CharacterDialogText")->AddComponent<Text>();
        GameObject* more = Child(box, "CharacterDialogBoxContinueButton", false);
        auto* button = more->AddComponent<Button>();
        button->Bind(quests, "ContinueCharacterDialogs");
        HandOver* after = handOver;
        button->AddListener([after] { after->AfterContinue(); });
        quests->CharacterDialogBoxContinueButton = more;
        for (auto* rig : {&quests->TruckDriverDialogSystem, &quests->BigTruckDriverDialogSystem,
                          &quests->HelicopterPilotDialogSystem})
            *rig = Hidden("DialogRig");
    }

    static GameObject* Hidden(std::string name) {
        GameObject* go = Spawn(std::move(name));
        go->SetActive(false);
        return go;
    }
    static GameObject* Child(GameObject* parent, std::string name, bool shown = true) {
        GameObject* go = Spawn(std::move(name));
        go->transform()->SetParent(parent->transform());
        go->SetActive(shown);
        return go;
    }

    // Frames with the built-in player looking after each, as the game runs it.
    bool PlayUntil(const std::function<bool()>& done, double seconds) {
        const double until = engine().time().time + seconds;
        while (engine().time().time < until) {
            engine().Step();
            autoplay.Tick(engine());
            if (done()) return true;
        }
        return false;
    }
    std::vector<std::string> Said() const { return TraceLines("autoplay"); }
    // The index of the first line said from `from` on that holds `text`, or -1.
    int SaidAt(std::string_view text, int from = 0) const {
        const auto lines = Said();
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
            if (lines[static_cast<size_t>(i)].find(text) != std::string::npos) return i;
        return -1;
    }

    HandOver* handOver = nullptr;
    app::LevelAutoplay autoplay;
};

// A story far longer than the quest's limit of play: three 25 s shots against a
// limit of 40 s, each shot well inside the 30 s a story step may take.
TEST_F(StoryDrivingTest, AnswersChoosesTheFirstOpenJobWatchesAndWalksTheDriverToTheVehicle) {
    keys::JobCompleted(1).Set(1);  // the first job of the tier is done
    LoadPhoneQuest(25);
    autoplay.questLimit = 40;
    autoplay.storyStepLimit = 30;
    ASSERT_TRUE(PlayUntil([this] { return game->ActivePlayer.get() == game->TruckPlayer.get(); }, 200))
        << (Said().empty() ? "nothing said" : Said().back());
    EXPECT_EQ(keys::CurrentJob.Get(), 2);
    EXPECT_EQ(keys::JobPrizeMoney.Get(), 101);
    EXPECT_TRUE(quests->PickUpPoint->activeSelf());
    EXPECT_EQ(quests->CurrentDialog, 2) << "both lines were read and continued";
    EXPECT_EQ(autoplay.stuckQuests(), 0);
    int at = 0;
    for (const char* step : {"quest 0 phone", "pressed Canvas/PhoneScreen/CallScreen/AnswerButton",
                             "quest 0 jobs board", "pressed Canvas/PhoneScreen/JobScreen/Job1/SelectButton1",
                             "chose job 2 \"Job1\" of tier 0 for 101 coins", "camera shot 1", "camera shot 2",
                             "camera shot 3", "character dialogue", "CharacterDialogBoxContinueButton",
                             "CharacterDialogBoxContinueButton", "to the vehicle entry"}) {
        at = SaidAt(step, at);
        ASSERT_GE(at, 0) << "not said in order: " << step;
        ++at;
    }
    EXPECT_LT(SaidAt("stuck"), 0);
}

// A control is pressed once it has been read: the call a second after it rings,
// a line of dialogue two seconds after its continue button comes up.
TEST_F(StoryDrivingTest, TheCallIsReadASecondAndADialogueLineTwoBeforeThePress) {
    LoadPhoneQuest(2);
    ASSERT_TRUE(PlayUntil([this] { return quests->PhoneScreen->activeInHierarchy(); }, 10));
    double since = engine().time().unscaledTime;
    ASSERT_TRUE(PlayUntil([this] { return !quests->CallScreen->activeSelf(); }, 5));
    EXPECT_NEAR(engine().time().unscaledTime - since, 1.0, 0.05);

    ASSERT_TRUE(PlayUntil([this] { return quests->CharacterDialogBoxContinueButton->activeInHierarchy(); }, 30));
    since = engine().time().unscaledTime;
    ASSERT_TRUE(PlayUntil([this] { return quests->CurrentDialog == 1; }, 5));
    EXPECT_NEAR(engine().time().unscaledTime - since, 2.0, 0.05);
}

// A shot that never ends (its next step lost) is stuck once its step has been up
// for the limit; the quest's own limit, which counts play only, has not run out.
TEST_F(StoryDrivingTest, AStoryStepThatNeverEndsIsStuckAtItsLimit) {
    LoadPhoneQuest(1000);
    autoplay.storyStepLimit = 30;
    ASSERT_TRUE(PlayUntil([this] { return quests->IsInvoking("MoveToSecondCamera"); }, 20));
    const double shotStarted = engine().time().time;
    EXPECT_FALSE(PlayUntil([this] { return autoplay.stuckQuests() > 0; }, 29.9));
    ASSERT_TRUE(PlayUntil([this] { return autoplay.stuckQuests() > 0; }, 0.5));
    EXPECT_NEAR(engine().time().time - shotStarted, 30.0, 0.1);
    EXPECT_GE(SaidAt("quest 0 stuck at camera shot 1"), 0);
}

}  // namespace
}  // namespace fh::test
