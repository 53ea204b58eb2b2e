// The level's story content on the flat test world: the story table's faults
// refuse the level, each quest gets its shots from the table, and the intro's
// hand-over plays a phone quest and a walk quest from their shots to play.
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FlatTestWorld.h"
#include "OpeningTour.h"
#include "content/data/DataTables.h"
#include "content/level/DialoguePaths.h"
#include "content/level/IntroHandOver.h"
#include "content/level/LevelScene.h"
#include "level/LevelFixture.h"
#include "navigation/InFrame.h"
#include "platform/animation/VirtualCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"
#include "story/CharacterDialogSystem.h"
#include "story/DialogueManager.h"

namespace fh::test {
namespace {

using Json = nlohmann::json;

// The lookup is dereferenced unchecked, so the name must be that of an existing table.
std::string BuiltIn(const char* table) { return std::string(*content::data::Table(table)); }

// Loads a chosen quest on the flat world and gives the tests handles on its managers, fakes and
// hand-over stage. Tests run story calls through InFrameDo, move time on with Step or Advance, and
// then read what is shown.
class StoryContentTest : public HeadlessFixture {
protected:
    // Scene 4 on the flat world playing `level`; `beforeStart` runs once it is
    // built, before its first frame (the quest launches in its third).
    void Load(int level, std::optional<std::string> story = {}, std::function<void()> beforeStart = {}) {
        LevelSelection::set_currentlevel(level);
        // The story is captured by value, so the callback owns its copy and does not depend on
        // Load's argument when the scene is built.
        engine().RegisterScene(4, "Level", [this, story](Scene& s) {
            BuildFlatGround();
            build_ = content::level::BuildLevelScene(s, world_, BuiltIn("quests.json"), "quests.json", story);
            if (!build_.ok()) return;
            route = build_.parts.routeLine->AddComponent<FakeRoute>();
            build_.parts.game->MapTarget = route;
            map = build_.parts.mapScreen->AddComponent<FakeMap>();
            build_.parts.game->MapInterface = map;
        });
        engine().LoadSceneNow(4);
        // Both instances are null when the build was refused, which is what the fault tests look
        // for. The driver is therefore created only when there is a game, and InFrameDo needs a
        // Load that succeeded.
        game = GameManager::Instance();
        quests = QuestManager::Instance();
        if (game) driver = GameObject::Create("TestDriver")->AddComponent<InFrame>();
        // Skipped after a refused build, so a callback may use Job() without checking that the
        // quests exist.
        if (beforeStart && build_.ok()) beforeStart();
    }

    // The action is handed to a component and runs during the next Step, so story code is called
    // from inside a frame, as it is in play, and not between frames.
    void InFrameDo(std::function<void()> action) {
        driver->action = std::move(action);
        Step();
    }
    // There is no range check: q must be a valid index into Jobs.
    JobStats* Job(int q) const { return quests->Jobs[static_cast<std::size_t>(q)].get(); }
    // An unset reference counts as hidden.
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    static bool Near(Vector3 a, Vector3 b) { return (a - b).magnitude() < 0.05f; }
    content::level::IntroHandOver* HandOver() const {
        GameObject* go = UI::Find("IntroHandOver");
        return go ? go->GetComponent<content::level::IntroHandOver>() : nullptr;
    }
    // The length of the whole start cutscene: three shots of 5 seconds give 15. Tests advance by
    // this plus a margin to land just after the last shot.
    double ShotsLength(int q) const {
        double total = 0;
        for (float t : Job(q)->CutsceneTimes) total += t;
        return total;
    }
    // Collects the texts of error lines alone. Comparing the result with an empty vector makes a
    // failing test print the offending lines, which a plain emptiness check would not.
    std::vector<std::string> ErrorLines() {
        std::vector<std::string> out;
        for (auto& r : engine().log().Captured())
            if (r.level == LogLevel::Error) out.push_back(r.text);
        return out;
    }

    content::level::LevelWorld world_ = FlatTestWorld();
    content::level::LevelBuild build_;
    GameManager* game = nullptr;
    QuestManager* quests = nullptr;
    FakeRoute* route = nullptr;
    FakeMap* map = nullptr;
    InFrame* driver = nullptr;
};

TEST_F(StoryContentTest, EveryQuestHasItsThreeShotsSubtitlesAndOpeningFromTheTable) {
    Load(0);
    ASSERT_TRUE(build_.ok()) << build_.errors.front();
    // The table is parsed here independently of the level builder, so the expected values do not
    // pass through the code under test.
    const Json story = Json::parse(BuiltIn("story.json"))["quests"];
    ASSERT_EQ(story.size(), quests->Jobs.size());
    bool answerable = false;
    // One button with a binding anywhere under the call screen, hidden ones included, makes a call
    // answerable. The expected opening below depends on it.
    for (Button* b : quests->CallScreen->GetComponentsInChildren<Button>(true)) answerable |= b->bindingCount() > 0;
    for (std::size_t q = 0; q < story.size(); ++q) {
        SCOPED_TRACE("quest " + std::to_string(q));
        JobStats* job = Job(static_cast<int>(q));
        ASSERT_EQ(job->CutscenePoints.size(), 3u);
        for (auto& shot : job->CutscenePoints) {
            ASSERT_NE(shot->GetComponent<VirtualCamera>(), nullptr);
            EXPECT_FALSE(shot->activeSelf());
        }
        EXPECT_EQ(job->CutsceneTimes, story[q]["shotTimes"].get<std::vector<float>>());
        EXPECT_EQ(job->CameraTraversalTime, story[q]["traversalTimes"].get<std::vector<float>>());
        EXPECT_EQ(job->CutsceneSubtitle, story[q]["subtitles"].get<std::vector<std::string>>());
        ASSERT_EQ(job->CutsceneObjects.size(), 1u);
        const std::string opening = story[q]["opening"];
        // The table only asks for an opening; the level must also be able to play it. A phone
        // quest expects 1 if the call can be answered, a walk quest expects 2 if it has a start
        // cutscene volume, and everything else falls back to 0. So "walk" without a volume expects
        // 0, not 2.
        int expected = opening == "phone" && answerable ? 1 : opening == "walk" && job->StartCutsceneVolume ? 2 : 0;
        EXPECT_EQ(job->QuestOpening, expected) << opening;
        // Every third quest is checked, starting from 0: 0, 3, 6 and so on.
        if (q % 3 == 0) EXPECT_EQ(opening, "phone") << "the first quest of each tier opens with a call";
    }
    EXPECT_EQ(story[1]["opening"], "walk");
    for (auto* rig : {&quests->TruckDriverDialogSystem, &quests->BigTruckDriverDialogSystem,
                      &quests->HelicopterPilotDialogSystem})
        EXPECT_NE((*rig)->GetComponent<CharacterDialogSystem>(), nullptr);
}

// A fault of the story table each: one error line naming the quest and the
// field, and the level does not start.
struct StoryCase {
    // The change is applied to a freshly parsed copy of the built-in table, so cases do not affect
    // one another. The error must match to the letter, which means rewording a message or renaming
    // a quest breaks the case.
    const char* what;
    std::function<void(Json&)> change;
    const char* error;
};

class StoryTableFaultTest : public StoryContentTest, public ::testing::WithParamInterface<StoryCase> {};

// Breaks the table, loads quest 0 with it and expects a single error, no quest manager and an
// error object on the screen. Quest 0 is loaded even when the fault is in another quest: the whole
// table is checked, not just the entry about to be played.
TEST_P(StoryTableFaultTest, GivesOneErrorNamingQuestAndFieldAndRefusesTheLevel) {
    Json story = Json::parse(BuiltIn("story.json"));
    GetParam().change(story);
    Load(0, story.dump());
    ASSERT_EQ(build_.errors.size(), 1u) << ::testing::PrintToString(build_.errors);
    EXPECT_EQ(build_.errors[0], GetParam().error);
    EXPECT_EQ(QuestManager::Instance(), nullptr) << "nothing of the level woke";
    ASSERT_NE(UI::Find("ContentErrors/Error0"), nullptr);
}

// Returns a reference into the table, so assigning to or erasing from the result edits the table
// itself.
Json& Quest(Json& t, int q) { return t["quests"][static_cast<std::size_t>(q)]; }

// Two cases sit right on a limit. A shot time of 0 is refused, so the bound is exclusive. A
// traversal time of 5.0 for a shot that lasts 5.0 is refused too, so a subtitle has to come before
// its shot ends, not at the same moment.
INSTANTIATE_TEST_SUITE_P(
    Faults, StoryTableFaultTest,
    ::testing::Values(
        StoryCase{"one entry short", [](Json& t) { t["quests"].erase(t["quests"].size() - 1); },
                  "story.json: quests: 19 entries, and the quest table has 20 quests: one entry per quest, in the "
                  "same order"},
        StoryCase{"unknown opening", [](Json& t) { Quest(t, 2)["opening"] = "boat"; },
                  "story.json: quest 2 \"Pigs from the mill\": opening: \"boat\" is not one of panel, phone, walk"},
        StoryCase{"two shots", [](Json& t) { Quest(t, 4)["shotTimes"] = {5, 5}; },
                  "story.json: quest 4 \"Chickens to the pet shop\": shotTimes: 2 entries; the quest has 3 shots"},
        StoryCase{"two traversals", [](Json& t) { Quest(t, 5)["traversalTimes"] = {1, 1}; },
                  "story.json: quest 5 \"A horse for the fair\": traversalTimes: 2 entries; the quest has 3 shots"},
        StoryCase{"a shot of no time", [](Json& t) { Quest(t, 3)["shotTimes"][1] = 0; },
                  "story.json: quest 3 \"Goats for the orchard\": shotTimes[1]: 0 is not a number of seconds above 0"},
        StoryCase{"subtitle after its shot", [](Json& t) { Quest(t, 7)["traversalTimes"][2] = 5.0; },
                  "story.json: quest 7 \"Sheep to the market\": traversalTimes[2]: its subtitle would come after its "
                  "shot has ended (shotTimes[2] is 5.0)"},
        StoryCase{"two subtitles", [](Json& t) { Quest(t, 8)["subtitles"].erase(2); },
                  "story.json: quest 8 \"Cattle to the depot\": subtitles: 2 entries; 3 are needed"},
        StoryCase{"walk without its conversation", [](Json& t) { Quest(t, 1).erase("conversation"); },
                  "story.json: quest 1 \"Sheep off the south field\": conversation: is missing: a walk opening "
                  "starts one"},
        StoryCase{"conversation short of the exchange",
                  [](Json& t) { Quest(t, 1)["conversation"]["sentences"].erase(4); },
                  "story.json: quest 1 \"Sheep off the south field\": sentences: 4 entries; 5 are needed"},
        StoryCase{"walk to a work shop the quest lacks",
                  [](Json& t) {
                      Quest(t, 8)["opening"] = "walk";
                      // Borrows a valid conversation from quest 1. Without it the quest would lack
                      // a conversation as well, and the missing delivery marker would not be the
                      // one fault under test.
                      Quest(t, 8)["conversation"] = Quest(t, 1)["conversation"];
                  },
                  "story.json: quest 8 \"Cattle to the depot\": opening: walk: the conversation sends quests 6 to 9 "
                  "to the work shop first, and this quest has no markers.delivery"},
        StoryCase{"misspelt field", [](Json& t) { Quest(t, 0)["subtitle"] = {"a", "b", "c"}; },
                  "story.json: quest 0 \"Calves home from the north field\": subtitle: is not a field of a story "
                  "entry"},
        StoryCase{"not JSON", [](Json& t) { t = "quests"; }, "story.json: the table is not a JSON object"}),
    [](const ::testing::TestParamInfo<StoryCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "two shots"
        // becomes "two_shots". Descriptions must stay distinct after the replacement, as duplicate
        // names are rejected.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Quest 0 by phone: from the chosen job through the shots, the character's
// dialogue on its rig, the driver on foot and into the vehicle entry volume.
TEST_F(StoryContentTest, PhoneQuestTalksOnItsRigThenHandsTheDriverToThePlayer) {
    // The opening is forced after the build, so this test does not depend on what the table and
    // the call screen would have given quest 0.
    Load(0, {}, [this] { Job(0)->QuestOpening = JobStats::kOpensWithPhoneCall; });
    ASSERT_TRUE(build_.ok());
    for (int frame = 0; !OpeningTourOver() && frame < kOpeningTourFrames; ++frame) Step();  // quest 0's tour
    Step(3);
    ASSERT_TRUE(Shown(quests->PhoneScreen));
    // Steps through the phone part by direct calls in the order of play: the jobs board, the
    // dialogue, then its continue, which leads to the shots.
    InFrameDo([this] {
        quests->ShowJobScreen();
        quests->ShowDialogueScreen();
        quests->ContinueDialogScreen();
    });
    Step();
    // The extra 0.1 seconds carries the clock past the end of the last shot, where the rig takes
    // over.
    Advance(ShotsLength(0) + 0.1);
    JobStats* job = Job(0);
    GameObject* rig = quests->TruckDriverDialogSystem.get();
    auto* characters = rig->GetComponent<CharacterDialogSystem>();
    ASSERT_TRUE(Shown(rig)) << "the shots' end opens the driver's rig";
    EXPECT_TRUE(Near(rig->transform()->position(), job->CharacterStartingPlace->transform()->position()));
    EXPECT_EQ(VirtualCamera::Live(), characters->PrimaryCamera->GetComponent<VirtualCamera>());
    EXPECT_TRUE(Shown(quests->CharacterDialogBox));
    EXPECT_EQ(quests->CharacterDialogText->text(), job->DialogStrings[0]);
    EXPECT_EQ(characters->PrimaryAnimator->currentState(), "Talk");
    EXPECT_FALSE(Shown(game->TruckDriverPlayer)) << "the rig's figure stands in for the driver while they talk";
    EXPECT_FALSE(Shown(quests->CutsceneSubtitleBox)) << "the last subtitle goes with the last shot";

    // The press must fail here, as the button is not up yet. The wait of 2.05 seconds that follows
    // goes just beyond the 2 seconds it takes to appear.
    EXPECT_FALSE(UI::Press(content::level::kCharacterDialogContinuePath)) << "up 2 s after the line";
    Advance(2.05);
    EXPECT_EQ(characters->PrimaryAnimator->currentState(), "Idle") << "the gesture is over";
    ASSERT_TRUE(UI::Press(content::level::kCharacterDialogContinuePath));
    Step();
    EXPECT_EQ(VirtualCamera::Live(), characters->SecondaryCamera->GetComponent<VirtualCamera>());
    EXPECT_FALSE(Shown(quests->CharacterDialogBox));
    // The camera has cut to the second character with the box closed; the second line is expected
    // once this wait has passed.
    Advance(5.05);
    ASSERT_EQ(quests->CharacterDialogText->text(), job->DialogStrings[1]);
    // With two lines in all, the Continue pressed next is the last one and ends the dialogue
    // instead of bringing up another line.
    ASSERT_EQ(job->NumberOfDialogs, 2);
    ASSERT_TRUE(UI::Press(content::level::kCharacterDialogContinuePath));
    Step();

    for (auto* hidden : {&quests->CharacterDialogBox, &quests->TruckDriverDialogSystem, &quests->CutSceneCamera})
        EXPECT_FALSE(Shown(*hidden)) << (*hidden)->name();
    EXPECT_FALSE(quests->CharacterDialogBoxContinueButton->activeSelf()) << "the next dialogue brings it up again";
    EXPECT_EQ(game->ActivePlayer.get(), game->TruckDriverPlayer.get());
    EXPECT_TRUE(Shown(game->TruckDriverPlayer));
    EXPECT_TRUE(Shown(game->TruckDriverPlayerControls));
    EXPECT_TRUE(Shown(game->TruckDriverCamera));
    GameObject* entry = quests->VehicleEntryPoint.get();
    EXPECT_TRUE(Shown(entry));
    EXPECT_TRUE(Near(entry->transform()->position(), job->VehicleEntryPointPosition->transform()->position()));
    // The route must lead to the entry volume, and the map must follow the driver on foot, with
    // that driver's own camera, until the vehicle is entered.
    EXPECT_EQ(route->endTransform(), entry);
    EXPECT_EQ(map->player.get(), game->TruckDriverPlayer.get());
    EXPECT_EQ(map->camera, game->TruckDriverCamera->GetComponentInChildren<Camera>(true));
    EXPECT_EQ(HandOver()->stage(), content::level::IntroHandOver::Stage::WalkingToVehicle);

    // Puts the driver straight into the volume. The physics steps report the contact, and the
    // frame after them lets the hand-over act on it.
    game->TruckDriverPlayer->transform()->set_position(entry->transform()->position());
    StepPhysics(2);
    Step();
    for (auto* hidden : {&game->TruckDriverPlayer, &game->TruckDriverPlayerControls, &game->TruckDriverCamera,
                         &game->FarmOwnerPlayer})
        EXPECT_FALSE(Shown(*hidden)) << (*hidden)->name();
    EXPECT_TRUE(Shown(game->AllControls));
    EXPECT_TRUE(Shown(game->PlayerHUD));
    // Back at Idle, the hand-over has finished and is no longer waiting for the driver to reach
    // the vehicle.
    EXPECT_EQ(HandOver()->stage(), content::level::IntroHandOver::Stage::Idle);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

// Quest 1 by the farm owner's walk: the shots' end starts the conversation in
// the dialogue box, and its exchange hands the quest over 19 s later.
TEST_F(StoryContentTest, WalkQuestTalksInTheDialogueBoxAndItsExchangeHandsOver) {
    // Both fields are set because this opening needs a volume to go with it. An empty object is
    // enough, since the test ends the cutscene itself further down.
    Load(1, {}, [this] {
        Job(1)->QuestOpening = JobStats::kOpensAtStartCutsceneVolume;
        Job(1)->StartCutsceneVolume = GameObject::Create("StartCutsceneVolume");
    });
    ASSERT_TRUE(build_.ok());
    Step(3);
    ASSERT_EQ(game->ActivePlayer.get(), game->FarmOwnerPlayer.get());
    // As the start-cutscene volume does when its cutscene is over.
    InFrameDo([this] {
        // The cutscene cameras are switched on first, to match the state in which a cutscene ends;
        // the test later checks that the hand-over has hidden CutSceneCamera again.
        Place::Show(quests->CutSceneCamera, true);
        Place::Show(quests->CutSceneCameraDailog, true);
        quests->MainCutScenclose();
    });
    // The first sentence has 50 characters, so at one letter a frame the extra second must hold at
    // least 50 frames for the full text to be there.
    Advance(ShotsLength(1) + 1.0);  // the first sentence typed out a letter a frame
    auto* box = DialogueManager::ins();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Shown(box->Daillogscreen));
    EXPECT_TRUE(Shown(UI::Find("Canvas/Daillogscreen/DialogueBox")));
    EXPECT_EQ(box->nameText->text(), "Ada and Sam");
    EXPECT_EQ(box->dialogueText->text(), "Ada: There you are! Rain is coming over the hills.");
    EXPECT_TRUE(Shown(quests->TruckDriverDialogSystem));
    EXPECT_TRUE(box->isvoiceovers[0]->isPlaying());
    EXPECT_GT(box->isvoiceovers[0]->clip()->sampleCount(), 0) << "a voice made of samples, not silence";

    ASSERT_TRUE(UI::Press(content::level::kDialogueNextPath)) << "the box's Next moves on a sentence";
    Step();
    // Just one frame has passed since Next, so the new sentence is still being typed and only its
    // first letter can be compared.
    EXPECT_EQ(box->dialogueText->text().substr(0, 1), "S");
    EXPECT_FALSE(Shown(quests->PickUpPoint));
    // The exchange lasts 19 seconds from the end of the shots. One second went by before the
    // checks above, and 18.3 more makes 19.3, just past the hand-over. The pick-up point was
    // checked as hidden before this wait, so it must have appeared during it.
    Advance(18.3);
    EXPECT_TRUE(Shown(quests->PickUpPoint));
    EXPECT_EQ(game->ActivePlayer.get(), game->TruckPlayer.get());
    for (auto* hidden : {&box->Daillogscreen, &quests->CutSceneCamera, &quests->TruckDriverDialogSystem,
                         &game->FarmOwnerPlayer})
        EXPECT_FALSE(Shown(*hidden)) << (*hidden)->name();
    EXPECT_TRUE(Shown(game->AllControls));
    EXPECT_TRUE(Shown(game->PlayerHUD));
    EXPECT_EQ(HandOver()->stage(), content::level::IntroHandOver::Stage::Idle);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace fh::test
