/*
 * Drives the checkpoint chain, the fail volume, the alternatives shown in turn and the objects
 * that hang under the active player, in a level built in code. The scene pieces are made in a
 * callback handed to LoadLevel, so they exist when RunStartSequence runs and the tests begin to
 * act. The chain is moved in two ways: by driving the vehicle into a pick-up volume, or by calling
 * it from a Script inside a frame. CurrentCP and Shown are then compared, since the stored step
 * and the visible checkpoint have to agree. Timed behaviour is counted in physics steps of 0.02 s.
 */
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "level/Checkpointmanager.h"
#include "level/Gameovertrigger.h"
#include "level/PlayerWorking.h"
#include "level/RANDOMANIMALS.h"
#include "level/Test.h"
#include "level/WeatherSytemJob.h"
#include "platform/audio/AudioSource.h"
#include "startup/Loading.h"

namespace fh::test {
namespace {

// Runs each action on the frame of its number (its own first Update is frame 1).
// (Inside a fixture `Test` is the test framework's base: the pick-up is fh::Test.)
struct Script : Behaviour {
    // Keyed by frame number; a frame without an entry does nothing, so gaps between actions are
    // allowed.
    std::map<int, std::function<void()>> at;
    int frame = 0;
    // The count goes up before the lookup, which is why the first Update finds key 1 and an action
    // stored under 0 would not run.
    void Update() override {
        auto it = at.find(++frame);
        if (it != at.end()) it->second();
    }
};

// Checkpoints stand 40 apart along x while their volumes are 8 wide, so checkpoint 1 reaches from
// x 36 to 44 and a vehicle in one volume is clear of its neighbours.
inline Vector3 CheckpointPlace(int k) { return {k * 40.0f, 0, -300}; }

// Holds pointers into the loaded scene; they are set by BuildChain during the load, so LoadChain
// has to come before Shown or CallChain.
class CheckpointsTest : public LevelFixture {
protected:
    // The level with a chain of `count` checkpoints, a pick-up on each, for the quest `quest`.
    void LoadChain(int count, int quest = 1) {
        // The menu comes first with the quest number, and the level takes it up from there; the
        // assertion on CurrentQuest below confirms that it arrived.
        LoadMenu(quest);
        // A list of quest + 1 entries is the shortest that holds the index quest: quest 3 needs 4
        // entries.
        LoadLevel({{0, 0, 0}}, quest + 1, [this, count] { BuildChain(count); });
        RunStartSequence();
        // Where the chain stops depends on the quest, so a wrong quest here would make the later
        // step counts meaningless. A failed ASSERT returns from this helper, not from the test
        // that called it.
        ASSERT_EQ(quests->CurrentQuest, quest);
        // The pick-ups are not given a chain by this fixture, so the instance has to be the one
        // whose steps the tests read.
        ASSERT_EQ(Checkpointmanager::Instance(), chain);
    }

    // Runs as the level is being loaded. Sound and checkpoints are siblings under one root, and
    // each pick-up is a child of its checkpoint, so hiding a checkpoint hides its pick-up too.
    void BuildChain(int count) {
        GameObject* root = Spawn("Checkpoints");
        chain = root->AddComponent<Checkpointmanager>();
        GameObject* sound = GameObject::Create("CheckpointSound", root->transform());
        pickUpSound = sound->AddComponent<AudioSource>();
        pickUpSound->set_clip(AudioClip::Tone("chime", 880, 0.5));
        for (int k = 0; k < count; ++k) {
            GameObject* point = GameObject::Create("Checkpoint" + std::to_string(k), root->transform());
            point->transform()->set_position(CheckpointPlace(k));
            // The first checkpoint alone starts visible, matching a CurrentCP of 0.
            point->SetActive(k == 0);
            GameObject* volume = GameObject::Create("Pickup", point->transform());
            auto* box = volume->AddComponent<BoxCollider>();
            box->set_size({8, 4, 8});
            // A trigger reports the vehicle without stopping it; a solid box would block the drive
            // through.
            box->set_isTrigger(true);
            auto* pick = volume->AddComponent<fh::Test>();
            // Every pick-up gets its own coins prefab, placed at its checkpoint; k is captured by
            // value because the callback must keep the number of this round.
            pick->coins = Prefab("CheckpointCoins", [k](GameObject& go) {
                go.transform()->set_position(CheckpointPlace(k));
            });
            // One source is shared by the pick-ups and sits outside the checkpoints, so it can go
            // on sounding after a pick-up is gone and its checkpoint is hidden.
            pick->audioss = pickUpSound;
            chain->ckharray.push_back(point);
        }
    }

    // The index of the one checkpoint shown (-1: none, -2: more than one).
    int Shown() const {
        // With checkpoints 0 and 1 both visible the value goes -1, 0, -2. Once at -2 it stays
        // there, because a further visible one no longer finds -1.
        int shown = -1;
        for (size_t k = 0; k < chain->ckharray.size(); ++k)
            if (chain->ckharray[k]->activeSelf()) shown = shown == -1 ? static_cast<int>(k) : -2;
        return shown;
    }

    // Calls the chain `times` times from inside one frame.
    void CallChain(int times) {
        // A new Script is spawned for every call of this helper, so its frame count starts afresh
        // and key 1 is the very next Step.
        auto* script = Spawn("Caller")->AddComponent<Script>();
        script->at[1] = [this, times] {
            // The calls follow one another with no frame in between, so a stop that relied on a
            // later Update to take effect would be overrun.
            for (int i = 0; i < times; ++i) chain->cgkpoitckh();
        };
        Step();
    }

    Checkpointmanager* chain = nullptr;
    AudioSource* pickUpSound = nullptr;
};

// Drives through checkpoints 0 to 6 in turn, doing the whole path from trigger to chain, coins and
// sound.
TEST_F(CheckpointsTest, DrivingThroughTheShownCheckpointsTakesThemInOrderUpToSix) {
    LoadChain(10);
    ASSERT_EQ(Shown(), 0);
    // Entry k is the step expected after driving through checkpoint k. The seventh drive, through
    // checkpoint 6, leaves the chain at 6 although ten checkpoints exist.
    const std::vector<int> after = {1, 2, 3, 4, 5, 6, 6};
    for (size_t k = 0; k < after.size(); ++k) {
        SCOPED_TRACE("checkpoint " + std::to_string(k));
        // Without clearing, the line logged in an earlier round would satisfy the check of this
        // one.
        engine().log().ClearCaptured();
        GameObject* pickup = chain->ckharray[k]->transform()->Find("Pickup")->gameObject();
        // The Ref compares equal to null once its object is destroyed, which a raw pointer cannot
        // show; it has to be taken before the drive.
        Ref<GameObject> taken = pickup;
        DriveInto(chain->ckharray[k].get());
        StepPhysics(1);
        EXPECT_EQ(Shown(), after[k]);
        EXPECT_EQ(chain->CurrentCP, after[k]);
        EXPECT_TRUE(Logged("hgbhj"));
        EXPECT_NE(GameObject::Find("CheckpointCoins(Clone)"), nullptr) << "its coins are left behind";
        EXPECT_TRUE(pickUpSound->isPlaying());
        // The chime lasts 0.5 s and would still be sounding in the next round, so it is stopped to
        // let isPlaying prove a new start.
        pickUpSound->Stop();
        EXPECT_EQ(taken, nullptr) << "the pick-up is gone";
        // The vehicle leaves and a step passes, so that the next DriveInto is a fresh entry.
        DriveOut();
        StepPhysics(1);
    }
}

TEST_F(CheckpointsTest, APickUpIgnoresWhatIsNotThePlayerAndTakesItsCheckpointOnce) {
    LoadChain(10);
    // The walker has a collider and a body like a vehicle but is given no player tag, so the tag
    // is what keeps the chain at 0.
    GameObject* walker = Spawn("Walker");
    walker->AddComponent<BoxCollider>()->set_size({1, 2, 1});
    walker->AddComponent<Rigidbody>();
    MoveTo(walker, CheckpointPlace(0));
    StepPhysics(2);
    EXPECT_EQ(chain->CurrentCP, 0);
    EXPECT_FALSE(Logged("hgbhj"));
    // Two bodies tagged "Player" (a driver still beside the truck) come in in the same step.
    GameObject* driver = Spawn("Driver");
    // The tag makes this body count as the player. It stands 2 to the side of the centre, inside
    // the volume's half width of 4, and enters in the same step as the vehicle; counting both
    // would give step 2.
    driver->set_tag("Player");
    driver->AddComponent<BoxCollider>()->set_size({1, 2, 1});
    driver->AddComponent<Rigidbody>();
    MoveTo(driver, CheckpointPlace(0) + Vector3{2, 0, 0});
    DriveInto(chain->ckharray[0].get());
    StepPhysics(1);
    EXPECT_EQ(chain->CurrentCP, 1) << "one checkpoint, one step";
}

// A quest number and the step at which the chain has to stand still for it.
struct QuestStopCase {
    int quest;
    int stopsAt;
};

class QuestStop : public CheckpointsTest, public ::testing::WithParamInterface<QuestStopCase> {};

// Two calls bring the chain to 2 for every quest in the table. Twelve more show the stop: quest 0
// stays at 2, quests 1 and 3 at 6, where 14 free steps would run past index 9, the last of ten.
TEST_P(QuestStop, TheChainStopsWhereTheQuestLetsItHoweverOftenItIsCalled) {
    const QuestStopCase c = GetParam();
    LoadChain(10, c.quest);
    CallChain(2);
    EXPECT_EQ(chain->CurrentCP, 2);
    CallChain(12);
    EXPECT_EQ(chain->CurrentCP, c.stopsAt);
    EXPECT_EQ(Shown(), c.stopsAt);
}

INSTANTIATE_TEST_SUITE_P(Table, QuestStop,
                         ::testing::Values(QuestStopCase{0, 2}, QuestStopCase{1, 6}, QuestStopCase{3, 6}),
                         [](const auto& info) { return "Quest" + std::to_string(info.param.quest); });

// A starting step put in by hand and the step expected after a single call.
struct StepCase {
    int from;
    int to;  // after one call
};

class ChainStep : public CheckpointsTest, public ::testing::WithParamInterface<StepCase> {};

// Covers steps that play from 0 does not reach. The stop is at step 6 itself and not a ceiling: 6
// stays 6, yet 7 goes on to 8 and 8 to 9, while 9 stays as the last index. Steps outside the list,
// -1 and 12, are left untouched.
TEST_P(ChainStep, OneCallFromAStepSetInTheScene) {
    const StepCase c = GetParam();
    LoadChain(10);
    // LoadChain leaves checkpoint 0 visible, so the list is cleared first; otherwise Shown would
    // find two and give -2.
    for (auto& point : chain->ckharray) point->SetActive(false);
    chain->CurrentCP = c.from;
    // The cases -1 and 12 have no checkpoint to show, and indexing with them would read outside
    // the list.
    if (c.from >= 0 && c.from < 10) chain->ckharray[static_cast<size_t>(c.from)]->SetActive(true);
    CallChain(1);
    EXPECT_EQ(chain->CurrentCP, c.to);
    EXPECT_EQ(Shown(), c.to >= 0 && c.to < 10 ? c.to : -1);
}

INSTANTIATE_TEST_SUITE_P(Table, ChainStep,
                         ::testing::Values(StepCase{5, 6}, StepCase{6, 6}, StepCase{7, 8}, StepCase{8, 9},
                                           StepCase{9, 9}, StepCase{-1, -1}, StepCase{12, 12}),
                         [](const auto& info) {
                             // Test names may not contain a minus sign, so -1 is spelled out and
                             // gives FromMinus1.
                             return "From" + std::string(info.param.from < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(info.param.from));
                         });

// Three checkpoints have indices 0 to 2. The quest would allow step 3, so it is the list's length
// that holds the chain at 2, and the checkpoint on show must not be hidden before its successor is
// known to exist.
TEST_F(CheckpointsTest, AChainShorterThanTheStepStaysWhereItIsWithAWarning) {
    LoadChain(3);
    CallChain(2);
    ASSERT_EQ(chain->CurrentCP, 2);
    CallChain(1);
    EXPECT_EQ(chain->CurrentCP, 2);
    EXPECT_EQ(Shown(), 2) << "the last checkpoint it has stays up";
    EXPECT_TRUE(Logged("Checkpointmanager.ckharray has 3 entries; step 2 needs entry 3"));
}

// ---- the fail volume

TEST_F(CheckpointsTest, TheFailVolumeShowsItsPanelHalfASecondBeforeTheLevelReloads) {
    // Filled in by the setup callback through its reference captures, and used after LoadLevel has
    // returned.
    GameObject* panel = nullptr;
    Gameovertrigger* fail = nullptr;
    Loading* loading = nullptr;
    LoadMenu(0);
    LoadLevel({{0, 0, 0}}, -1, [&] {
        panel = Spawn("GameOverPanel");
        panel->SetActive(false);
        GameObject* water = Spawn("Water");
        water->transform()->set_position({0, 0, -400});
        auto* box = water->AddComponent<BoxCollider>();
        box->set_size({20, 4, 20});
        box->set_isTrigger(true);
        fail = water->AddComponent<Gameovertrigger>();
        fail->gameoverpannel = panel;
        GameObject* loader = Spawn("Loader");
        // The loader starts hidden, so its becoming active is the sign that the reload has begun.
        loader->SetActive(false);
        loading = loader->AddComponent<Loading>();
        game->Loader = loader;
    });
    RunStartSequence();
    MoveTo(Vehicle(), {0, 0, -400});
    StepPhysics(1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(fail->Once);
    // Counted from the step that fired the trigger: 24 steps make 0.48 s, just short of the half
    // second. The two single steps below bring it to 0.52 s, by which time the loader has to be
    // up.
    StepPhysics(24);  // 0.48 s
    EXPECT_FALSE(game->Loader->activeSelf()) << "the panel is up for half a second first";
    MoveTo(Vehicle(), kFarAway);
    StepPhysics(1);
    MoveTo(Vehicle(), {0, 0, -400});  // in again before the reload: it fires once
    StepPhysics(1);
    ASSERT_TRUE(game->Loader->activeSelf());
    // Scene 4 is the level itself, so failing starts it over.
    EXPECT_EQ(loading->DefaultSceneIndex, 4);
    // The second entry must not have queued another call that would load again.
    EXPECT_FALSE(fail->IsInvoking("isove"));
}

// ---- the alternatives shown in turn

TEST_F(CheckpointsTest, ShownHiddenAndShownAgainTheAlternativesCycleTwoZeroOneTwo) {
    GameObject* holder = nullptr;
    std::vector<GameObject*> pens;
    LoadLevel({{0, 0, 0}}, -1, [&] {
        holder = Spawn("PenAnimals");
        // Hidden while the list is being filled, so that the first showing is the one made by the
        // script.
        holder->SetActive(false);
        auto* pick = holder->AddComponent<RANDOMANIMALS>();
        for (int i = 0; i < 3; ++i) {
            pens.push_back(GameObject::Create("Pen" + std::to_string(i), holder->transform()));
            pens.back()->SetActive(i == 0);
            pick->currentPoint.push_back(pens.back());
        }
    });
    // Follows the convention of Shown: -1 for none, -2 for more than one.
    auto shownPen = [&] {
        int shown = -1;
        for (int i = 0; i < 3; ++i)
            if (pens[static_cast<size_t>(i)]->activeSelf()) shown = shown == -1 ? i : -2;
        return shown;
    };
    // The script sits on an object of its own, because one on the holder would stop getting
    // updates as soon as the holder is hidden.
    auto* script = Spawn("Director")->AddComponent<Script>();
    std::vector<int> seen;
    for (int round = 0; round < 4; ++round) {
        // Round r shows the holder on frame 1 + 2r and reads and hides it on frame 2 + 2r, so four
        // rounds take frames 1 to 8 and Step(9) covers them.
        script->at[1 + 2 * round] = [&] { holder->SetActive(true); };
        script->at[2 + 2 * round] = [&] {
            seen.push_back(shownPen());
            holder->SetActive(false);
        };
    }
    Step(9);
    // The pen visible at the start is 0, yet the first showing gives 2; the cycle then goes on to
    // 0, 1 and 2, so the place in it outlives the hiding.
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 1, 2}));
}

// One entry where three are needed: the pen stays as it was, the index stays 0, and the shortage
// goes to the log.
TEST_F(CheckpointsTest, TooFewAlternativesAreReportedAndNothingIsRead) {
    GameObject* holder = nullptr;
    GameObject* only = nullptr;
    LoadLevel({{0, 0, 0}}, -1, [&] {
        holder = Spawn("PenAnimals");
        holder->SetActive(false);
        only = GameObject::Create("Pen0", holder->transform());
        holder->AddComponent<RANDOMANIMALS>()->currentPoint = {only};
    });
    holder->SetActive(true);
    Step();
    EXPECT_TRUE(only->activeSelf());
    EXPECT_EQ(holder->GetComponent<RANDOMANIMALS>()->index, 0);
    EXPECT_TRUE(Logged("RANDOMANIMALS.currentPoint has 1 entries (3 needed)"));
}

// ---- what hangs under the active player

enum class Hanger { PlayerWorking, WeatherSytemJob };

// The same timing and placing are expected of two components that differ in what they carry.
class HangUnderPlayer : public CheckpointsTest, public ::testing::WithParamInterface<Hanger> {};

// PlayerWorking attaches its own object, WeatherSytemJob the object it is given. Both must wait a
// second, then take the active player as parent without shifting in the world.
TEST_P(HangUnderPlayer, OneSecondAfterShowingItGoesUnderTheActivePlayerWhereItStood) {
    GameObject* holder = nullptr;
    GameObject* carried = nullptr;
    LoadMenu(0);
    LoadLevel({{0, 0, 0}}, -1, [&] {
        holder = Spawn("Holder");
        holder->SetActive(false);
        if (GetParam() == Hanger::PlayerWorking) {
            holder->AddComponent<PlayerWorking>();
            carried = holder;
        } else {
            carried = Spawn("Rain");
            // playerTransform is the object to be carried here, whereas in PlayerWorking it ends
            // up holding the vehicle, as checked below.
            holder->AddComponent<WeatherSytemJob>()->playerTransform = carried;
        }
        // A place off the origin and a turn of 30 degrees make it visible if attaching reset the
        // pose or read it as relative to the vehicle.
        carried->transform()->SetPositionAndRotation({3, 8, -2}, Quaternion::Euler(0, 30, 0));
    });
    RunStartSequence();
    GameObject* vehicle = Vehicle();
    ASSERT_NE(vehicle, nullptr);
    MoveTo(vehicle, {50, 0, 50});
    auto* script = Spawn("Director")->AddComponent<Script>();
    script->at[1] = [&] { holder->SetActive(true); };
    // The first step shows the holder and 49 more make 0.98 s, so the object must still be without
    // a parent; the next step completes the second.
    StepPhysics(1 + 49);  // shown, then 0.98 s
    EXPECT_EQ(carried->transform()->parent(), nullptr);
    StepPhysics(1);  // 1 s
    ASSERT_EQ(carried->transform()->parent(), vehicle->transform());
    EXPECT_LT((carried->transform()->position() - Vector3{3, 8, -2}).magnitude(), 1e-4f);
    // The dot product of two unit quaternions is close to 1 when they describe the same rotation.
    EXPECT_GT(Quaternion::Dot(carried->transform()->rotation(), Quaternion::Euler(0, 30, 0)), 1 - 1e-5f);
    if (GetParam() == Hanger::PlayerWorking)
        EXPECT_EQ(holder->GetComponent<PlayerWorking>()->playerTransform.get(), vehicle);
    // The vehicle moves 30 along x, so the carried object goes from x 3 to 33.
    MoveTo(vehicle, {80, 0, 50});
    EXPECT_LT((carried->transform()->position() - Vector3{33, 8, -2}).magnitude(), 1e-3f) << "it travels with it";
}

INSTANTIATE_TEST_SUITE_P(Table, HangUnderPlayer, ::testing::Values(Hanger::PlayerWorking, Hanger::WeatherSytemJob),
                         [](const auto& info) {
                             return std::string(info.param == Hanger::PlayerWorking ? "PlayerWorking"
                                                                                    : "WeatherSytemJob");
                         });

}  // namespace
}  // namespace fh::test
