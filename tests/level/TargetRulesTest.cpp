/*
 * Drives quests through their target points and checks what depends on the quest number: how the
 * vehicle is lined up, which back door moves, whether a scene or a cutscene follows, what the
 * helicopter pointer aims at and which quests begin at the work shop. LoadTruckQuests and
 * LoadLongList load the level and run the start sequence; a test then fills a meter or calls a
 * quest step directly and reads the shared game and quest objects. Quest numbers count from zero,
 * but the event names written out here end in the number plus one: quest 11 sends
 * pickup_cutscenv3712.
 */
#include "LevelFixture.h"
#include "ads/AnalyticsEvents.h"

namespace fh::test {
namespace {

bool Near(Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-3f; }
// q and -q are the same rotation, hence the absolute value. A dot product of 0.9999 allows about
// 1.6 degrees of difference, far less than the gap between any two yaws used here.
bool SameRotation(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 0.9999f; }
Quaternion Yaw(float degrees) { return Quaternion::Euler(0, degrees, 0); }

// The three yaws differ from each other and from the vehicle's reset yaw of 0, so the final
// rotation tells which source it was taken from. LoadTruckQuests applies kPointYaw; the other two
// are expected values that must agree with the level's line-up markers.
constexpr float kPointYaw = 30;    // the pick-up and drop-off markers (and so the points)
constexpr float kPickUpYaw = 90;   // the loading line-up marker
constexpr float kDropOffYaw = 45;  // the unloading line-up marker

// What a full meter does to the vehicle: move it to the marker and turn it like the marker, turn
// it like the marker on the spot, turn it like the target point on the spot, or leave it as it is.
enum class Expect { PositionRotation, Rotation, PointRotation, Nothing };
enum class Door { None, Truck, TruckA };

// Thirteen truck quests, numbered like the level's first ones.
class TargetRulesTest : public LevelFixture {
protected:
    // The marker rotations have to be set between loading and the start sequence, because that
    // sequence already places the pick-up point from its marker.
    void LoadTruckQuests(int level) {
        LoadMenu(level);
        LoadLevel(std::vector<QuestSetup>(13, QuestSetup{0, 0, 0}));
        for (JobStats* job : records) {
            job->PickUpPosition->transform()->set_rotation(Yaw(kPointYaw));
            job->DropOffPosition->transform()->set_rotation(Yaw(kPointYaw));
        }
        RunStartSequence();
        for (GameObject* point : {quests->PickUpPoint.get(), quests->DropOffPoint.get()}) {
            // With no skipped frames every stay event is a meter step, so a full meter takes 100
            // events instead of 300. Each point is asked for both components and only the one it
            // has is changed.
            if (auto* p = point->GetComponent<AnimalPickUpPoint>()) p->StayTriggerFrameSkip = 0;
            if (auto* p = point->GetComponent<AnimalDropOffPoint>()) p->StayTriggerFrameSkip = 0;
        }
    }
    // Drives in and stays until the meter (no skip) is full.
    void Fill(GameObject* point) {
        DriveInto(point);
        // One step to enter the volume, then one stay event for each of the 100 meter steps.
        StepPhysics(1 + 100);
    }
    // Both flags are read, so a door counts as lowered only when "down" was set and "up" was
    // cleared, and the other way round for Raised.
    bool Lowered(const Ref<Animator>& door) const { return door->GetBool("down") && !door->GetBool("up"); }
    bool Raised(const Ref<Animator>& door) const { return door->GetBool("up") && !door->GetBool("down"); }
    // Stricter than two false flags: a parameter that was set to false still exists, so this holds
    // only while nobody has written to the animator.
    bool Untouched(const Ref<Animator>& door) const { return !door->HasParameter("up") && !door->HasParameter("down"); }

    // Both doors are compared each time, so lowering the wrong one, or both, fails too.
    void ExpectLowered(Door door) {
        EXPECT_EQ(Lowered(quests->truckbackdoor), door == Door::Truck);
        EXPECT_EQ(Lowered(quests->truckbackdoorA), door == Door::TruckA);
        if (door == Door::None) {
            EXPECT_TRUE(Untouched(quests->truckbackdoor));
            EXPECT_TRUE(Untouched(quests->truckbackdoorA));
        }
    }
    // stoodAt is where the vehicle was before the meter filled. The marker's position matters to
    // PositionRotation alone, and markerYaw to the first two cases.
    void ExpectLinedUp(Expect expect, Vector3 stoodAt, Vector3 marker, float markerYaw) {
        Transform* t = Vehicle()->transform();
        switch (expect) {
            case Expect::PositionRotation:
                EXPECT_TRUE(Near(t->position(), marker));
                EXPECT_TRUE(SameRotation(t->rotation(), Yaw(markerYaw)));
                break;
            case Expect::Rotation:
                EXPECT_TRUE(Near(t->position(), stoodAt)) << "turned where it stands";
                EXPECT_TRUE(SameRotation(t->rotation(), Yaw(markerYaw)));
                break;
            case Expect::PointRotation:
                EXPECT_TRUE(Near(t->position(), stoodAt));
                EXPECT_TRUE(SameRotation(t->rotation(), Yaw(kPointYaw))) << "the point's own rotation";
                break;
            case Expect::Nothing:
                EXPECT_TRUE(Near(t->position(), stoodAt));
                EXPECT_TRUE(SameRotation(t->rotation(), Quaternion::identity()));
                break;
        }
    }
};

struct LineUpCase {
    int quest;
    const char* vehicle;
    Expect pickUp;
    Expect dropOff;
    Door lowered;  // when either meter fills
    // Not a free choice of all three values: the test takes anything but Truck to mean TruckA, so
    // None would not mean that no door is raised.
    Door raised;   // when either scene ends
};

class LineUpAndBackDoor : public TargetRulesTest, public ::testing::WithParamInterface<LineUpCase> {};

TEST_P(LineUpAndBackDoor, LoadingAndUnloadingFollowTheQuestTables) {
    const LineUpCase c = GetParam();
    LoadTruckQuests(c.quest);
    ASSERT_EQ(Vehicle()->name(), c.vehicle);
    int r = c.quest;

    Fill(quests->PickUpPoint.get());
    // The shown animals tell that the loading scene has begun, which is when the line-up and the
    // door are settled.
    ASSERT_TRUE(Record(r)->animals->activeSelf());
    ExpectLinedUp(c.pickUp, quests->PickUpPoint->transform()->position(), PickUpPlace(r) + Vector3{1, 0, 1},
                  kPickUpYaw);
    ExpectLowered(c.lowered);

    // Called directly instead of waiting for the scene to play out. It raises the door, and the
    // drop-off point is found shown one physics step later.
    quests->PickUpPoint->GetComponent<AnimalPickUpPoint>()->Activenextload();
    EXPECT_TRUE(Raised(c.raised == Door::Truck ? quests->truckbackdoor : quests->truckbackdoorA));
    StepPhysics(1);
    ASSERT_TRUE(quests->DropOffPoint->activeSelf());
    // Wipes out what the pick-up left behind. A rotation or a "down" flag seen after the second
    // meter must then come from the drop-off, and Expect::Nothing can compare with the identity.
    Vehicle()->transform()->set_rotation(Quaternion::identity());
    quests->truckbackdoor->SetBool("down", false);
    quests->truckbackdoorA->SetBool("down", false);

    Fill(quests->DropOffPoint.get());
    ASSERT_TRUE(Record(r)->animalsload->activeSelf());
    ExpectLinedUp(c.dropOff, quests->DropOffPoint->transform()->position(), DropOffPlace(r) + Vector3{1, 0, 1},
                  kDropOffYaw);
    // ExpectLowered cannot be used again: for Door::None it demands untouched animators, and both
    // have been written to by now. "up" is still set from the first scene, so Lowered also proves
    // that the second meter clears it.
    EXPECT_EQ(Lowered(quests->truckbackdoor), c.lowered == Door::Truck);
    EXPECT_EQ(Lowered(quests->truckbackdoorA), c.lowered == Door::TruckA);

    quests->DropOffPoint->GetComponent<AnimalDropOffPoint>()->Activenextload();
    EXPECT_TRUE(Raised(c.raised == Door::Truck ? quests->truckbackdoor : quests->truckbackdoorA));
    EXPECT_TRUE(quests->Fader->activeSelf());
}

using E = Expect;
using D = Door;
// Quest 4 is the one row whose doors differ: no door is lowered by the meter, yet the first
// truck's door is raised afterwards. Quests 8 and 9 line up differently at the two points, which
// is why pickUp and dropOff are separate columns.
INSTANTIATE_TEST_SUITE_P(
    Table, LineUpAndBackDoor,
    ::testing::Values(LineUpCase{0, "TruckPlayer", E::PositionRotation, E::PositionRotation, D::Truck, D::Truck},
                      LineUpCase{2, "TruckPlayer", E::PositionRotation, E::PositionRotation, D::Truck, D::Truck},
                      LineUpCase{3, "TruckPlayerjeep", E::Rotation, E::Rotation, D::Truck, D::Truck},
                      LineUpCase{4, "TruckPlayerpickup", E::PositionRotation, E::PositionRotation, D::None, D::Truck},
                      LineUpCase{5, "TruckPlayerhighway", E::PositionRotation, E::PositionRotation, D::TruckA,
                                 D::TruckA},
                      LineUpCase{6, "TruckPlayerhighway", E::PointRotation, E::PointRotation, D::TruckA, D::TruckA},
                      LineUpCase{7, "TruckPlayerhighway", E::PointRotation, E::PointRotation, D::TruckA, D::TruckA},
                      LineUpCase{8, "TruckPlayerhighway", E::Nothing, E::Rotation, D::TruckA, D::TruckA},
                      LineUpCase{9, "TruckPlayerhighway", E::PositionRotation, E::Rotation, D::TruckA, D::TruckA},
                      LineUpCase{10, "TruckPlayerhighway", E::Nothing, E::Nothing, D::TruckA, D::TruckA}),
    [](const auto& info) { return "Quest" + std::to_string(info.param.quest); });

TEST_F(TargetRulesTest, QuestsFromElevenOnSkipTheLoadingSceneForThePickUpCutscene) {
    LoadTruckQuests(11);
    Fill(quests->PickUpPoint.get());
    EXPECT_FALSE(Record(11)->animals->activeSelf());
    EXPECT_TRUE(Record(11)->PickupCutscene->activeSelf());
    EXPECT_TRUE(Sent("pickup_cutscenv3712"));
    EXPECT_FALSE(game->AllControls->activeSelf());
    EXPECT_FALSE(game->PlayerHudItems->activeSelf());
    // The vehicle is already at its resume place while the cutscene still runs, not just after it.
    EXPECT_TRUE(Near(Vehicle()->transform()->position(), ResumePlace(11)));
    EXPECT_TRUE(Lowered(quests->truckbackdoorA)) << "raised by the cutscene start, lowered by the meter step";
    EXPECT_TRUE(game->controls->activeSelf());

    // 3.9 seconds and then 4.05 in total put the cutscene's end at about four seconds. The panel,
    // the drop-off point and the controls must wait for that end.
    Advance(3.9);
    EXPECT_TRUE(Record(11)->PickupCutscene->activeSelf());
    EXPECT_FALSE(pickUpPanel->activeSelf());
    Advance(0.15);
    EXPECT_FALSE(Record(11)->PickupCutscene->activeSelf());
    EXPECT_TRUE(Sent("pickup_animalv3712"));
    EXPECT_TRUE(pickUpPanel->activeSelf());
    EXPECT_TRUE(quests->DropOffPoint->activeSelf());
    EXPECT_TRUE(game->AllControls->activeSelf());
    EXPECT_FALSE(VehicleBody()->isKinematic());
}

TEST_F(TargetRulesTest, QuestTenGoesStraightOnWithoutCutscene) {
    LoadTruckQuests(10);
    Fill(quests->PickUpPoint.get());
    // Same call on the quest just below the limit of eleven: no cutscene is shown or reported, and
    // the pick-up event goes out at once.
    quests->LaunchPickUpCutscene();
    EXPECT_FALSE(Record(10)->PickupCutscene->activeSelf());
    EXPECT_FALSE(Sent("pickup_cutscenv3711"));
    EXPECT_TRUE(Sent("pickup_animalv3711"));
    EXPECT_TRUE(Near(Vehicle()->transform()->position(), ResumePlace(10)));
    StepPhysics(1);
    EXPECT_TRUE(pickUpPanel->activeSelf());
}

TEST_F(TargetRulesTest, DropOffFromElevenOnCompletesAtOnce) {
    LoadTruckQuests(12);
    Fill(quests->PickUpPoint.get());
    // Lets the pick-up cutscene of about four seconds run out; the drop-off point is not shown
    // before that.
    Advance(4.1);
    ASSERT_TRUE(quests->DropOffPoint->activeSelf());
    Fill(quests->DropOffPoint.get());
    EXPECT_FALSE(Record(12)->animalsload->activeSelf());
    EXPECT_TRUE(quests->Fader->activeSelf());
    EXPECT_TRUE(Sent("dropoff_locationv3713"));
    EXPECT_FALSE(quests->QuestInstructionBox->activeSelf());
    EXPECT_TRUE(Lowered(quests->truckbackdoorA));
}

TEST_F(TargetRulesTest, TruckQuestsPastTenDriveTheHighwayTruckFromWhereItStands) {
    LoadTruckQuests(10);
    EXPECT_EQ(Vehicle(), game->TruckPlayerhighway.get());
    // The highway truck is driven from its own spot, while the hidden first truck is the one moved
    // to the quest's start place.
    EXPECT_TRUE(Near(Vehicle()->transform()->position(), {-160, 0, -100}));
    EXPECT_FALSE(game->TruckPlayer->activeSelf());
    EXPECT_TRUE(Near(game->TruckPlayer->transform()->position(), LevelStartPlace(10)));
}

TEST_F(TargetRulesTest, TruckQuestsPastElevenPutTheFirstTruckOnItsDecoy) {
    LoadTruckQuests(12);
    EXPECT_EQ(Vehicle(), game->TruckPlayerhighway.get());
    EXPECT_TRUE(Near(game->TruckPlayer->transform()->position(), game->TruckDecoy->transform()->position()));
    EXPECT_TRUE(game->TruckControls->activeSelf());
}

class HelicopterPointer : public TargetRulesTest, public ::testing::WithParamInterface<int> {};

TEST_P(HelicopterPointer, FollowsThePickUpThenTheDropOffForQuestsNineAndTwelve) {
    const int quest = GetParam();
    LoadTruckQuests(quest);
    // Quest 8 is the counter-example: its pointer must stay null at both points.
    const bool follows = quest == 9 || quest == 12;
    EXPECT_EQ(game->Helitarget.get(), follows ? quests->PickUpPoint.get() : nullptr);
    quests->PlaceDropOffPoint();
    EXPECT_EQ(game->Helitarget.get(), follows ? quests->DropOffPoint.get() : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, HelicopterPointer, ::testing::Values(8, 9, 12));

// ---- delivery-first quests and the work shop

class DeliveryTest : public LevelFixture {
protected:
    // A list long enough for the numbered delivery-first quests; big-truck quests.
    void LoadLongList(int level) {
        // The count of 412 makes 411 the last quest number, the highest one in the table below.
        // The two setups take turns, so quest 17 uses place 17 % 2 = 1.
        LoadMenu(level);
        LoadLevel({{0, 1, 0}, {0, 1, 1}}, 412);
        RunStartSequence();
    }
};

struct FirstTargetCase {
    int quest;
    bool delivery;
};

class FirstTarget : public DeliveryTest, public ::testing::WithParamInterface<FirstTargetCase> {};

TEST_P(FirstTarget, SomeQuestsStartAtTheWorkShop) {
    const FirstTargetCase c = GetParam();
    LoadLongList(c.quest);
    ASSERT_EQ(quests->CurrentQuest, c.quest);
    EXPECT_EQ(quests->DeliveryPoint->activeSelf(), c.delivery);
    EXPECT_EQ(quests->PickUpPoint->activeSelf(), !c.delivery);
    // A quest that starts at the pick-up has no work shop texts, route or event to check.
    if (!c.delivery) return;
    EXPECT_EQ(instruction->text(), "Go To work Shop!");
    EXPECT_EQ(route->endTransform(), quests->DeliveryPoint.get());
    EXPECT_TRUE(Sent(events::ForQuest("mindpoint_locationv39", c.quest)));
    EXPECT_TRUE(Near(quests->DeliveryPoint->transform()->position(), DeliveryPlace(c.quest % 2)));
}

// The rows sit on both sides of each change: 16 to 17 is the first switch to the work shop, 48 to
// 49 a switch back. 410 and 411 cover both setups at the end of the list.
INSTANTIATE_TEST_SUITE_P(Table, FirstTarget,
                         ::testing::Values(FirstTargetCase{16, false}, FirstTargetCase{17, true},
                                           FirstTargetCase{48, true}, FirstTargetCase{49, false},
                                           FirstTargetCase{410, true}, FirstTargetCase{411, true}),
                         [](const auto& info) { return "Quest" + std::to_string(info.param.quest); });

TEST_F(DeliveryTest, WorkShopMeterFillsWhileTheVehicleKeepsMovingThenPlacesThePickUp) {
    LoadLongList(17);
    auto* shop = quests->DeliveryPoint->GetComponent<DeliveryPoint>();
    DriveInto(quests->DeliveryPoint.get());
    StepPhysics(1);
    EXPECT_TRUE(game->RescueMeter->activeSelf());
    EXPECT_FALSE(VehicleBody()->isKinematic()) << "not frozen at the work shop";
    // The frame skip is left as it was here, so the meter needs 300 stay events and 299 leave it
    // one short.
    StepPhysics(299);
    EXPECT_FALSE(workShopPanel->activeSelf());
    StepPhysics(1);
    EXPECT_TRUE(workShopPanel->activeSelf());
    EXPECT_TRUE(quests->PickUpPoint->activeSelf());
    EXPECT_TRUE(Sent("Level_startv3718"));
    EXPECT_FALSE(game->RescueMeter->activeSelf());
    EXPECT_FALSE(shop->Particles->activeSelf());
    EXPECT_TRUE(quests->DeliveryPoint->activeSelf()) << "stays shown, used up, until the quest ends";
    EXPECT_TRUE(shop->Once);
    EXPECT_EQ(route->endTransform(), quests->PickUpPoint.get());
}

TEST_F(DeliveryTest, DrivingOutOfTheWorkShopEarlyEmptiesTheMeter) {
    LoadLongList(17);
    auto* shop = quests->DeliveryPoint->GetComponent<DeliveryPoint>();
    DriveInto(quests->DeliveryPoint.get());
    // 120 stay events are 40 meter steps, so there is a partly filled meter to empty.
    StepPhysics(1 + 120);
    VehicleBody()->set_velocity({0, 0, 100});  // drives out on its own
    StepPhysics(10);
    EXPECT_FALSE(game->RescueMeter->activeSelf());
    EXPECT_FLOAT_EQ(MeterFill(), 0.0f);
    EXPECT_EQ(shop->PickUpDelayCounter, 0);
    EXPECT_FALSE(workShopPanel->activeSelf());
}

TEST_F(DeliveryTest, WorkShopPopUpClosesItselfAboutThreeSecondsLater) {
    LoadLongList(17);
    workShopPanel->SetActive(true);
    auto* popup = workShopPanel->GetComponent<BUttonpopup>();
    Step();
    // The first frame shows 4 and the next one already 3. From there the number falls about once a
    // second, so it reads 1 after 2.9 seconds and the panel is gone at 3.05.
    EXPECT_EQ(popup->isnumber->text(), "4");
    Step();
    EXPECT_EQ(popup->isnumber->text(), "3");
    Advance(2.9);
    EXPECT_TRUE(workShopPanel->activeSelf());
    EXPECT_EQ(popup->isnumber->text(), "1");
    Advance(0.15);
    EXPECT_FALSE(workShopPanel->activeSelf());
    EXPECT_EQ(popup->isnumber->text(), "");
    EXPECT_FALSE(popup->continuebutton->activeSelf()) << "shown, then hidden again with its panel";
}

}  // namespace
}  // namespace fh::test
