/*
 * Follows one quest from the start panel to the completion panel. The vehicle is driven into the
 * pick-up volume, stay events fill the rescue meter, the loading scene plays and a counting volume
 * or a direct call ends it. The next target is placed a frame later, and the drop-off repeats the
 * same pattern with unloading. Fixture helpers move objects and step physics, so the tests count
 * steps exactly: one for the entry, then one stay event per step.
 */
#include "LevelFixture.h"
#include "level/Coindestroy.h"
#include "platform/physics/SphereCollider.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

// Positions are floats that have been through transforms, so they are compared within a thousandth
// of a unit and not for equality.
bool Near(Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-3f; }

class QuestFlowTest : public LevelFixture {
protected:
    // Quest 0 drives to a drop-off, quest 1 to the work shop after the pick-up.
    void LoadTwoQuests(int level = 0) {
        LoadMenu(level);
        // The last value of each setup is the animal type: quest 0 carries type 1 and quest 1
        // carries type 0. The difference shows whether code picks animals by type or by quest
        // index.
        LoadLevel({{0, 0, 1}, {0, 0, 0}});
    }

    // From the level start through the full rescue meter at the pick-up point.
    void FillPickUp() {
        DriveInto(quests->PickUpPoint.get());
        // One step for the entry and 300 for the stay events, the exact number that fills the
        // meter with the default skip.
        StepPhysics(1 + 300);
    }

    // Sends a tagged animal into a counting volume of the given marks.
    Coindestroy* CountingVolume(int lap, int cp) {
        GameObject* go = Spawn("Counter");
        // Ten units away from where Animal() creates its object, so the two cannot touch until a
        // test moves the animal in.
        go->transform()->set_position({0, 0, 1000});
        auto* box = go->AddComponent<BoxCollider>();
        box->set_size({2, 2, 2});
        box->set_isTrigger(true);
        auto* counter = go->AddComponent<Coindestroy>();
        counter->CurrentLap = lap;
        counter->CurrentCP = cp;
        // The copies are given a fixed name because CoinBursts() recognises them by it.
        counter->coins = Prefab("CoinBurst", [](GameObject& root) { root.set_name("CoinBurst"); });
        counter->audioss = go->AddComponent<AudioSource>();
        return counter;
    }
    GameObject* Animal(std::string name, std::string tag = "Animal") {
        GameObject* go = Spawn(std::move(name));
        go->transform()->set_position({0, 0, 1010});
        go->set_tag(std::move(tag));
        go->AddComponent<SphereCollider>()->set_radius(0.5f);
        // Kinematic, so gravity and contacts leave the animal where the test puts it.
        go->AddComponent<Rigidbody>()->set_isKinematic(true);
        return go;
    }
    static int CoinBursts() {
        // Looks through every loaded scene, since the effect may be created in any of them, and
        // leaves out objects that are destroyed but still listed.
        int n = 0;
        for (Scene* s : Engine::Get().LoadedScenes())
            for (auto& o : s->objects()) n += o->name() == "CoinBurst" && !o->destroyed() ? 1 : 0;
        return n;
    }
};

TEST_F(QuestFlowTest, StartSequenceShowsOneForAFrameThenLaunchesTheQuest) {
    LoadTwoQuests();
    Step();  // the quest manager shows the start panel; the panel starts counting
    EXPECT_TRUE(startPanel->activeSelf());
    EXPECT_TRUE(Sent("Game_Playv37"));
    EXPECT_EQ(start->tesdiscription->text(), "Reach at parking point and pick the Animal");
    EXPECT_EQ(startNumber->text(), "");
    Step();
    EXPECT_EQ(startNumber->text(), "1");
    EXPECT_FALSE(quests->PickUpPoint->activeSelf());
    // The third frame ends the count, and in that same frame the panel goes away and the quest is
    // launched.
    Step();
    EXPECT_EQ(startNumber->text(), "");
    EXPECT_FALSE(startPanel->activeSelf());
    EXPECT_FALSE(start->continuebutton->activeSelf()) << "hidden again by the panel's own hiding";
    EXPECT_TRUE(quests->PickUpPoint->activeSelf());
    EXPECT_TRUE(quests->QuestInstructionBox->activeSelf());
    EXPECT_TRUE(quests->startengine->activeSelf());
    EXPECT_EQ(instruction->text(), "Pick Up The Animal!");
    EXPECT_TRUE(Sent("Level_startv371"));
    EXPECT_EQ(sounds->Count("trigger"), 1);
    EXPECT_TRUE(game->AllControls->activeSelf());
    EXPECT_TRUE(game->PlayerHUD->activeSelf());
    EXPECT_FALSE(game->FarmOwnerPlayer->activeSelf());
}

TEST_F(QuestFlowTest, LaunchPlacesThePickUpAtTheQuestMarkersAndDrivesTheQuestTruck) {
    LoadTwoQuests(1);
    RunStartSequence();
    EXPECT_EQ(quests->CurrentQuest, 1);
    GameObject* point = quests->PickUpPoint.get();
    EXPECT_TRUE(Near(point->transform()->position(), PickUpPlace(1)));
    EXPECT_TRUE(Near(point->transform()->localScale(), {1.5f, 1, 1.5f}));
    EXPECT_EQ(route->endTransform(), point);
    EXPECT_TRUE(game->MapNavigationActive);
    EXPECT_TRUE(waitingAnimals[0]->activeSelf()) << "quest 1 carries animal type 0";
    EXPECT_TRUE(Near(waitingAnimals[0]->transform()->position(), PickUpPlace(1) + Vector3{3, 0, 0}));
    EXPECT_TRUE(Record(1)->ArrowActvice->activeSelf());

    EXPECT_EQ(Vehicle(), game->TruckPlayer.get());
    EXPECT_TRUE(Vehicle()->activeSelf());
    EXPECT_TRUE(Near(Vehicle()->transform()->position(), LevelStartPlace(1)));
    EXPECT_FALSE(VehicleBody()->isKinematic());
    // The parked decoy gives way to the real truck, so the two are not on show together.
    EXPECT_FALSE(game->TruckDecoy->activeSelf());
    EXPECT_TRUE(game->TruckControls->activeSelf());
    EXPECT_EQ(map->player.get(), Vehicle());
    EXPECT_EQ(map->camera, game->TruckCamera->GetComponentInChildren<Camera>());
    // The fake route has logged nothing useful until a frame has run, because the aiming is done
    // per frame and not by the launch.
    Step();
    ASSERT_FALSE(route->aimed.empty()) << "the route is re-aimed every frame while navigation is on";
    EXPECT_EQ(route->aimed.back(), "PickUpPoint");
}

TEST_F(QuestFlowTest, RescueMeterFillsOneStepEveryThirdStayEvent) {
    LoadTwoQuests();
    RunStartSequence();
    DriveInto(quests->PickUpPoint.get());
    // This step delivers the entry only; the stay events are counted from the next step on.
    StepPhysics(1);
    EXPECT_TRUE(VehicleBody()->isKinematic()) << "frozen on entry";
    EXPECT_TRUE(game->RescueMeter->activeSelf());
    EXPECT_TRUE(quests->Faderpickanimals->activeSelf());
    EXPECT_FALSE(game->controls->activeSelf());
    EXPECT_TRUE(Sent("pickupcollisionstart1"));
    // Every third event adds 0.01, so 150 events give 50 steps and a fill of 0.5.
    StepPhysics(150);
    EXPECT_NEAR(MeterFill(), 0.5f, 1e-3f);
    // That makes 299 events: 99 full groups of three and two left over, hence 0.99 and no loading
    // scene yet.
    StepPhysics(149);
    EXPECT_FALSE(Record(0)->animals->activeSelf());
    EXPECT_NEAR(MeterFill(), 0.99f, 1e-3f);
    StepPhysics(1);
    EXPECT_TRUE(Record(0)->animals->activeSelf()) << "the 300th stay event fills the meter";
    EXPECT_TRUE(Record(0)->cameraanimals->activeSelf());
    EXPECT_TRUE(Record(0)->animalspath->activeSelf());
    EXPECT_TRUE(Sent("animalpickupstart1"));
    EXPECT_FALSE(game->RescueMeter->activeSelf());
    EXPECT_FLOAT_EQ(MeterFill(), 0.0f);
    EXPECT_FALSE(game->NavigationMap->activeSelf());
    EXPECT_FALSE(game->MapNavigationActive);
    EXPECT_FALSE(quests->QuestInstructionBox->activeSelf());
    auto* point = quests->PickUpPoint->GetComponent<AnimalPickUpPoint>();
    EXPECT_TRUE(point->Once);
    EXPECT_TRUE(quests->truckbackdoor->GetBool("down"));

    // Lined up at the loading marker; the stays that follow are ignored.
    EXPECT_TRUE(Near(Vehicle()->transform()->position(), PickUpPlace(0) + Vector3{1, 0, 1}));
    // Enough events to fill the meter a second time. The single analytics event shows that Once
    // blocks them.
    StepPhysics(300);
    EXPECT_EQ(SentCount("animalpickupstart1"), 1);
}

TEST_F(QuestFlowTest, WithNoSkipTheMeterFillsInOneHundredStayEvents) {
    LoadTwoQuests();
    RunStartSequence();
    // With a skip of 0 each stay event adds its 0.01, so 100 events take the place of 300.
    quests->PickUpPoint->GetComponent<AnimalPickUpPoint>()->StayTriggerFrameSkip = 0;
    DriveInto(quests->PickUpPoint.get());
    StepPhysics(1 + 99);
    EXPECT_FALSE(Record(0)->animals->activeSelf());
    StepPhysics(1);
    EXPECT_TRUE(Record(0)->animals->activeSelf());
}

TEST_F(QuestFlowTest, LeavingEarlyEmptiesTheMeterAndTheCountStartsOver) {
    LoadTwoQuests();
    RunStartSequence();
    auto* point = quests->PickUpPoint->GetComponent<AnimalPickUpPoint>();
    DriveInto(quests->PickUpPoint.get());
    // 200 events are 66 groups of three and two left over, so the meter and the skip count are
    // both part-way when the vehicle leaves.
    StepPhysics(1 + 200);
    DriveOut();  // frozen, so only an outside move takes it out
    StepPhysics(1);
    EXPECT_FALSE(game->RescueMeter->activeSelf());
    EXPECT_FLOAT_EQ(MeterFill(), 0.0f);
    EXPECT_EQ(point->PickUpDelayCounter, 0);
    EXPECT_EQ(point->FrameRateCounter, 0);

    DriveInto(quests->PickUpPoint.get());
    // If the earlier 200 events still counted, 100 more would have been enough; 299 must not be.
    StepPhysics(1 + 299);
    EXPECT_FALSE(point->Once) << "the earlier 200 events do not count";
    StepPhysics(1);
    EXPECT_TRUE(point->Once);
}

TEST_F(QuestFlowTest, ColliderNotTaggedPlayerDoesNotFillTheMeter) {
    LoadTwoQuests();
    RunStartSequence();
    Vehicle()->set_tag("Untagged");
    DriveInto(quests->PickUpPoint.get());
    // More steps than the 301 a tagged vehicle needs, so the tag is the only thing that keeps the
    // meter from filling.
    StepPhysics(400);
    EXPECT_FALSE(game->RescueMeter->activeSelf());
    EXPECT_FALSE(VehicleBody()->isKinematic());
}

TEST_F(QuestFlowTest, LoadingSceneEndsAtTheMarkedCountingVolumeAndPlacesTheDropOff) {
    LoadTwoQuests();
    RunStartSequence();
    FillPickUp();
    // Lap 3 with CP 0 is the mark that ends the loading scene; the test with lap 1 shows that
    // other volumes do not.
    Coindestroy* counter = CountingVolume(3, 0);
    // Taken while the object is alive: a Ref turns false once its object is destroyed, which a
    // plain pointer cannot tell.
    Ref<GameObject> counterObject = counter->gameObject();
    GameObject* first = Animal("Sheep");
    GameObject* second = Animal("Goat");
    // One step with both animals still outside, so that the move that follows is seen as an entry.
    StepPhysics(1);
    MoveTo(first, counter->transform()->position());
    MoveTo(second, counter->transform()->position());
    StepPhysics(1);  // both animals reach it in the same step
    // The volume lasts until the end of the frame and is still there when the second animal
    // arrives, so it has to remember that it was used. Otherwise the burst and the analytics
    // events would come twice.
    EXPECT_EQ(CoinBursts(), 1) << "the first animal uses the volume up";
    EXPECT_EQ(SentCount("animalpickupcomplete1"), 1);
    EXPECT_EQ(SentCount("pickup_animalv371"), 1);
    EXPECT_TRUE(game->NavigationMap->activeSelf());
    EXPECT_FALSE(Record(0)->animals->activeSelf());
    EXPECT_TRUE(Record(0)->ArrowBackActive->activeSelf());
    EXPECT_TRUE(quests->truckbackdoor->GetBool("up"));
    EXPECT_FALSE(quests->truckbackdoor->GetBool("down"));
    EXPECT_TRUE(Near(Vehicle()->transform()->position(), ResumePlace(0)));
    EXPECT_FALSE(counterObject) << "destroyed at the end of the frame";

    StepPhysics(1);  // the pick-up pop-up comes a frame later
    EXPECT_TRUE(pickUpPanel->activeSelf());
    EXPECT_FALSE(quests->PickUpPoint->activeSelf());
    EXPECT_TRUE(quests->DropOffPoint->activeSelf());
    EXPECT_TRUE(Near(quests->DropOffPoint->transform()->position(), DropOffPlace(0)));
    EXPECT_TRUE(Near(quests->DropOffPoint->transform()->localScale(), {2, 1, 2}));
    EXPECT_EQ(route->endTransform(), quests->DropOffPoint.get());
    EXPECT_TRUE(carriedAnimals[1]->activeSelf()) << "quest 0 carries animal type 1 on the vehicle";
    EXPECT_FALSE(waitingAnimals[1]->activeSelf());
    EXPECT_FALSE(VehicleBody()->isKinematic()) << "released";
    EXPECT_TRUE(Sent("QuestDropoffv381"));
    EXPECT_FALSE(quests->PickUpPoint->GetComponent<AnimalPickUpPoint>()->Once) << "reset when hidden";
}

TEST_F(QuestFlowTest, UnmarkedCountingVolumeOnlyShowsItsEffectAndIgnoresOtherColliders) {
    LoadTwoQuests();
    RunStartSequence();
    FillPickUp();
    Coindestroy* counter = CountingVolume(1, 0);
    Ref<GameObject> counterObject = counter->gameObject();
    // It is built like an animal but tagged as the player, so only the tag can be the reason it is
    // ignored. The volume must survive it to be used by the sheep afterwards.
    GameObject* truck = Animal("Truck", "Player");
    StepPhysics(1);
    MoveTo(truck, counter->transform()->position());
    StepPhysics(2);
    EXPECT_EQ(CoinBursts(), 0);
    EXPECT_TRUE(counterObject);

    GameObject* sheep = Animal("Sheep");
    StepPhysics(1);
    MoveTo(sheep, counter->transform()->position());
    StepPhysics(2);
    EXPECT_EQ(CoinBursts(), 1);
    EXPECT_FALSE(counterObject) << "used up";
    EXPECT_TRUE(Record(0)->animals->activeSelf()) << "the loading scene goes on";
    EXPECT_FALSE(Sent("animalpickupcomplete1"));
}

TEST_F(QuestFlowTest, DropOffHidesTheCarriedAnimalAtOnceThenUnloadsAndCompletes) {
    LoadTwoQuests();
    RunStartSequence();
    FillPickUp();
    // Ends the loading scene by a direct call, in place of the animal walking into a counting
    // volume.
    quests->PickUpPoint->GetComponent<AnimalPickUpPoint>()->Activenextload();
    // The drop-off point appears a frame after the loading scene ends, so the check needs this
    // step.
    StepPhysics(1);
    ASSERT_TRUE(quests->DropOffPoint->activeSelf());
    ASSERT_TRUE(carriedAnimals[1]->activeSelf());

    DriveInto(quests->DropOffPoint.get());
    StepPhysics(1);
    // The carried animal goes on entry, 300 stay events before the unloading scene puts its own
    // animals on show.
    EXPECT_FALSE(carriedAnimals[1]->activeSelf()) << "before the meter fills";
    EXPECT_TRUE(VehicleBody()->isKinematic());
    EXPECT_TRUE(Sent("dropoffcollisionstart1"));
    StepPhysics(300);
    EXPECT_TRUE(Record(0)->animalsload->activeSelf());
    EXPECT_TRUE(Sent("animaldropoffstart1"));
    EXPECT_TRUE(Near(Vehicle()->transform()->position(), DropOffPlace(0) + Vector3{1, 0, 1}));
    EXPECT_FALSE(quests->Fader->activeSelf());

    // The fader is still hidden up to this call: the end of the unloading scene starts the
    // completion, not the full meter.
    quests->DropOffPoint->GetComponent<AnimalDropOffPoint>()->Activenextload();
    EXPECT_FALSE(Record(0)->animalsload->activeSelf());
    EXPECT_TRUE(quests->Fader->activeSelf());
    EXPECT_FALSE(game->AllControls->activeSelf());
    EXPECT_TRUE(game->controls->activeSelf()) << "the next quest's vehicle answers once the whole set is back";
    EXPECT_TRUE(game->PlayerHUD->activeSelf()) << "hidden by the fader, shown again by the completion";
    EXPECT_FALSE(Record(0)->Qauestendscen->activeSelf());
    EXPECT_FALSE(game->levelpointsone[0]->activeSelf());
    EXPECT_FALSE(game->levelpointsone[1]->activeSelf());
    EXPECT_TRUE(Sent("dropoff_locationv371"));
}

TEST_F(QuestFlowTest, CompletionPanelComesOneAndAHalfSecondsAfterTheFader) {
    LoadTwoQuests();
    // A job number that differs from the quest index, to show that completion is stored under the
    // current job and not under quest 0.
    keys::CurrentJob.Set(7);
    RunStartSequence();
    quests->ActivateCompletionFader();
    // 1.4 s and then 1.55 s enclose the delay of one and a half seconds.
    Advance(1.4);
    EXPECT_FALSE(completePanel->activeSelf());
    EXPECT_FALSE(SCOREMANAGER::gameOver());
    Advance(0.15);
    EXPECT_TRUE(completePanel->activeSelf());
    EXPECT_TRUE(SCOREMANAGER::gameOver());
    EXPECT_EQ(keys::JobCompleted(7).Get(), 1);
    EXPECT_EQ(sounds->Count("win"), 1);
}

TEST_F(QuestFlowTest, ReturnPointReusesTheDropOffVolumeWithoutItsScale) {
    LoadTwoQuests();
    RunStartSequence();
    // Shown by hand, because no pick-up was made here and the later check needs something to hide.
    carriedAnimals[1]->SetActive(true);
    quests->PlaceReturnPoint();
    GameObject* point = quests->DropOffPoint.get();
    EXPECT_TRUE(point->activeSelf());
    EXPECT_TRUE(Near(point->transform()->position(), DropOffPlace(0)));
    // The same marker gives a scale of 2, 1, 2 when it is placed as a drop-off, so the scale is
    // left out on purpose for the return.
    EXPECT_TRUE(Near(point->transform()->localScale(), {1, 1, 1}));
    EXPECT_EQ(instruction->text(), "Return To Farm!");
    EXPECT_TRUE(quests->QuestInstructionBox->activeSelf());
    EXPECT_FALSE(carriedAnimals[1]->activeSelf());
    EXPECT_EQ(route->endTransform(), quests->PickUpPoint.get()) << "the route keeps its end";

    DriveInto(point);
    StepPhysics(1 + 300);
    EXPECT_TRUE(Record(0)->animalsload->activeSelf()) << "then unloads like a drop-off point";
}

TEST_F(QuestFlowTest, QuestTypeWithoutFurtherTargetStillReleasesTheVehicle) {
    LoadMenu(0);
    // The first value is the quest type, and 5 is one for which no drop-off or delivery point is
    // placed.
    LoadLevel({{5, 0, 0}});
    RunStartSequence();
    FillPickUp();
    quests->PickUpPoint->GetComponent<AnimalPickUpPoint>()->Activenextload();
    // Both sets are hidden by hand, so that finding them shown again proves the release step ran
    // even without a next target.
    game->AllControls->SetActive(false);
    game->PlayerHudItems->SetActive(false);
    StepPhysics(1);
    EXPECT_TRUE(pickUpPanel->activeSelf());
    EXPECT_FALSE(quests->DropOffPoint->activeSelf());
    EXPECT_FALSE(quests->DeliveryPoint->activeSelf());
    EXPECT_TRUE(game->AllControls->activeSelf());
    EXPECT_TRUE(game->PlayerHudItems->activeSelf());
    EXPECT_FALSE(VehicleBody()->isKinematic());
}

}  // namespace
}  // namespace fh::test
