/*
 * Builds the level scene on a flat test world and checks the objects placed around its quests: the
 * checkpoint chain, the volumes that end the game, the cobweb, and the things a truck picks up in
 * a loading scene. Load builds the scene, steps past the opening tour and leaves the quest's truck
 * as the active player, so it must come first in a test that uses the fixture's pointers. DriveTo
 * then moves that vehicle and runs one physics step, and the tests read the result from the live
 * components. One test skips Load and builds from a world with a place left out, to see the level
 * refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "FlatTestWorld.h"
#include "HeadlessFixture.h"
#include "OpeningTour.h"
#include "PanelOpenings.h"
#include "common/AnimationEventReciever.h"
#include "common/ChainContainer.h"
#include "common/DeactiveDelay.h"
#include "common/OnEnableA.h"
#include "common/Placement.h"
#include "content/data/DataTables.h"
#include "content/level/LevelScene.h"
#include "level/Checkpointmanager.h"
#include "level/GameManager.h"
#include "level/Gameovertrigger.h"
#include "level/JobStats.h"
#include "level/LevelSelection.h"
#include "level/PlayerWorking.h"
#include "level/QuestManager.h"
#include "level/RANDOMANIMALS.h"
#include "level/Test.h"
#include "level/WeatherSytemJob.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UI.h"
#include "startup/Loading.h"

namespace fh::test {
namespace {

// Scene 4 on the flat test world, in the quest's truck from the level-start panel
// (after the opening tour of the first quest).
class LevelCheckpointsTest : public HeadlessFixture {
protected:
    // Returns void because the ASSERT macros leave by a plain return. The world and the build
    // result are kept in members, since the registered builder works on them when LoadSceneNow
    // runs it.
    void Load(int level) {
        world_ = FlatTestWorld();
        // Set before the scene loads, because the level chooses its quest from this value.
        LevelSelection::set_currentlevel(level);
        engine().RegisterScene(4, "Level", [this](Scene& s) {
            BuildFlatGround();
            build_ = content::level::BuildLevelScene(s, world_, std::string(*content::data::Table("quests.json")),
                                                     "quests.json", PanelOpeningsStory());
        });
        engine().LoadSceneNow(4);
        ASSERT_TRUE(build_.ok());
        game = GameManager::Instance();
        quests = QuestManager::Instance();
        chain = Checkpointmanager::Instance();
        ASSERT_NE(chain, nullptr);
        // The tour test comes first in the condition, so a level without a tour takes no step
        // here. The frame limit keeps a tour that never ends from hanging the test.
        for (int frame = 0; !OpeningTourOver() && frame < kOpeningTourFrames; ++frame) Step();
        Step(3);  // the level-start panel hands the quest's truck over
        ASSERT_EQ(game->ActivePlayer.get(), game->TruckPlayer.get());
        ASSERT_TRUE(quests->PickUpPoint->activeSelf());
    }

    // Falls back to UI::Find, which also returns inactive objects such as the hidden notice and
    // game-over panel. A path found by neither records a failure naming it and gives null.
    GameObject* Named(const char* path) {
        GameObject* go = GameObject::Find(path);
        if (!go) go = UI::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // The vehicle put down at `at` and left for a physics step.
    void DriveTo(Vector3 at) {
        // The vehicle is set down half a unit above the place with its speed cleared, so motion
        // left from the last drive cannot carry it off. The one physics step lets the triggers at
        // the new place notice it.
        GameObject* vehicle = game->ActivePlayer.get();
        vehicle->transform()->set_position(at + Vector3{0, 0.5f, 0});
        if (auto* body = vehicle->GetComponent<Rigidbody>()) body->set_velocity(Vector3::zero());
        StepPhysics(1);
    }
    // Gives the index of the one active checkpoint, -1 when none is active and -2 when several
    // are. With 0 and 3 both active, shown goes from -1 to 0 and then to -2, and it stays at -2
    // for any further one. Empty slots are skipped.
    int Shown() const {
        int shown = -1;
        for (size_t k = 0; k < chain->ckharray.size(); ++k)
            if (chain->ckharray[k] && chain->ckharray[k]->activeSelf()) shown = shown == -1 ? static_cast<int>(k) : -2;
        return shown;
    }

    content::level::LevelWorld world_;
    content::level::LevelBuild build_;
    GameManager* game = nullptr;
    QuestManager* quests = nullptr;
    Checkpointmanager* chain = nullptr;
};

TEST_F(LevelCheckpointsTest, TheLevelHasItsFailVolumesCheckpointsAndPropsWiredToTheirObjects) {
    Load(0);
    GameObject* failObject = Named("Level/FailVolumes");
    auto* fail = failObject->GetComponent<Gameovertrigger>();
    ASSERT_NE(fail, nullptr);
    GameObject* panel = fail->gameoverpannel.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name(), "gameoverpannel");
    EXPECT_FALSE(panel->activeSelf());
    // The panel and its backdrop both start hidden; the test that drives into the sea sees both
    // come up together.
    auto* mirror = panel->GetComponent<OnEnableA>();
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->isvectory->name(), "GameOverBackdrop");
    EXPECT_FALSE(mirror->isvectory->activeSelf());
    bool seaCovered = false;
    // One box must hold the sea point strictly inside on all three axes. The box centre is
    // compared with a world position directly, which presumes that the object carrying the boxes
    // sits unrotated at the origin.
    for (BoxCollider* box : failObject->GetComponents<BoxCollider>()) {
        EXPECT_TRUE(box->isTrigger());
        const Vector3 c = box->center(), half = box->size() * 0.5f;
        const Vector3 sea{1000, 0, -245};  // off the harbour's quay
        if (std::abs(sea.x - c.x) < half.x && std::abs(sea.y - c.y) < half.y && std::abs(sea.z - c.z) < half.z)
            seaCovered = true;
    }
    EXPECT_TRUE(seaCovered);

    ASSERT_EQ(chain->ckharray.size(), 10u);
    EXPECT_EQ(Shown(), 0);
    // Every checkpoint is examined, not only the visible one, so a wiring mistake in a later one
    // shows up before any quest reaches it. The trace adds the index to each failure.
    for (size_t k = 0; k < chain->ckharray.size(); ++k) {
        SCOPED_TRACE("checkpoint " + std::to_string(k));
        Transform* pickup = chain->ckharray[k]->transform()->Find("Pickup");
        ASSERT_NE(pickup, nullptr);
        auto* pick = pickup->gameObject()->GetComponent<fh::Test>();
        ASSERT_NE(pick, nullptr);
        EXPECT_TRUE(pickup->gameObject()->GetComponent<BoxCollider>()->isTrigger());
        EXPECT_TRUE(static_cast<bool>(pick->coins));
        ASSERT_NE(pick->audioss.get(), nullptr);
        EXPECT_NE(pick->audioss->clip(), nullptr);
        EXPECT_NE(pick->audioss->gameObject(), pickup->gameObject()) << "the sound outlives the pick-up";
    }

    auto* turn = Named("Level/Targets/PickUpPoint/PenAnimals")->GetComponent<RANDOMANIMALS>();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->currentPoint.size(), 3u);
    EXPECT_EQ(turn->index, 2) << "the pick-up point of the first quest is up: its first showing moved two on";
    EXPECT_TRUE(turn->currentPoint[2]->activeSelf());

    JobStats* first = quests->Jobs[0].get();
    JobStats* second = quests->Jobs[1].get();
    EXPECT_NE(first->cameraanimals->transform()->Find("WorkLight")->gameObject()->GetComponent<PlayerWorking>(),
              nullptr);
    auto* weather = second->cameraanimals->transform()->Find("WeatherOverTheField")->gameObject()
                        ->GetComponent<WeatherSytemJob>();
    ASSERT_NE(weather, nullptr);
    EXPECT_EQ(weather->playerTransform->name(), "Rain");

    auto* chainOnGate = Named("Level/GateChain")->GetComponent<ChainContainer>();
    ASSERT_NE(chainOnGate, nullptr);
    ASSERT_GE(chainOnGate->Links.size(), 3u);
    // Each link must point at the next one. The last has no next, so the loop stops one short;
    // writing k + 1 < size avoids subtracting from an unsigned size.
    for (size_t k = 0; k + 1 < chainOnGate->Links.size(); ++k) {
        const Vector3 towards =
            (chainOnGate->Links[k + 1]->position() - chainOnGate->Links[k]->position()).normalized();
        EXPECT_LT((chainOnGate->Links[k]->forward() - towards).magnitude(), 1e-3f) << "link " << k;
    }
}

TEST_F(LevelCheckpointsTest, TheCobwebHardensASecondAfterTheLevelIsUp) {
    Load(1);  // no opening tour: a few frames after the level woke
    GameObject* web = Named("Level/Cobweb");
    EXPECT_NE(web->transform()->Find("Strands")->gameObject()->GetComponent<AnimationEventReciever>(), nullptr);
    auto* box = web->GetComponent<BoxCollider>();
    EXPECT_FALSE(box->enabled());
    // The two advances bracket the one-second mark: with the few frames spent in Load, about 0.9 s
    // have passed after the first and about 1.1 s after the second.
    Advance(0.85);
    EXPECT_FALSE(box->enabled());
    Advance(0.2);
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(Logged("Enable web Collider....."));
}

TEST_F(LevelCheckpointsTest, TheQuestTruckTakesTheFirstCheckpointAndItsCoinsAndNoticeComeAndGo) {
    Load(0);
    GameObject* notice = Named("Canvas/CheckpointNotice");
    ASSERT_NE(notice->GetComponent<DeactiveDelay>(), nullptr);
    EXPECT_FALSE(notice->activeSelf());
    // Held as a Ref, which compares equal to null once the object is destroyed; a plain pointer
    // could not be checked after that.
    Ref<GameObject> pickup = chain->ckharray[0]->transform()->Find("Pickup")->gameObject();
    // Fetched while the pick-up still exists. The source sits on another object, so the pointer
    // can still be used once the pick-up is gone.
    AudioSource* sound = pickup->GetComponent<fh::Test>()->audioss.get();
    DriveTo(chain->ckharray[0]->transform()->position());
    EXPECT_TRUE(Logged("hgbhj"));
    EXPECT_EQ(chain->CurrentCP, 1);
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(sound->isPlaying());
    Ref<GameObject> coins = GameObject::Find("CheckpointCoins(Clone)");
    Ref<GameObject> sparkle = GameObject::Find("CheckpointSparkle(Clone)");
    EXPECT_TRUE(coins && sparkle);
    EXPECT_TRUE(notice->activeSelf());
    Step();
    EXPECT_EQ(pickup, nullptr);
    // Counted from the pick-up, the sparkle must be gone after about 1.05 s and the notice after
    // 1.55 s, while the coins are still there at 1.55 s and gone by 2.05 s.
    Advance(1.05);
    EXPECT_EQ(sparkle, nullptr);
    Advance(0.5);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_TRUE(coins);
    Advance(0.5);
    EXPECT_EQ(coins, nullptr);

    // The second checkpoint, driven through, moves the chain on to 2, where the first quest leaves it.
    DriveTo(chain->ckharray[1]->transform()->position());
    EXPECT_EQ(chain->CurrentCP, 2);
    // Passing the third place must leave the count at 2, which shows that the chain has stopped
    // and is not just one step behind.
    DriveTo(chain->ckharray[2]->transform()->position());
    EXPECT_EQ(chain->CurrentCP, 2);
}

TEST_F(LevelCheckpointsTest, DrivingIntoTheSeaShowsGameOverAndHalfASecondLaterReloadsTheLevel) {
    Load(0);
    GameObject* panel = Named("Canvas/gameoverpannel");
    DriveTo({1000, 0, -245});
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(Named("Canvas/GameOverBackdrop")->activeSelf());
    // The loader has to be hidden right after the fall, otherwise the check after the wait would
    // prove nothing about the delay.
    GameObject* loader = game->Loader.get();
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->activeSelf());
    // 25 physics steps of 0.02 s make the half second.
    StepPhysics(25);
    EXPECT_TRUE(loader->activeSelf());
    // Scene 4 is the level itself, so the loader starts the same scene again.
    EXPECT_EQ(loader->GetComponent<Loading>()->DefaultSceneIndex, 4);
}

TEST_F(LevelCheckpointsTest, AWorldWithoutAPlaceACheckpointStandsByIsRefusedNamingIt) {
    // Copies every anchor but one into a second world. The roads are copied as well, so the
    // missing anchor is the only difference from a world that builds.
    content::level::LevelWorld full = FlatTestWorld(), lacking;
    for (const std::string& name : full.Names()) {
        content::level::Anchor a;
        full.Find(name, a);
        if (name != "road_junction") lacking.Add(name, a);
    }
    lacking.SetRoads(full.roads());
    // Captures locals by reference, which holds because LoadSceneNow runs the builder before this
    // test body ends.
    engine().RegisterScene(4, "Level", [&](Scene& s) {
        BuildFlatGround();
        build_ = content::level::BuildLevelScene(s, lacking, std::string(*content::data::Table("quests.json")),
                                                 "quests.json", PanelOpeningsStory());
    });
    engine().LoadSceneNow(4);
    // Two checkpoints stand by the same anchor, and each gets its own line in checkpoint order:
    // the build goes on after the first error and reports them all.
    EXPECT_EQ(build_.errors, (std::vector<std::string>{
                                 "Checkpoint5: the world has no anchor \"road_junction\" to stand by",
                                 "Checkpoint7: the world has no anchor \"road_junction\" to stand by",
                             }));
    EXPECT_EQ(Checkpointmanager::Instance(), nullptr) << "nothing of a refused level wakes";
}

struct HandOverCase {
    const char* name;
    // Used both as the level to load and as the index into the quest list, so the loaded level is
    // the one whose job is examined.
    int quest;
    const char* carried;  // path under the loading scene's camera, or of the object carried
};

// Takes Load and Named from the checkpoint fixture and adds the table's row as the parameter.
class LoadingSceneHandOver : public LevelCheckpointsTest, public ::testing::WithParamInterface<HandOverCase> {};

// Through a loading scene the truck stands at its line-up: what waits there is hung on it.
TEST_P(LoadingSceneHandOver, ASecondIntoTheLoadingSceneTheTruckCarriesIt) {
    const HandOverCase c = GetParam();
    Load(c.quest);
    JobStats* job = quests->Jobs[static_cast<size_t>(c.quest)].get();
    GameObject* truck = game->ActivePlayer.get();
    GameObject* carried = Named(c.carried);
    const Vector3 before = carried->transform()->position();
    // The truck is put at its line-up before the loading scene is switched on, as the hand-over
    // expects to find it there.
    Place::PositionRotation(job->pickpositionanimal, game->ActivePlayer);
    // A kinematic body is not moved by gravity or contacts, so the truck stands still through the
    // wait and the carried object's position can be compared to within 0.001.
    if (auto* body = truck->GetComponent<Rigidbody>()) body->set_isKinematic(true);
    job->cameraanimals->SetActive(true);
    // After 0.9 s the object must still be loose and after 1.1 s it must hang on the truck, which
    // places the hand-over at about one second.
    Advance(0.9);
    EXPECT_NE(carried->transform()->parent(), truck->transform());
    Advance(0.2);
    ASSERT_EQ(carried->transform()->parent(), truck->transform());
    EXPECT_LT((carried->transform()->position() - before).magnitude(), 1e-3f) << "where it stood";
    // Moving the truck by 30 units has to move the object by the same amount, which shows that it
    // really follows its new parent.
    truck->transform()->set_position(truck->transform()->position() + Vector3{30, 0, 0});
    EXPECT_LT((carried->transform()->position() - (before + Vector3{30, 0, 0})).magnitude(), 1e-3f);
}

// The name field becomes the test's suffix, so it must be unique and hold only characters allowed
// in a test name.
INSTANTIATE_TEST_SUITE_P(Table, LoadingSceneHandOver,
                         ::testing::Values(HandOverCase{"WorkLight", 0, "WorkLight"}, HandOverCase{"Rain", 1, "Rain"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fh::test
