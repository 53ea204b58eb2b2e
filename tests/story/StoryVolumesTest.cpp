/*
 * Walks tagged bodies into two trigger volumes of a loaded level and checks what the game does in
 * answer. The first volume plays the quest's start cutscene and then hands over to the quest
 * manager's shots; the second places the pick-up point and puts the player into a vehicle. Both
 * fire once and are armed again by being hidden. A test loads the level, lets the opening run, and
 * then moves people by setting their position and stepping physics.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelFixture.h"
// The rig holds its live camera by handle, which needs the full class.
#include "platform/animation/VirtualCamera.h"
#include "platform/animation/CameraRig.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "story/PlayableCharacterTrigger.h"
#include "story/VehicleEntryPoint.h"

namespace fh::test {
namespace {

// A level whose quest 0 opens with the farm owner on foot at the start-cutscene
// volume, which carries the trigger; the vehicle entry volume carries its own.
// Both are trigger boxes with a marker; people on foot are bodies tagged "Player".
class StoryVolumesTest : public LevelFixture {
protected:
    // Dress goes to LoadLevel as a callback so that the quest record and its volumes are in place
    // before RunStartSequence plays the opening that needs them.
    void LoadWalkQuest(int character) {
        LoadMenu(0);
        LoadLevel({{0, character, 0}}, -1, [this] { Dress(); });
        RunStartSequence();
    }

    // Gives quest 0 the objects its opening and cutscene use. Most are created hidden, so a test
    // that later finds one active knows the game showed it.
    void Dress() {
        JobStats* job = Record(0);
        job->QuestOpening = JobStats::kOpensAtStartCutsceneVolume;
        job->Qaueststartcutscen = Hidden("StartCutscene");
        for (int i = 0; i < 3; ++i) {
            job->CutscenePoints.push_back(Hidden("Shot" + std::to_string(i)));
            job->CutsceneObjects.push_back(Hidden("ShotObject" + std::to_string(i)));
        }
        // The per-shot lists run in parallel with the three points and objects made above; a
        // change in the number of shots has to be made in all of them.
        job->CutsceneTimes = {2, 3, 4};
        job->CameraTraversalTime = {1, 1, 1};
        job->CutsceneSubtitle = {"S0", "S1", "S2"};
        job->CharacterStartingPlace = Spawn("CharacterStartingPlace");
        trigger = Volume<PlayableCharacterTrigger>("StartCutsceneVolume", {40, 0, 40});
        job->StartCutsceneVolume = trigger->gameObject();
        entry = Volume<VehicleEntryPoint>("VehicleEntryPoint", {});
        entry->MapSprite = Spawn("MapSprite");
        entry->MapSprite->transform()->SetParent(entry->transform());
        quests->VehicleEntryPoint = entry->gameObject();
        quests->CutSceneCamera = Hidden("CutSceneCamera");
        quests->CutSceneCamera->AddComponent<fh::CameraRig>();
        quests->CutSceneCameraDailog = Hidden("CutSceneCameraDailog");
        quests->CutsceneSubtitleBox = Hidden("CutsceneSubtitleBox");
        quests->CutsceneSubtitleText = Spawn("CutsceneSubtitleText")->AddComponent<Text>();
        quests->CharacterDialogBox = Hidden("CharacterDialogBox");
        // The farm owner comes from the level without this test's tag and body, which the volumes
        // need to notice him.
        Walker(game->FarmOwnerPlayer.get());
    }

    static GameObject* Hidden(std::string name) {
        GameObject* go = Spawn(std::move(name));
        go->SetActive(false);
        return go;
    }
    // T has to offer a Particles field. The object is inactive while its parts are added, so the
    // volume goes live when the opening or a test activates it.
    template <class T>
    static T* Volume(std::string name, Vector3 at) {
        GameObject* go = Hidden(std::move(name));
        go->transform()->set_position(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->set_size({8, 4, 8});
        box->set_isTrigger(true);
        T* point = go->AddComponent<T>();
        point->Particles = Spawn("Particles");
        point->Particles->transform()->SetParent(go->transform());
        return point;
    }
    // Someone on foot the volumes see: tagged "Player", with a collider and a body.
    static GameObject* Walker(GameObject* go) {
        go->set_tag("Player");
        go->AddComponent<BoxCollider>()->set_size({1, 2, 1});
        // A kinematic body is not pushed about by forces, so a walker stays where MoveTo puts it.
        go->AddComponent<Rigidbody>()->set_isKinematic(true);
        return go;
    }
    // Moves `who` into `volume`: the engine reports the entry in the next physics step.
    void WalkInto(GameObject* who, const Component* volume) {
        MoveTo(who, volume->transform()->position());
        StepPhysics(1);
    }
    // The physics step lets the engine register the exit, so that a later WalkInto counts as a new
    // entry.
    void WalkOut(GameObject* who) {
        MoveTo(who, kFarAway);
        StepPhysics(1);
    }
    // Whole frames until the scaled time is one frame short of `t`.
    void RunToJustBefore(double t) {
        while (engine().time().time + 1.0 / 60 + 1e-6 < t) Step();
    }
    // Reads the object's own flag, not its parents': particles under a hidden volume can still
    // count as shown. A null reference counts as not shown.
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }

    // Dress sets both pointers anew on each load, so they belong to the level loaded last.
    PlayableCharacterTrigger* trigger = nullptr;
    VehicleEntryPoint* entry = nullptr;
};

TEST_F(StoryVolumesTest, TheFarmOwnerStartsTheCutsceneWhichHandsOverAfterItsLength) {
    LoadWalkQuest(0);
    ASSERT_TRUE(Shown(trigger->gameObject())) << "the walk opening shows the volume";
    ASSERT_TRUE(Shown(trigger->Particles));
    // The map flag, the HUD items and the instruction box are switched on by hand so that finding
    // them off afterwards proves the entry did it.
    game->MapNavigationActive = true;
    game->PlayerHudItems->SetActive(true);
    quests->QuestInstructionBox->SetActive(true);
    // The opening may have played sounds already, so the test compares with a count taken here.
    const int sounds0 = sounds->Count("trigger");
    WalkInto(game->FarmOwnerPlayer.get(), trigger);
    const double entered = engine().time().time;
    JobStats* job = Record(0);
    EXPECT_TRUE(trigger->Once);
    EXPECT_FALSE(Shown(trigger->Particles));
    EXPECT_TRUE(Shown(job->Qaueststartcutscen));
    EXPECT_FALSE(Shown(quests->QuestInstructionBox));
    EXPECT_FALSE(Shown(game->PlayerHudItems));
    for (auto* hidden : {&game->FarmOwnerPlayer, &game->FarmOwnerCamera, &game->FarmOwnerPlayerControls})
        EXPECT_FALSE(Shown(*hidden)) << (*hidden)->name();
    EXPECT_FALSE(game->MapNavigationActive);
    EXPECT_EQ(sounds->Count("trigger"), sounds0 + 1);

    // Someone else walking in meanwhile starts nothing more.
    GameObject* other = Walker(Spawn("Passer-by"));
    // Half a second into the cutscene, a second person tagged "Player" enters; Once is already
    // set, so no sound is added.
    Step(30);
    WalkInto(other, trigger);
    EXPECT_EQ(sounds->Count("trigger"), sounds0 + 1);

    // One frame before the cutscene's length is up its object is still on and no shot has begun;
    // the next step makes the whole exchange.
    RunToJustBefore(entered + PlayableCharacterTrigger::kCutsceneTime);
    EXPECT_TRUE(Shown(job->Qaueststartcutscen)) << "not before its length";
    EXPECT_FALSE(Shown(quests->CutSceneCamera));
    EXPECT_FALSE(Shown(job->CutscenePoints[0]));
    Step();
    EXPECT_FALSE(Shown(job->Qaueststartcutscen));
    EXPECT_TRUE(Shown(quests->CutSceneCamera));
    EXPECT_TRUE(Shown(quests->CutSceneCameraDailog));
    EXPECT_TRUE(Shown(job->CutscenePoints[0])) << "shot 0 of the quest manager";
    EXPECT_EQ(quests->CutsceneSubtitleText->text(), "S0");
    // Three seconds is longer than the 2 that CutsceneTimes gives shot 0, so shot 1 must have come
    // without a further call.
    Advance(3);
    EXPECT_TRUE(Shown(job->CutscenePoints[1])) << "the shots go on by themselves";
}

TEST_F(StoryVolumesTest, HiddenAndShownAgainTheStartVolumeFiresAgain) {
    LoadWalkQuest(0);
    WalkInto(game->FarmOwnerPlayer.get(), trigger);
    ASSERT_TRUE(trigger->Once);
    // Hiding the volume is what arms it: Once is cleared and the particles return while it is
    // still inactive.
    trigger->gameObject()->SetActive(false);
    EXPECT_FALSE(trigger->Once);
    EXPECT_TRUE(Shown(trigger->Particles));
    Advance(50);  // the first entry's cutscene has run its course
    // Switched off by hand so that finding it on at the end can only be the work of the second
    // entry.
    Record(0)->Qaueststartcutscen->SetActive(false);
    trigger->gameObject()->SetActive(true);
    GameObject* owner = game->FarmOwnerPlayer.get();
    // The first entry hid the farm owner, and he has to be active again to be noticed. He still
    // stands in the volume, so he is moved out first to make the next step inward a real entry.
    owner->SetActive(true);
    WalkOut(owner);
    WalkInto(owner, trigger);
    EXPECT_TRUE(trigger->Once);
    EXPECT_TRUE(Shown(Record(0)->Qaueststartcutscen));
}

// The driver walks into the entry volume: the pick-up point is placed and the
// player is put into the quest character's vehicle, once until the volume is
// hidden and shown again. A character outside the table only places the point.
TEST_F(StoryVolumesTest, TheVehicleEntryPlacesThePickUpAndSwitchesByQuestCharacter) {
    // The vehicle is a pointer to a GameManager member, not an object, because each case loads its
    // own level and so has its own vehicles.
    struct Case {
        int character;
        Ref<GameObject> GameManager::*vehicle;  // null: no switch
    };
    const Case cases[] = {{0, &GameManager::TruckPlayer},
                          {1, &GameManager::BigTruckPlayer},
                          {2, &GameManager::HelicopterPlayer},
                          {7, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE("quest character " + std::to_string(c.character));
        // Emptied so that the coming load does not build on the previous case's quest records.
        records.clear();
        LoadWalkQuest(c.character);
        ASSERT_EQ(game->ActivePlayer.get(), game->FarmOwnerPlayer.get()) << "the walk opening stays on foot";
        // The volume is placed and shown by hand here, standing in for the part of the quest that
        // would lead up to it.
        quests->PlaceVehiclePoint();
        entry->gameObject()->SetActive(true);
        // The driver is a separate walker, not the active player: the volume goes by the tag, and
        // the switch changes the game's active player whoever walked in.
        GameObject* driver = Walker(Spawn("Driver"));
        const int sounds0 = sounds->Count("trigger");
        WalkInto(driver, entry);
        EXPECT_TRUE(entry->Once);
        EXPECT_FALSE(Shown(entry->Particles));
        EXPECT_TRUE(Shown(quests->PickUpPoint));
        EXPECT_EQ(quests->PickUpPoint->transform()->position(), PickUpPlace(0));
        EXPECT_EQ(route->end.get(), quests->PickUpPoint.get());
        // Character 7 has no vehicle, so the farm owner is expected to remain the active player,
        // although the pick-up point is still placed and the sound played.
        GameObject* expected = c.vehicle ? (game->*c.vehicle).get() : game->FarmOwnerPlayer.get();
        EXPECT_EQ(game->ActivePlayer.get(), expected);
        EXPECT_EQ(sounds->Count("trigger"), sounds0 + 1);

        // Hidden by hand, since a point left visible could not show whether the second entry
        // placed it again.
        quests->PickUpPoint->SetActive(false);
        WalkOut(driver);
        WalkInto(driver, entry);
        EXPECT_FALSE(Shown(quests->PickUpPoint)) << "a second entry is ignored";
        EXPECT_EQ(sounds->Count("trigger"), sounds0 + 1);

        // Also hidden by hand, so that its return proves that hiding the volume restores the map
        // sprite as well as the particles.
        entry->MapSprite->SetActive(false);
        entry->gameObject()->SetActive(false);
        EXPECT_FALSE(entry->Once);
        EXPECT_TRUE(Shown(entry->Particles));
        EXPECT_TRUE(Shown(entry->MapSprite));
        entry->gameObject()->SetActive(true);
        // WalkOut moves the driver before it steps physics, so the reopened volume is first
        // simulated with him outside. The entry that follows is then the one that adds the second
        // sound.
        WalkOut(driver);
        WalkInto(driver, entry);
        EXPECT_TRUE(Shown(quests->PickUpPoint)) << "armed again";
        EXPECT_EQ(sounds->Count("trigger"), sounds0 + 2);
    }
}

// Only someone tagged "Player" counts.
TEST_F(StoryVolumesTest, AnUntaggedWalkerStartsNothing) {
    LoadWalkQuest(0);
    GameObject* cow = Walker(Spawn("Cow"));
    // Walker has just set the tag to "Player"; overwriting it leaves the collider and body in
    // place, so the tag is the one difference from a walker who would be noticed.
    cow->set_tag("Animal");
    WalkInto(cow, trigger);
    quests->PlaceVehiclePoint();
    // The entry volume has to be active for this check to mean anything, as a hidden one would
    // ignore the cow in any case.
    entry->gameObject()->SetActive(true);
    WalkInto(cow, entry);
    EXPECT_FALSE(trigger->Once);
    EXPECT_FALSE(entry->Once);
    EXPECT_FALSE(Shown(quests->PickUpPoint));
    EXPECT_FALSE(Shown(Record(0)->Qaueststartcutscen));
}

}  // namespace
}  // namespace fh::test
