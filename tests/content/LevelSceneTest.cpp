#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FlatTestWorld.h"
#include "OpeningTour.h"
#include "PanelOpenings.h"
#include "content/SceneRefusal.h"
#include "content/data/DataTables.h"
#include "content/level/LevelScene.h"
#include "content/level/WalkStepEvents.h"
#include "content/menu/MenuScene.h"
#include "content/menu/ShopTable.h"
#include "menu/VisualsManager.h"
#include "platform/graphics/Renderer.h"
#include "level/EngineHum.h"
#include "level/LevelFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "music/NowPlaying.h"
#include "navigation/InFrame.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/HelicopterController.h"
#include "platform/physics/VehicleController.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiLayout.h"
#include "startup/StoredKeys.h"
#include "world/FootStepsSounds.h"
#include "world/HeliPropeller.h"
#include "world/HeliSounds.h"

namespace fh::test {
namespace {

using content::level::LevelBuild;
using content::level::LevelSceneParts;
using content::level::LevelWorld;
using Json = nlohmann::json;

std::string BuiltInTable() { return std::string(*content::data::Table("quests.json")); }

// An unknown anchor is recorded as a failure with its name, and the test goes on.
Vector3 AnchorAt(const LevelWorld& world, const char* name) {
    content::level::Anchor a;
    EXPECT_TRUE(world.Find(name, a)) << name;
    return a.position;
}

// Full 3D distance, height included, and strictly below the limit. The default suits objects
// placed exactly on an anchor; vehicles that have already been moved by physics need a wider one.
bool Near(Vector3 a, Vector3 b, float within = 0.05f) { return (a - b).magnitude() < within; }

// Scene 4 built on the flat test world, with stand-ins where the route line and
// the map screen will go.
class LevelSceneTest : public HeadlessFixture {
protected:
    // An absent table means the built-in one, while a given string replaces it even when it is not
    // valid JSON. The builder copies the table because the engine keeps the function beyond this
    // call's arguments; the world is moved into a member for the same reason.
    void Load(int level, std::optional<std::string> table = {}, LevelWorld world = FlatTestWorld()) {
        world_ = std::move(world);
        LevelSelection::set_currentlevel(level);
        engine().RegisterScene(4, "Level", [this, table](Scene& s) {
            BuildFlatGround();
            // Every quest from the level-start panel: these tests play from the vehicle on.
            build_ = content::level::BuildLevelScene(s, world_, table ? *table : BuiltInTable(), "quests.json",
                                                     panelStory_);
            if (build_.ok()) JoinStandIns(build_.parts);
        });
        engine().LoadSceneNow(4);
        // Both are null after a refused build. Only tests whose build succeeded may go on to use
        // them or the helpers that read them.
        game = GameManager::Instance();
        quests = QuestManager::Instance();
        WatchTour();
    }

    // These tests play on from the end of the opening tour.
    void WatchTour() {
        for (int frame = 0; !OpeningTourOver() && frame < kOpeningTourFrames; ++frame) Step();
    }

    // Adds the fake route and map to the slots the level built and points the game manager at
    // them. It runs inside the scene builder, both from Load and as the hook given to
    // RegisterLevelScene, so the pointers are set before a test steps on.
    void JoinStandIns(const LevelSceneParts& parts) {
        route = parts.routeLine->AddComponent<FakeRoute>();
        parts.game->MapTarget = route;
        map = parts.mapScreen->AddComponent<FakeMap>();
        parts.game->MapInterface = map;
    }

    // Collects from everything captured so far, so an error from the scene build still shows at
    // the end of a test.
    std::vector<std::string> ErrorLines() {
        std::vector<std::string> out;
        for (auto& r : engine().log().Captured())
            if (r.level == LogLevel::Error) out.push_back(r.text);
        return out;
    }

    // Compares whole lines, so animalpickupcomplete1 is not mistaken for animalpickupcomplete10 or
    // 11.
    bool Sent(std::string_view name) const {
        auto lines = TraceLines("analytics");
        return std::find(lines.begin(), lines.end(), name) != lines.end();
    }

    // Tests the condition before each physics step and once more after the last, so a condition
    // that already holds costs no step and one met by the final step still counts. Running out of
    // steps gives false, and callers wrap it in an ASSERT.
    bool StepUntil(const std::function<bool()>& done, int maxSteps) {
        for (int i = 0; i < maxSteps; ++i) {
            if (done()) return true;
            StepPhysics(1);
        }
        return done();
    }

    // Looked up on each call, because the active player changes from quest to quest.
    GameObject* Vehicle() const { return game->ActivePlayer.get(); }
    // Only moves the vehicle. The target notices it in a later physics step, so the caller has to
    // step on afterwards.
    void DriveInto(GameObject* point) { Vehicle()->transform()->set_position(point->transform()->position()); }

    // The control that moves on from the completion panel, once it can be pressed.
    std::string ContinuePath() const {
        // Quests 0 to 8 use the first button and quests from 9 on the second, so the path has to
        // be built anew for the quest in progress.
        return quests->CurrentQuest <= 8 ? "Canvas/completepannel/counted/continuebutton"
                                         : "Canvas/completepannel/counted/homee0/NextButton";
    }
    // A missing object, a missing Button and a button that does not accept presses yet all give
    // false, so this can be polled while the completion panel is still counting.
    bool CanContinue() const {
        GameObject* go = UI::Find(ContinuePath());
        Button* b = go ? go->GetComponent<Button>() : nullptr;
        return b && b->IsInteractable();
    }

    // The world and the panel story are members so that they are still there when the engine runs
    // the registered builder.
    LevelWorld world_;
    std::string panelStory_ = PanelOpeningsStory();
    LevelBuild build_;
    GameManager* game = nullptr;
    QuestManager* quests = nullptr;
    FakeRoute* route = nullptr;
    FakeMap* map = nullptr;
};

TEST_F(LevelSceneTest, BuildsOnTheFlatWorldWithEveryPartInPlaceAndNoErrorLine) {
    Load(0);
    Step(3);
    ASSERT_TRUE(build_.ok()) << build_.errors.front();
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(quests, nullptr);
    EXPECT_FALSE(content::LastRefusedScene().has_value());

    // The quest list the level promises: every quest character, the helicopter
    // quests 9 and 12, the work-shop-first quest 17, quests that go back to the farm.
    ASSERT_GE(quests->Jobs.size(), 18u);
    // A set, so each character counts once however many quests it has; the comparison then demands
    // exactly 0, 1 and 2.
    std::set<int> characters;
    for (auto& job : quests->Jobs) characters.insert(job->QuestCharacter);
    EXPECT_EQ(characters, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(quests->Jobs[9]->QuestCharacter, 2);
    EXPECT_EQ(quests->Jobs[12]->QuestCharacter, 2);
    EXPECT_NE(quests->Jobs[17]->IntermediateDropOffPosition, nullptr);
    EXPECT_EQ(quests->Jobs[17]->QuestType, 0) << "a second work shop after the pick-up would never end";
    for (std::size_t q = 0; q < quests->Jobs.size(); ++q) {
        JobStats* job = quests->Jobs[q].get();
        SCOPED_TRACE("quest " + std::to_string(q));
        EXPECT_NE(job->PickUpPosition, nullptr);
        EXPECT_NE(job->DropOffPosition, nullptr);
        if (job->QuestType == 1) {
            EXPECT_NE(job->IntermediateDropOffPosition, nullptr);
        }
        // The vehicle leaves the pick-up point when it is done, and parks outside the drop-off point.
        EXPECT_GT((job->PickUpResumePoint->transform()->position() - job->PickUpPosition->transform()->position())
                      .magnitude(),
                  6.5f);
        EXPECT_NE(job->ArrowActvice, nullptr);
        // A negative animal type becomes a huge number in the cast, so this one comparison catches
        // both ends of the range.
        EXPECT_LT(static_cast<std::size_t>(job->AnimalType), quests->AnimalDecoys.size());
    }
    EXPECT_TRUE(Near(quests->Jobs[0]->PickUpPosition->transform()->position(), AnchorAt(world_, "farm_field_north")));

    // Playable objects with their decoys, cameras and control sets.
    for (GameObject* go : {game->FarmOwnerPlayer.get(), game->TruckDriverPlayer.get(), game->BigTruckDriverPlayer.get(),
                           game->HelicopterPilotPlayer.get()})
        EXPECT_NE(go->GetComponent<CharacterMover>(), nullptr) << go->name();
    // The order of the list is part of the check: each truck must be strictly heavier than the one
    // before it, and starting from 0 asks for a positive mass of the first.
    float lastMass = 0;
    for (GameObject* go : {game->TruckPlayerjeep.get(), game->TruckPlayerpickup.get(), game->TruckPlayer.get(),
                           game->TruckPlayerhighway.get(), game->BigTruckPlayer.get()}) {
        ASSERT_NE(go->GetComponent<VehicleController>(), nullptr) << go->name();
        EXPECT_EQ(go->tag(), "Player");
        float mass = go->GetComponent<Rigidbody>()->mass();
        EXPECT_GT(mass, lastMass) << go->name() << " is heavier than the one before";
        lastMass = mass;
    }
    EXPECT_NE(game->HelicopterPlayer->GetComponent<HelicopterController>(), nullptr);
    EXPECT_EQ(game->HelicopterCage->transform()->parent(), game->HelicopterPlayer->transform());
    EXPECT_NE(game->TruckCamera->GetComponentInChildren<Camera>(true), nullptr);
    EXPECT_NE(game->HelicopterCamera->GetComponent<Camera>(), nullptr);
    EXPECT_EQ(game->Levelstart.size(), 11u);

    // The screens by the names their fields have, and the slots for the map components.
    for (const char* path : {"Canvas/Gmeplay/startpannel", "Canvas/PlayerHUD/RescueMeter/RescueMeterFill",
                             "Canvas/PlayerHUD/QuestInstructionBox/QuestInstructionText", "Canvas/pickuppannel",
                             "Canvas/pickuppanneltypershop", "Canvas/completepannel/counted/continuebutton",
                             "Canvas/PlayerHUD/NavigationMap/miniMap", "Canvas/bigMap", "MapScreen/mapPlane",
                             "MapScreen/miniMapView", "MapScreen/bigMapView", "RouteLine", "MapNavigation", "MapPointer",
                             "Canvas/PauseWindow/ResumeButton", "Canvas/AllControls/controls/TruckControls"})
        EXPECT_NE(UI::Find(path), nullptr) << path;
    EXPECT_TRUE(build_.parts.playerIcon);
    EXPECT_EQ(build_.parts.canvasesToDisable.size(), 2u);
}

// One fault of the quest table each: one error line naming the quest and the
// field, and the level does not start.
struct TableCase {
    // Also becomes the test's name, with spaces turned into underscores, so two cases must not
    // share it.
    const char* what;
    std::function<std::string(std::string)> change;  // of the built-in table's text
    // The complete line, compared character by character: file, quest number and title, field,
    // then the reason. A change of wording in the checks has to be made here too.
    const char* error;
};

// A change made on the table's JSON.
std::function<std::string(std::string)> Edit(std::function<void(Json&)> fn) {
    // Parses the text, lets fn change it and writes it back. The returned function holds its own
    // copy of fn, as it is called long after Edit has returned.
    return [fn](std::string text) {
        Json table = Json::parse(text);
        fn(table);
        return table.dump();
    };
}

// Reuses Load with the changed table; the parameter is one row of the cases below.
class QuestTableFaultTest : public LevelSceneTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(QuestTableFaultTest, GivesOneErrorNamingQuestAndFieldAndRefusesTheLevel) {
    Load(0, GetParam().change(BuiltInTable()));
    Step(3);
    // An ASSERT, because the next line reads entry 0 and must not run on an empty list.
    ASSERT_EQ(build_.errors.size(), 1u) << ::testing::PrintToString(build_.errors);
    EXPECT_EQ(build_.errors[0], GetParam().error);
    // Comparing the whole list shows that the line is neither doubled nor joined by others.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{GetParam().error}) << "written once to the log";
    EXPECT_EQ(QuestManager::Instance(), nullptr) << "nothing of the level woke";
    EXPECT_EQ(GameManager::Instance(), nullptr);
    // The same text must also stand on the screen that replaces the refused level.
    ASSERT_NE(UI::Find("ContentErrors/Error0"), nullptr);
    EXPECT_EQ(UI::Find("ContentErrors/Error0")->GetComponent<Text>()->text(), GetParam().error);
}

// Many cases go just past what is allowed: animal 6 with six kinds, numbered 0 to 5, or character
// 3 where 2 is the last. The last case cuts the text in half directly, since Edit writes its
// result back as valid JSON.
INSTANTIATE_TEST_SUITE_P(
    Faults, QuestTableFaultTest,
    ::testing::Values(
        TableCase{"missing marker", Edit([](Json& t) { t["quests"][3]["markers"].erase("dropOff"); }),
                  "quests.json: quest 3 \"Goats for the orchard\": markers.dropOff: is missing"},
        TableCase{"animal past the kinds", Edit([](Json& t) { t["quests"][5]["animal"] = 6; }),
                  "quests.json: quest 5 \"A horse for the fair\": animal: 6 is past animalKinds (6 entries)"},
        TableCase{"truck start past the list",
                  Edit([](Json& t) {
                      // Removing from the end until seven are left keeps entries 0 to 6 in their
                      // places, so index 7 is the first one missing and the error names the quest
                      // that starts there.
                      Json& starts = t["truckStarts"];
                      while (starts.size() > 7) starts.erase(starts.size() - 1);
                  }),
                  "quests.json: quest 7 \"Sheep to the market\": truckStarts[7]: is past the array (7 entries): the "
                  "quest's truck starts there"},
        TableCase{"prize not a number", Edit([](Json& t) { t["quests"][2]["prize"] = "lots"; }),
                  "quests.json: quest 2 \"Pigs from the mill\": prize: \"lots\" is not a whole number of coins (0 "
                  "or more)"},
        TableCase{"negative prize", Edit([](Json& t) { t["quests"][2]["prize"] = -1; }),
                  "quests.json: quest 2 \"Pigs from the mill\": prize: -1 is not a whole number of coins (0 or "
                  "more)"},
        TableCase{"unknown anchor", Edit([](Json& t) { t["quests"][12]["markers"]["pickUp"] = "city_nowhere"; }),
                  "quests.json: quest 12 \"Sheep by air to the park\": markers.pickUp: no anchor \"city_nowhere\" in "
                  "the world"},
        TableCase{"type that places nothing", Edit([](Json& t) { t["quests"][4]["type"] = 2; }),
                  "quests.json: quest 4 \"Chickens to the pet shop\": type: 2 places nothing after the pick-up, so "
                  "the quest could not be finished (0: drop-off; 1: work shop, then back to the farm)"},
        TableCase{"character without a vehicle", Edit([](Json& t) { t["quests"][1]["character"] = 3; }),
                  "quests.json: quest 1 \"Sheep off the south field\": character: 3 drives no vehicle, so the quest "
                  "could not be played (0 truck, 1 big truck, 2 helicopter)"},
        TableCase{"work shop twice", Edit([](Json& t) { t["quests"][17]["type"] = 1; }),
                  "quests.json: quest 17 \"Parts from the workshop, then the pigs\": type: 1 at a quest that starts "
                  "at the work shop: its second work shop would never end"},
        TableCase{"work shop without its marker", Edit([](Json& t) { t["quests"][6]["markers"].erase("delivery"); }),
                  "quests.json: quest 6 \"Sick calf to the vet\": markers.delivery: is missing: the quest goes to "
                  "the work shop"},
        TableCase{"misspelt field", Edit([](Json& t) { t["quests"][0]["prise"] = 5; }),
                  "quests.json: quest 0 \"Calves home from the north field\": prise: is not a field of a quest"},
        TableCase{"not JSON", [](std::string text) { return text.substr(0, text.size() / 2); },
                  "quests.json: not valid JSON"}),
    [](const ::testing::TestParamInfo<TableCase>& info) {
        // Characters other than letters and digits become underscores, so "missing marker" gives
        // missing_marker. The cast to unsigned char is needed because isalnum is undefined for
        // negative char values.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(LevelSceneTest, RegisteredSceneIsRefusedForTheRunWhenTheWorldLacksAPlace) {
    // The world builder fills the world it is handed with all anchors but one. The second, empty
    // entry is the hook for joining the map parts, which a refused level has no use for.
    content::level::RegisterLevelScene(engine(), {[](Engine&, LevelWorld& w) {
                                                      LevelWorld full = FlatTestWorld();
                                                      for (const std::string& name : full.Names()) {
                                                          content::level::Anchor a;
                                                          full.Find(name, a);
                                                          if (name != "city_harbour") w.Add(name, a);
                                                      }
                                                  },
                                                  {}});
    engine().LoadSceneNow(4);
    const auto& refused = content::LastRefusedScene();
    // Must hold before the lines below look inside the optional.
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->buildIndex, 4);
    // One missing anchor is used by two quests, as the end of one and the start of another, and
    // both are reported, in quest order.
    EXPECT_EQ(refused->errors,
              (std::vector<std::string>{
                  "quests.json: quest 13 \"Cows to the harbour\": markers.dropOff: no anchor \"city_harbour\" in the "
                  "world",
                  "quests.json: quest 18 \"Cows back from the harbour\": markers.pickUp: no anchor \"city_harbour\" "
                  "in the world"}));
    EXPECT_EQ(QuestManager::Instance(), nullptr);
}

TEST_F(LevelSceneTest, WithoutAWorldBuilderTheLevelIsRefused) {
    // An empty setup gives neither a world builder nor a hook; the load has to end in a refusal
    // with a single error.
    content::level::RegisterLevelScene(engine(), {});
    engine().LoadSceneNow(4);
    ASSERT_TRUE(content::LastRefusedScene().has_value());
    EXPECT_EQ(content::LastRefusedScene()->errors.size(), 1u);
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST_F(LevelSceneTest, QuestZeroPlaysThroughItsStagesAndPaysItsPrize) {
    Load(0);
    Step(3);
    ASSERT_TRUE(build_.ok());
    ASSERT_EQ(quests->CurrentQuest, 0);
    ASSERT_EQ(Vehicle(), game->TruckPlayer.get());
    EXPECT_TRUE(Near(Vehicle()->transform()->position(), game->Levelstart[0]->transform()->position()));
    GameObject* pickUp = quests->PickUpPoint.get();
    EXPECT_TRUE(pickUp->activeSelf());
    EXPECT_TRUE(Near(pickUp->transform()->position(), AnchorAt(world_, "farm_field_north")));
    // The fake route remembers its target, which shows that the quest start also set the route
    // line.
    EXPECT_EQ(route->endTransform(), pickUp);
    EXPECT_TRUE(quests->AnimalDecoys[0]->activeSelf()) << "the cow waits at the pick-up";
    // Two frames for the camera to follow the truck before its distance is measured.
    Step(2);
    EXPECT_LT((game->TruckCamera->transform()->position() - Vehicle()->transform()->position()).magnitude(), 15.0f)
        << "the chase camera is with the truck";

    // Pick-up: the meter fills, the cows walk into the truck past their counting volumes.
    DriveInto(pickUp);
    // The condition is the cows' object becoming active, so the wait ends when the loading scene
    // begins, and the checks below see the controls still hidden.
    ASSERT_TRUE(StepUntil([&] { return quests->Jobs[0]->animals->activeSelf(); }, 320));
    EXPECT_TRUE(quests->Jobs[0]->cameraanimals->activeSelf());
    EXPECT_FALSE(game->controls->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return quests->DropOffPoint->activeSelf(); }, 600));
    EXPECT_TRUE(Sent("animalpickupcomplete1"));
    EXPECT_FALSE(quests->Jobs[0]->animals->activeSelf());
    EXPECT_FALSE(pickUp->activeSelf());
    // Looser than the default distance, because physics has been moving the truck since it was put
    // at the resume point.
    EXPECT_TRUE(Near(Vehicle()->transform()->position(), quests->Jobs[0]->PickUpResumePoint->transform()->position(),
                     1.0f));
    EXPECT_TRUE(Near(quests->DropOffPoint->transform()->position(), AnchorAt(world_, "farm_pens")));
    EXPECT_TRUE(game->AnimalDecoys[0]->activeSelf()) << "the cow rides on the truck";

    // Drop-off: the cows walk out; the completion panel counts up to the prize.
    DriveInto(quests->DropOffPoint.get());
    ASSERT_TRUE(StepUntil([&] { return quests->completepannel->activeSelf(); }, 1200));
    EXPECT_TRUE(Sent("animaldropoffcomplete1"));
    EXPECT_EQ(keys::JobPrizeMoney.Get(), 500);
    // Read with the panel already up but before the button is pressed. The check after the press
    // finds 500 more, so the money is paid by the press and not when the panel opens.
    int coins = EconomyManager::Instance()->Coins;
    ASSERT_TRUE(StepUntil([&] { return CanContinue(); }, 200));
    ASSERT_TRUE(UI::Press(ContinuePath()));
    EXPECT_EQ(EconomyManager::Instance()->Coins, coins + 500);
    EXPECT_EQ(keys::lvl.Get(), 1);

    // The next quest starts by itself.
    ASSERT_TRUE(StepUntil([&] { return quests->CurrentQuest == 1 && quests->PickUpPoint->activeSelf(); }, 120));
    // Nothing was pressed after the continue button, so this placement comes from the quest
    // manager starting quest 1 itself.
    EXPECT_TRUE(Near(quests->PickUpPoint->transform()->position(), AnchorAt(world_, "farm_field_south")));
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

// Every quest of the list, one after the other and once round to quest 0 again,
// driven by putting the vehicle into whichever target is up: each one ends,
// pays its own prize, and no target is set off by anything but the player's
// vehicle (a vehicle left parked by an earlier quest stands clear of them).
TEST_F(LevelSceneTest, EveryQuestCanBeFinishedInTurnAndTheListStartsOver) {
    Load(0);
    Step(3);
    ASSERT_TRUE(build_.ok());
    struct Target {
        GameObject* go;
        // Points at the component's own flag, so the loop sees it change without asking for the
        // component again.
        const bool* once;
        // The target's own counter, still 0 as long as nothing has been standing in it.
        const int* steps;
    };
    auto* pick = quests->PickUpPoint->GetComponent<AnimalPickUpPoint>();
    auto* drop = quests->DropOffPoint->GetComponent<AnimalDropOffPoint>();
    auto* shop = quests->DeliveryPoint->GetComponent<DeliveryPoint>();
    // The order matters when more than one target is up: the loop takes the first that is active
    // and not yet done, and the work shop comes first.
    const std::vector<Target> targets = {{shop->gameObject(), &shop->Once, &shop->PickUpDelayCounter},
                                         {pick->gameObject(), &pick->Once, &pick->PickUpDelayCounter},
                                         {drop->gameObject(), &drop->Once, &drop->PickUpDelayCounter}};
    const int count = static_cast<int>(quests->Jobs.size());
    // The expected prizes come from the table itself and not from the built jobs, so a prize lost
    // or changed on the way into a job would be noticed.
    const Json table = Json::parse(BuiltInTable());
    Json prizes = Json::array();
    for (const Json& q : table["quests"]) prizes.push_back(q["prize"]);
    // One round more than there are quests: played runs from 0 to count, and the last value gives
    // count % count = 0, which is the first quest again.
    for (int played = 0; played <= count; ++played) {
        const int quest = played % count;
        SCOPED_TRACE("quest " + std::to_string(quest));
        // Waits for the start panel to close as well, because the quest number changes before the
        // player has the vehicle.
        ASSERT_TRUE(StepUntil([&] { return quests->CurrentQuest == quest && !quests->startpannel->activeSelf(); }, 200));
        // Taken anew for each quest, so the check after it measures this quest's payment alone.
        int coins = EconomyManager::Instance()->Coins;
        bool done = false;
        std::vector<std::string> visited;
        // The limit turns a quest that cannot end into a failure that lists the targets visited so
        // far.
        for (int step = 0; step < 4000 && !done; ++step) {
            // Looked at before the targets, so that a finished quest is left at once and no target
            // is entered again.
            if (CanContinue()) {
                ASSERT_TRUE(UI::Press(ContinuePath()));
                done = true;
                break;
            }
            for (const Target& t : targets) {
                // Hidden targets and those that have already done their work are passed over.
                if (!t.go->activeInHierarchy() || *t.once) continue;
                // Already standing in this target: leave the inner loop and only step, so its
                // counter can run. Without this the vehicle would be put back on every step and
                // the name added to visited each time.
                if (Near(Vehicle()->transform()->position(), t.go->transform()->position(), 2.0f)) break;
                // A counter above 0 before the arrival means that some other object set the target
                // off.
                ASSERT_EQ(*t.steps, 0) << t.go->name() << " was set off before the vehicle got there";
                visited.push_back(t.go->name());
                DriveInto(t.go);
                break;
            }
            StepPhysics(1);
        }
        ASSERT_TRUE(done) << "stuck after " << ::testing::PrintToString(visited);
        EXPECT_EQ(EconomyManager::Instance()->Coins - coins, prizes[static_cast<std::size_t>(quest)].get<int>());
        std::string n = std::to_string(quest + 1);
        // The names count from 1, so quest 0 is looked up as 1. Only quests 0 to 10 are checked
        // for these two names.
        if (quest <= 10) {
            EXPECT_TRUE(Sent("animalpickupcomplete" + n) && Sent("animaldropoffcomplete" + n));
        }
        // The plain course. A quest of type 1 goes to the work shop between the two, and quest 17
        // goes there first although its type is 0.
        std::vector<std::string> expected = {"PickUpPoint", "DropOffPoint"};
        JobStats* job = quests->Jobs[static_cast<std::size_t>(quest)].get();
        if (job->QuestType == 1) expected = {"PickUpPoint", "DeliveryPoint", "DropOffPoint"};
        if (quest == 17) expected = {"DeliveryPoint", "PickUpPoint", "DropOffPoint"};
        EXPECT_EQ(visited, expected);
    }
    // The stored level counts every finished quest, the repeated quest 0 included, and does not
    // fall back when the list starts over.
    EXPECT_EQ(keys::lvl.Get(), count + 1);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

TEST_F(LevelSceneTest, MenuPlayLoadsTheFirstUnfinishedLevelThroughTheLoadingScreen) {
    // Three finished levels are stored before the menu is built, so Play has to lead to quest 3,
    // which is checked at the end.
    keys::lvl.Set(3);
    engine().RegisterScene(3, "Menu", content::BuildMenuScene);
    content::level::RegisterLevelScene(engine(), {[](Engine&, LevelWorld& w) {
                                                      w = FlatTestWorld();
                                                      BuildFlatGround();
                                                  },
                                                  [this](const LevelSceneParts& parts) { JoinStandIns(parts); }});
    engine().LoadSceneNow(3);
    // Through the menu as a player goes: the truck, the big truck, the modes, the level list.
    for (const char* path : {content::menu::kMainPlayPath, content::menu::kUsePath, content::menu::kBigTruckNextPath,
                             content::menu::kOpenWorldPath, content::menu::kLevelPlayPath}) {
        Step(2);  // a view that follows after 0 s is up a frame later
        ASSERT_TRUE(UI::Press(path)) << path;
    }
    EXPECT_TRUE(UI::Find("Canvas/Loader")->activeSelf());
    // The quest launched: its pick-up point placed, or its story begun with the phone call.
    ASSERT_TRUE(StepUntil(
        [] {
            // Asked for again on every step, since the manager does not exist until the level has
            // replaced the menu.
            QuestManager* q = QuestManager::Instance();
            return q && (q->PickUpPoint->activeSelf() || q->PhoneScreen->activeSelf());
        },
        300));
    EXPECT_EQ(engine().activeScene()->buildIndex(), 4);
    EXPECT_EQ(QuestManager::Instance()->CurrentQuest, 3);
    EXPECT_NE(route, nullptr) << "the map components were joined";
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

TEST_F(LevelSceneTest, HiddenControlsTakeTheThrottleAway) {
    Load(0);
    Step(3);
    auto* input = engine().GetService<InputSystem>();
    ASSERT_NE(input, nullptr);
    auto* truck = Vehicle()->GetComponent<VehicleController>();
    StepPhysics(50);  // settled on its wheels
    // The axis stays at full for the rest of the test, so a throttle of 0 after the controls are
    // hidden cannot come from the input having been let go.
    input->SetAxis("Vertical", 1);
    StepPhysics(30);
    EXPECT_GT(truck->throttle(), 0.5f);
    EXPECT_GT(truck->CurrentSpeed(), 3.0f);
    // The controls object is switched off directly, and two physics steps are enough for the truck
    // to stop reading the input.
    game->controls->SetActive(false);
    StepPhysics(2);
    EXPECT_EQ(truck->throttle(), 0.0f);
    EXPECT_FALSE(truck->useInputAxes);
    EXPECT_FALSE(game->TruckPlayerhighway->GetComponent<VehicleController>()->useInputAxes)
        << "a vehicle not driven never reads the controls";
}

TEST_F(LevelSceneTest, TheTouchKitDrivesTheTruckWithOneFingerOnThePedalAndOneOnTheStick) {
    Load(0);
    Step(3);
    auto* input = engine().GetService<InputSystem>();
    auto* truck = Vehicle()->GetComponent<VehicleController>();
    StepPhysics(50);  // settled on its wheels
    // Gives an element's rectangle on the screen. A missing element records a failure and gives an
    // empty rectangle, so the test goes on without using a null pointer.
    auto rect = [](const std::string& name) {
        GameObject* go = UI::Find("Canvas/AllControls/controls/TruckControls/TouchKit/" + name);
        EXPECT_NE(go, nullptr) << name;
        return go ? UiLayout::ScreenRect(*go).value_or(Rect{}) : Rect{};
    };
    const Rect stick = rect("SteeringStick");
    input->TouchBegin(1, rect("ThrottlePedal").center());
    // Touch numbers stand for fingers: 1 holds the pedal and 2 the stick, both down at once, and
    // each is later released by its own number.
    input->TouchBegin(2, {stick.x + stick.width, stick.center().y});  // the stick's right edge: full right
    StepPhysics(30);
    EXPECT_GT(truck->throttle(), 0.5f);
    EXPECT_GT(truck->steer(), 0.5f);
    EXPECT_GT(truck->CurrentSpeed(), 3.0f);

    // Only the first finger is lifted. The second stays on the stick, so the steering has to hold
    // while the throttle falls to 0 and a third finger pulls the handbrake.
    input->TouchEnd(1, rect("ThrottlePedal").center());
    input->TouchBegin(3, rect("HandbrakeButton").center());
    StepPhysics(3);
    EXPECT_EQ(truck->throttle(), 0.0f) << "the pedal let go";
    EXPECT_TRUE(truck->handbrake());
    EXPECT_GT(truck->steer(), 0.5f) << "the other finger still steers";
    input->TouchEnd(2, stick.center());
    input->TouchEnd(3, rect("HandbrakeButton").center());
    StepPhysics(3);
    EXPECT_EQ(truck->steer(), 0.0f);
    EXPECT_FALSE(truck->handbrake());
}

TEST_F(LevelSceneTest, TheLevelHasItsSoundsMusicEnginesRotorsAndFootsteps) {
    Load(0);
    Step(3);
    auto* player = SoundManager::Instance();
    ASSERT_NE(player, nullptr) << "the level has its own sound manager";
    ASSERT_NE(player->AudioPlayer.get(), nullptr);
    // Each quest's win sounds: the win object hides itself when its sound is over.
    GameObject* win = player->GameWinSound.get();
    ASSERT_NE(win, nullptr);
    EXPECT_FALSE(win->activeSelf());
    // The win object is hidden before this call, so it has to be switched on for its source to
    // play.
    player->PlayGameWinSound();
    EXPECT_TRUE(win->GetComponent<AudioSource>()->isPlaying());
    // A tenth of a second beyond the clip's length gives the object time to hide itself after the
    // sound has ended.
    Advance(win->GetComponent<AudioSource>()->clip()->length() + 0.1);
    EXPECT_FALSE(win->activeSelf());
    // The level's music player goes round its playlist, the level's own track first.
    MusicPlayer* music = MusicPlayer::Instance();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->gameObject(), UI::Find("Music"));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->source->isPlaying());
    EXPECT_TRUE(music->loopPlaylist);
    EXPECT_EQ(music->playlist.front()->name(), "Country Mile");

    // The hum must be on all five trucks, not just the driven one, since any of them can become
    // the active player.
    for (GameObject* truck : {game->TruckPlayer.get(), game->TruckPlayerhighway.get(), game->TruckPlayerjeep.get(),
                              game->TruckPlayerpickup.get(), game->BigTruckPlayer.get()}) {
        EXPECT_NE(truck->GetComponent<EngineHum>(), nullptr) << truck->name();
        auto* hum = truck->GetComponent<AudioSource>();  // found by the hum when the truck is first shown
        ASSERT_NE(hum, nullptr) << truck->name();
        EXPECT_EQ(hum->clip()->name(), "EngineHum") << truck->name();
        EXPECT_TRUE(hum->loop()) << truck->name();
    }
    // The driven truck hums; the quest's truck is the active player by now.
    StepPhysics(30);
    AudioSource* driven = Vehicle()->GetComponent<AudioSource>();
    ASSERT_NE(driven, nullptr);
    EXPECT_TRUE(driven->isPlaying());
    // Being heard matters here, not only being played: a source at volume 0 would still count as
    // playing.
    EXPECT_GT(driven->volume(), 0.2f);

    Transform* heli = game->HelicopterPlayer->transform();
    ASSERT_NE(heli->Find("EngineSound"), nullptr);
    EXPECT_NE(heli->Find("EngineSound")->gameObject()->GetComponent<HeliSounds>(), nullptr);
    // Type 0 is checked on the main rotor and type 1 on the tail rotor, so two swapped values
    // would fail.
    EXPECT_EQ(heli->Find("Rotor")->gameObject()->GetComponent<HeliPropeller>()->RotorType, 0);
    EXPECT_EQ(heli->Find("TailRotor")->gameObject()->GetComponent<HeliPropeller>()->RotorType, 1);

    for (GameObject* walker : {game->FarmOwnerPlayer.get(), game->TruckDriverPlayer.get(),
                               game->BigTruckDriverPlayer.get(), game->HelicopterPilotPlayer.get()}) {
        auto* events = walker->GetComponent<content::level::WalkStepEvents>();
        ASSERT_NE(events, nullptr) << walker->name();
        // The events must go to the component on the same walker, so that the steps of one
        // character are not sent to another.
        EXPECT_EQ(events->receiver.get(), walker->GetComponent<FootStepsSounds>()) << walker->name();
    }
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

// The pause window's line shows what the music plays; it moves on while the game
// is held (time scale 0), as the music does.
TEST_F(LevelSceneTest, ThePauseWindowShowsTheTrackPlayingAndItMovesOnWhilePaused) {
    Load(0);
    Step(3);
    MusicPlayer* music = MusicPlayer::Instance();
    ASSERT_NE(music, nullptr);
    music->source->set_time(2.0f);  // well inside the track
    // The button is pressed from the action of an InFrame component, so the press happens while
    // the engine runs a frame and not between two frames.
    auto* pauser = Create("Pauser")->AddComponent<InFrame>();
    pauser->action = [] { ASSERT_TRUE(UI::Press("PauseButton")); };
    Step(2);
    ASSERT_TRUE(game->PauseWindow->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Text* line = UI::Find("Canvas/PauseWindow/NowPlayingText")->GetComponent<Text>();
    // Builds the expected line from the player's state at the moment of the call, so it can be
    // used again after the wait. The track number counts from 1: track 0 named Country Mile gives
    // "1.  Country Mile (" followed by time played, a slash and the length.
    auto expected = [music] {
        return std::to_string(music->currentTrack() + 1) + ".  " + music->currentClip()->name() + " (" +
               NowPlaying::SecondsToMS(music->playTime()) + "/" + NowPlaying::SecondsToMS(music->clipLength()) + ")";
    };
    EXPECT_EQ(line->text(), expected());
    const int track = music->currentTrack();
    const float before = music->playTime();
    // 90 frames are 1.5 s of real time, although the game's own time stands still. The tolerance
    // of 0.02 s is a little more than one frame.
    Step(90);
    // The comparison of play times below means something only if the same track is still playing.
    EXPECT_EQ(music->currentTrack(), track);
    EXPECT_NEAR(music->playTime(), before + 1.5f, 0.02f);
    EXPECT_EQ(line->text(), expected());
}

// Buttons whose operation clicks by itself click once, the others through the
// click the level gives them; presses in one frame overlap.
TEST_F(LevelSceneTest, EveryButtonPressClicksOnceAndClicksInOneFrameOverlap) {
    Load(0);
    Step(3);
    StepPhysics(10);
    auto* player = SoundManager::Instance();
    ASSERT_NE(player, nullptr);
    AudioSource* shots = player->AudioPlayer.get();
    // All later counts are compared with this one and not with zero.
    const int before = shots->oneShotCount();  // the start countdown's chime may still ring
    ASSERT_TRUE(UI::Press("RadioToggle"));  // its operation plays nothing itself
    ASSERT_TRUE(UI::Press("RadioToggle"));
    // No step is made between the two presses, so both clicks are still sounding and the count
    // rises by two; a click that cut off the one before would give one.
    EXPECT_EQ(shots->oneShotCount(), before + 2);
    ASSERT_TRUE(UI::Press("PauseButton"));  // the game controller's own click
    EXPECT_EQ(shots->oneShotCount(), before + 3);
    ASSERT_TRUE(UI::Press("ResumeButton"));
    EXPECT_EQ(shots->oneShotCount(), before + 4);
    Step();
    EXPECT_EQ(shots->oneShotCount(), before + 4) << "a click lasts longer than a frame";
    Step(3);
    // At most the starting count and not exactly it, because a sound that was ringing at the start
    // may have ended too.
    EXPECT_LE(shots->oneShotCount(), before);
}

TEST_F(LevelSceneTest, TheMenuPlaysItsOwnTrackAndItsPlayButtonClicks) {
    engine().RegisterScene(3, "Menu", content::BuildMenuScene);
    engine().LoadSceneNow(3);
    Step();
    MusicPlayer* music = MusicPlayer::Instance();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->gameObject(), UI::Find("Music"));
    EXPECT_TRUE(music->source->isPlaying());
    // The menu starts with the first track of its own list, which differs from the track the level
    // begins with.
    EXPECT_EQ(music->currentTrack(), 0);
    EXPECT_EQ(music->currentClip()->name(), "Barn Door Morning");
    auto* player = SoundManager::Instance();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(UI::Press(content::menu::kMainPlayPath));
    // No sound has been started before this press, so one click gives exactly 1; a button that
    // clicked twice would give 2.
    EXPECT_EQ(player->AudioPlayer->oneShotCount(), 1);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

// Looks picked in the menu's three selectors are on the level's vehicles shortly
// after the level starts: both rotors take the helicopter's look, its body keeps its own.
TEST_F(LevelSceneTest, LooksChosenInTheMenuAreOnTheLevelsVehiclesShortlyAfterItStarts) {
    std::vector<std::string> errors;
    // Read separately from the menu, so the materials expected on the vehicles come from the table
    // and not from what the menu has chosen.
    const std::optional<content::menu::ShopTable> shop = content::menu::ReadBuiltInShopTable(errors);
    ASSERT_TRUE(shop.has_value());
    engine().RegisterScene(3, "Menu", content::BuildMenuScene);
    content::level::RegisterLevelScene(engine(), {[](Engine&, LevelWorld& w) {
                                                      w = FlatTestWorld();
                                                      BuildFlatGround();
                                                  },
                                                  [this](const LevelSceneParts& parts) { JoinStandIns(parts); }});
    engine().LoadSceneNow(3);
    namespace paths = content::menu;
    // Truck look 1, big-truck look 2, helicopter look 3.
    for (const char* path : {paths::kMainPlayPath, paths::kTruckLookNextPath, paths::kUsePath,
                             paths::kBigTruckLookNextPath, paths::kBigTruckLookNextPath, paths::kBigTruckNextPath,
                             paths::kHeliLookNextPath, paths::kHeliLookNextPath, paths::kHeliLookNextPath,
                             paths::kOpenWorldPath, paths::kLevelPlayPath}) {
        // Each view needs its frames before its button can be pressed. Pressing a look button n
        // times moves the choice from look 0 to look n, so three presses pick helicopter look 3.
        Step(2);
        ASSERT_TRUE(UI::Press(path)) << path;
        // Compares addresses and not text, which works because path was taken from this very
        // constant.
        if (path == paths::kTruckLookNextPath) {
            // The preview's shown truck wears it at once.
            EXPECT_EQ(UI::Find("MenuStage/TruckSelectionObject/trucks/Truck0/Body")->GetComponent<Renderer>()->material(),
                      shop->truckLooks[1]);
        }
    }
    // The menu loads the level through its loading screen, so the scene number is polled. The
    // delay below is measured from this moment.
    ASSERT_TRUE(StepUntil([this] { return engine().activeScene()->buildIndex() == 4; }, 300));
    auto material = [](const char* path) { return UI::Find(path)->GetComponent<Renderer>()->material(); };
    // Kept from before the looks are put on, so the last check can show that the body was left
    // alone.
    const Material body = material("HelicopterPlayer/Fuselage");
    // Stops 0.05 s short of the delay and the next advance goes 0.05 s beyond it: with 0.9 s, the
    // looks are checked at about 0.85 s and 0.95 s.
    Advance(VisualsManager::kApplyDelay - 0.05);
    EXPECT_NE(material("TruckPlayer/Chassis"), shop->truckLooks[1]) << "not before 0.9 s";
    Advance(0.1);
    for (const char* truck : {"TruckPlayer/Chassis", "TruckPlayerhighway/Chassis", "TruckPlayerjeep/Chassis",
                              "TruckPlayerpickup/Chassis", "TruckPlayer/BackDoor", "TruckDecoy/Look"})
        EXPECT_EQ(material(truck), shop->truckLooks[1]) << truck;
    // The big truck and the two rotors are compared with their own lists, at the index of their
    // own selector, so a look taken from the wrong selector would fail.
    EXPECT_EQ(material("BigTruckPlayer/Chassis"), shop->bigTruckLooks[2]);
    EXPECT_EQ(material("HelicopterPlayer/Rotor"), shop->helicopterMainRotor[3]);
    EXPECT_EQ(material("HelicopterPlayer/TailRotor"), shop->helicopterTailRotor[3]);
    EXPECT_EQ(material("HelicopterPlayer/Fuselage"), body);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

}  // namespace
}  // namespace fh::test
