/*
 * Builds the ramp scene from a JSON table and checks the result both as data and in play. Loading
 * registers a builder for the scene, loads it, which fills in the build result, and steps once
 * before the controller is picked up. A sound table must give a controller with complete courses;
 * a spoilt one must give errors, no controller and a way back to the level. Other cases probe a
 * ramp's surface with rays and drive the truck off the edge through the input axes. The swinging
 * block is tested alone, without loading the scene.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessFixture.h"
#include "common/SceneNames.h"
#include "common/SoundManager.h"
#include "content/SceneRefusal.h"
#include "content/data/DataTables.h"
#include "content/level/QuestTable.h"
#include "content/ramp/RampScene.h"
#include "content/ramp/ShuttleMotion.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/VehicleController.h"
#include "platform/ui/UI.h"
#include "ramp/DeathCollider.h"
#include "ramp/FinishCollider.h"
#include "ramp/RampCourseLine.h"
#include "ramp/RampLevelStats.h"
#include "ramp/RampModeGameManager.h"
#include "startup/Loading.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

// The animal kinds come from the quest table, the same list the scene builder is handed. Read
// errors are dropped, and a table that cannot be read gives an empty list.
std::vector<content::level::AnimalKind> LevelAnimals() {
    std::vector<std::string> errors;
    auto table = content::level::ReadQuestTable(*content::data::Table("quests.json"), "quests.json", errors);
    return table ? table->animalKinds : std::vector<content::level::AnimalKind>{};
}

// Each call parses afresh, so a test may change its copy without touching the next one's.
nlohmann::json BuiltInRamps() { return nlohmann::json::parse(*content::data::Table("ramps.json")); }

class RampSceneTest : public HeadlessFixture {
protected:
    // Scene 5 built from `table` (the built-in one when empty) and loaded.
    void Load(std::optional<nlohmann::json> table = std::nullopt) {
        const std::string text = table ? table->dump() : std::string(*content::data::Table("ramps.json"));
        // The text is captured by value because the builder outlives this call: it runs again
        // whenever the scene is reloaded. The fixture is captured by pointer so that each run
        // stores its result in the build member.
        engine().RegisterScene(scenes::kRamp, scenes::kRampName, [this, text](Scene& s) {
            build = content::BuildRampSceneFrom(s, text, "ramps.json", LevelAnimals());
        });
        // A one-object scene takes the level's place, so leaving the ramps has somewhere to arrive
        // without building the real level.
        engine().RegisterScene(scenes::kLevel, scenes::kLevelName, [](Scene& s) { s.CreateGameObject("LevelStandIn"); });
        engine().LoadSceneNow(scenes::kRamp);
        Step();
        // Null when the table was refused, so tests check the build before using it.
        ramp = RampModeGameManager::Instance();
    }

    // Result of the latest run of the builder: its errors, and the controller it made.
    content::RampBuild build;
    RampModeGameManager* ramp = nullptr;
};

TEST_F(RampSceneTest, TheBuiltInCoursesBuildWithEveryPieceTheControllerNeeds) {
    Load();
    ASSERT_TRUE(build.ok()) << build.errors.front();
    EXPECT_FALSE(content::LastRefusedScene().has_value());
    // The controller that woke must be the very one the builder made.
    ASSERT_EQ(ramp, build.controller);
    ASSERT_GE(ramp->LevelStats.size(), 4u);
    // The built-in table's cycle runs through all its courses, with none left out.
    EXPECT_EQ(ramp->MaximumLevels, static_cast<int>(ramp->LevelStats.size()));
    EXPECT_EQ(ramp->DecoyAnimals.size(), LevelAnimals().size());
    EXPECT_GT(ramp->RewardedVideoCoins, 0);
    int previousReward = 0;
    for (size_t c = 0; c < ramp->LevelStats.size(); ++c) {
        SCOPED_TRACE("course " + std::to_string(c));
        RampLevelStats* stats = ramp->LevelStats[c].get();
        ASSERT_NE(stats, nullptr);
        EXPECT_EQ(stats->LevelObject->activeSelf(), c == 0) << "only the launched course is shown";
        // Rewards must rise strictly from course to course. The comparison starts at 0, so the
        // first course has to pay something as well.
        EXPECT_GT(stats->CoinReward, previousReward) << "harder courses pay more";
        previousReward = stats->CoinReward;
        EXPECT_FALSE(stats->RampLevelMessage.empty());
        GameObject* course = stats->LevelObject.get();
        // Courses after the first are inactive, so the searches inside a course have to include
        // inactive objects.
        auto* finish = course->GetComponentInChildren<FinishCollider>(true);
        ASSERT_NE(finish, nullptr);
        EXPECT_TRUE(finish->ColliderParticles && finish->VictoryParticles);
        EXPECT_FALSE(finish->VictoryParticles->activeSelf());
        EXPECT_NE(course->GetComponentInChildren<DeathCollider>(true), nullptr);
        auto* line = course->GetComponentInChildren<RampCourseLine>(true);
        ASSERT_NE(line, nullptr);
        EXPECT_GE(line->AimPoints.size(), 2u);
        // Points and speeds are parallel lists, one speed for each aim point.
        EXPECT_EQ(line->AimPoints.size(), line->Speeds.size());
    }
    auto* loading = ramp->Loader->GetComponent<Loading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->DefaultSceneIndex, scenes::kRamp) << "Restart and Next reload the ramps";
    EXPECT_TRUE(loading->LoadDefaultScene);
    // Each button is looked up by its path, so renaming or moving one in the scene without its
    // constant fails here.
    for (const char* path : {content::kRampPausePath, content::kRampResumePath, content::kRampPauseRestartPath,
                             content::kRampPauseHomePath, content::kRampNextPath, content::kRampCompleteRestartPath,
                             content::kRampCompleteHomePath, content::kRampVideoPath, content::kRampFailedRestartPath,
                             content::kRampFailedHomePath, content::kRampCoinsAddedClosePath,
                             content::kRampNoVideoClosePath})
        EXPECT_NE(UI::Find(path), nullptr) << path;
    EXPECT_TRUE(ramp->TruckPlayer->CompareTag("Player"));
    EXPECT_NE(ramp->TruckPlayer->GetComponent<VehicleController>(), nullptr);
    // The courses' music is a playlist led by their own song; the clicks and the win have their manager.
    Step();
    MusicPlayer* music = MusicPlayer::Instance();
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->playlist.size(), 2u);
    EXPECT_EQ(music->currentTrack(), 0);
    ASSERT_NE(music->currentClip(), nullptr);
    EXPECT_EQ(music->currentClip()->name(), "Ramp Rush");
    EXPECT_TRUE(music->isPlaying());
    ASSERT_NE(SoundManager::Instance(), nullptr);
    EXPECT_NE(ramp->WinSound.get(), nullptr);
}

// The first course's ramp rises toward the gap: its top stands at "to" at its far end.
TEST_F(RampSceneTest, ARampRisesFromItsNearEndToItsFarEnd) {
    nlohmann::json table = BuiltInRamps();
    // Refers into the local table, which stays valid because loading takes its own copy.
    const auto& r = table["courses"][0]["ramps"][0];
    Load(table);
    ASSERT_TRUE(build.ok());
    StepPhysics(1);
    // The middle of the ramp's width, so that the rays keep clear of its side edges.
    const float x = (r["x"][0].get<float>() + r["x"][1].get<float>()) / 2;
    struct Probe {
        float z, top;
    };
    const float z0 = r["z"][0], z1 = r["z"][1], from = r["from"], to = r["to"];
    // Expected heights lie on the straight line between the two ends, probed one unit inside each
    // end and halfway. A ramp from z 100 to 110 rising from 6 to 8 climbs 0.2 per unit, so the
    // tops would be 6.2, 7 and 7.8.
    for (Probe p : {Probe{z0 + 1, from + (to - from) / (z1 - z0)}, Probe{(z0 + z1) / 2, (from + to) / 2},
                    Probe{z1 - 1, to - (to - from) / (z1 - z0)}}) {
        RaycastHit hit;
        // Cast straight down from height 40, so the first hit is the topmost surface at that spot.
        ASSERT_TRUE(Physics::Raycast({x, 40, p.z}, {0, -1, 0}, hit)) << "z " << p.z;
        EXPECT_NEAR(hit.point.y, p.top, 0.05f) << "z " << p.z;
    }
}

// One way to spoil the built-in table: the name becomes the test's suffix, the function edits a
// fresh copy, and the error is text that the first reported error must contain.
struct BadTable {
    const char* name;
    std::function<void(nlohmann::json&)> spoil;
    const char* error;
};

// Runs the refusal test once per spoilt table, on top of the ramp scene's loading.
class RefusedTable : public RampSceneTest, public ::testing::WithParamInterface<BadTable> {};

TEST_P(RefusedTable, RefusesTheSceneNamingTheCourseAndField) {
    nlohmann::json table = BuiltInRamps();
    GetParam().spoil(table);
    Load(table);
    ASSERT_FALSE(build.ok());
    // Only the first error is compared, and by substring, so a row may leave out the start or the
    // end of the message.
    EXPECT_NE(build.errors.front().find(GetParam().error), std::string::npos) << build.errors.front();
    ASSERT_TRUE(content::LastRefusedScene().has_value());
    EXPECT_EQ(content::LastRefusedScene()->buildIndex, scenes::kRamp);
    EXPECT_EQ(RampModeGameManager::Instance(), nullptr) << "nothing of the scene woke";
    ASSERT_TRUE(UI::Press(content::kRampRefusedBackPath));
    // The level may take some frames to arrive; the wait ends when it does, or after 600 frames.
    for (int i = 0; i < 600 && engine().activeScene()->buildIndex() != scenes::kLevel; ++i) Step();
    EXPECT_EQ(engine().activeScene()->buildIndex(), scenes::kLevel) << "the way out leads to the level";
}

// Each row breaks one rule and leaves the rest of the table as built in. Several messages quote
// that table's own figures: it has four courses, so a cycle of size + 1 reads "5 is outside 1..4".
// Adding a course or changing the first animal kinds means changing these texts too.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedTable,
    ::testing::Values(
        BadTable{"UnknownAnimal", [](auto& t) { t["courses"][2]["animal"] = "Yak"; },
                 "ramps.json: courses[2].animal: \"Yak\" is not one of Cow, Sheep"},
        BadTable{"DeckDownInTheFailVolume", [](auto& t) { t["courses"][1]["decks"][0]["top"] = 5.9; },
                 "courses[1].decks[0].top: 5.9 is outside 6..40"},
        BadTable{"ReversedSpan", [](auto& t) { t["courses"][3]["ramps"][0]["z"] = {164, 150}; },
                 "courses[3].ramps[0].z: the second end must lie beyond the first"},
        BadTable{"OnePointLine", [](auto& t) { t["courses"][0]["line"] = {{0, 40, 55}}; },
                 "courses[0].line: expected at least 2 entries"},
        BadTable{"TooFast", [](auto& t) { t["courses"][0]["line"][1] = {0, 84, 131}; },
                 "courses[0].line[1]: a speed of 131"},
        BadTable{"CycleLongerThanTheCourses", [](auto& t) { t["maximumLevels"] = t["courses"].size() + 1; },
                 "maximumLevels: 5 is outside 1..4"},
        BadTable{"NoCourses", [](auto& t) { t["courses"] = nlohmann::json::array(); },
                 "courses: expected at least 1 entries, found 0"},
        BadTable{"MissingCoins", [](auto& t) { t["courses"][1].erase("coins"); }, "courses[1].coins: missing"}),
    [](const auto& info) { return std::string(info.param.name); });

// Off the deck's edge the truck falls into the fail volume: the failed window follows.
TEST_F(RampSceneTest, DrivingOffTheEdgeFailsTheCourse) {
    // The stored coins are set to 0 before loading, so that 0 at the end shows the failed course
    // paid nothing.
    keys::Coins.Set(0);
    Load();
    ASSERT_TRUE(build.ok());
    InputSystem* input = engine().GetService<InputSystem>();
    ASSERT_NE(input, nullptr);
    // Full throttle with full steering held together takes the truck off the side of the deck.
    input->SetAxis("Vertical", 1);
    input->SetAxis("Horizontal", 1);
    // Ends as soon as the failed window shows, or after 1800 frames, which is 30 seconds at 60
    // frames a second.
    for (int i = 0; i < 60 * 30 && !ramp->LevelFailedWindow->activeSelf(); ++i) Step();
    input->SetAxis("Vertical", 0);
    input->SetAxis("Horizontal", 0);
    EXPECT_TRUE(ramp->LevelFailedWindow->activeSelf());
    EXPECT_FALSE(ramp->Won);
    EXPECT_EQ(keys::Coins.Get(), 0);
}

// A swinging block reaches its amplitude a quarter period in, is back at the middle
// at half, on the physics clock: a pause holds it where it is.
TEST_F(RampSceneTest, ASliderSwingsAcrossOncePerPeriodAndHoldsWhilePaused) {
    GameObject* block = Create("Slider");
    block->transform()->set_position({10, 12, 50});
    block->AddComponent<BoxCollider>()->set_size({3, 2, 3});
    // Kinematic, so gravity does not pull the block down and its motion alone moves it.
    block->AddComponent<Rigidbody>()->set_isKinematic(true);
    auto* motion = block->AddComponent<content::ShuttleMotion>();
    motion->amplitude = 4;
    motion->period = 2;
    Step();  // started: the middle is where it stands
    struct Moment {
        int steps;  // physics steps of 0.02 s from the last moment
        float x;
    };
    // Each 25 steps last 0.5 s, a quarter of the 2 s period. From the middle at x 10 with an
    // amplitude of 4, the block is at 14, back at 10, at 6 on the other side, then at 10 again.
    for (Moment m : {Moment{25, 14}, Moment{25, 10}, Moment{25, 6}, Moment{25, 10}}) {
        StepPhysics(m.steps);
        EXPECT_NEAR(block->transform()->position().x, m.x, 0.05f) << "after " << m.steps << " more steps";
        EXPECT_NEAR(block->transform()->position().z, 50, 1e-4f);
    }
    // Ten more steps carry the block off the middle and leave it under way, so the pause catches
    // it in motion.
    StepPhysics(10);
    const float held = block->transform()->position().x;
    Time::set_timeScale(0);
    Step(60);
    // Compared exactly: over 60 frames at time scale 0 the block may not creep at all.
    EXPECT_EQ(block->transform()->position().x, held);
    // The time scale is set through a static call, so it is put back to normal before the test
    // ends.
    Time::set_timeScale(1);
}

}  // namespace
}  // namespace fh::test
