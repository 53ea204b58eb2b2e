/*
 * Checks the rescue meter that fills while the player's vehicle stays in a target volume, with the
 * same two tests run for the pick-up, drop-off and delivery points. PlacedPoint loads a level and
 * gets the case's point shown, DriveInto and StepPhysics bring about the trigger events, and
 * ReadMeter copies the point's counters for comparison. The counts rest on one step to enter, then
 * three stay events per meter step and a hundred meter steps to a full meter.
 */
#include <functional>

#include "LevelFixture.h"

namespace fh::test {
namespace {

// The three target volumes fill the same rescue meter; what differs is whether
// the vehicle is frozen and whether a full meter lowers the back door.
struct MeterCase {
    const char* name;
    void (*place)(QuestManager&);  // none: the start sequence places the pick-up point
    Ref<GameObject> QuestManager::*volume;
    bool freezes;
    bool lowersBackDoor;
};

void PrintTo(const MeterCase& c, std::ostream* os) { *os << c.name; }

struct MeterState {
    bool once;
    int steps;
    int events;
};

template <class Point>
MeterState Read(GameObject* go) {
    auto* p = go->GetComponent<Point>();
    return {p->Once, p->PickUpDelayCounter, p->FrameRateCounter};
}

// The object must carry one of the three components, since the last branch takes DeliveryPoint for
// granted.
MeterState ReadMeter(GameObject* go) {
    if (go->GetComponent<AnimalPickUpPoint>()) return Read<AnimalPickUpPoint>(go);
    if (go->GetComponent<AnimalDropOffPoint>()) return Read<AnimalDropOffPoint>(go);
    return Read<DeliveryPoint>(go);
}

class RescueMeterPointTest : public LevelFixture, public ::testing::WithParamInterface<MeterCase> {
protected:
    GameObject* PlacedPoint() {
        LoadMenu(0);
        LoadLevel({{0, 0, 1}});
        RunStartSequence();
        const MeterCase& c = GetParam();
        if (c.place) c.place(*quests);
        GameObject* point = (quests->*c.volume).get();
        // ASSERT_TRUE cannot be used in a function that returns a value, so a hidden point is
        // reported and the test goes on.
        EXPECT_TRUE(point->activeSelf());
        return point;
    }
};

TEST_P(RescueMeterPointTest, TheThreeHundredthStayEventFillsTheMeterAndOnlyThat) {
    const MeterCase& c = GetParam();
    GameObject* point = PlacedPoint();
    DriveInto(point);
    StepPhysics(1);
    EXPECT_TRUE(game->RescueMeter->activeSelf());
    EXPECT_EQ(VehicleBody()->isKinematic(), c.freezes);

    // 299 stay events make 99 whole steps of three (297) with 2 left over, so the meter stands at
    // 99 of 100 steps, 0.99.
    StepPhysics(299);
    EXPECT_NEAR(MeterFill(), 0.99f, 1e-3f);
    EXPECT_EQ(ReadMeter(point).steps, 99);
    EXPECT_EQ(ReadMeter(point).events, 2) << "one short of the next step";
    EXPECT_FALSE(ReadMeter(point).once);

    StepPhysics(1);
    MeterState full = ReadMeter(point);
    EXPECT_TRUE(full.once);
    EXPECT_EQ(full.steps, 0);
    EXPECT_EQ(full.events, 0);
    EXPECT_FALSE(game->RescueMeter->activeSelf());
    EXPECT_FLOAT_EQ(MeterFill(), 0.0f);
    EXPECT_EQ(quests->truckbackdoor->GetBool("down"), c.lowersBackDoor);

    // Long enough to fill the meter a second time if Once did not hold the point back.
    StepPhysics(300);
    EXPECT_FLOAT_EQ(MeterFill(), 0.0f) << "a used point ignores the player";
    EXPECT_TRUE(ReadMeter(point).once);
}

TEST_P(RescueMeterPointTest, LeavingEmptiesTheMeterAndHidingMakesThePointReadyAgain) {
    GameObject* point = PlacedPoint();
    DriveInto(point);
    StepPhysics(1 + 150);
    // 150 / 3 = 50 steps. Without a count to lose, the zeros checked below would prove nothing.
    ASSERT_EQ(ReadMeter(point).steps, 50);
    DriveOut();
    StepPhysics(1);
    EXPECT_FALSE(game->RescueMeter->activeSelf());
    EXPECT_FLOAT_EQ(MeterFill(), 0.0f);
    EXPECT_EQ(ReadMeter(point).steps, 0);
    EXPECT_EQ(ReadMeter(point).events, 0);

    DriveInto(point);
    StepPhysics(1 + 300);
    ASSERT_TRUE(ReadMeter(point).once);
    // Hiding the point clears Once. activeSelf is a child's own flag, so both children can read as
    // shown under a hidden parent.
    point->SetActive(false);
    EXPECT_FALSE(ReadMeter(point).once);
    EXPECT_TRUE(point->transform()->Find("Particles")->gameObject()->activeSelf());
    EXPECT_TRUE(point->transform()->Find("MapSprite")->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Points, RescueMeterPointTest,
    ::testing::Values(MeterCase{"PickUp", nullptr, &QuestManager::PickUpPoint, true, true},
                      MeterCase{"DropOff", [](QuestManager& q) { q.PlaceDropOffPoint(); }, &QuestManager::DropOffPoint, true, true},
                      MeterCase{"Delivery", [](QuestManager& q) { q.PlaceDeliveryPoint(); }, &QuestManager::DeliveryPoint, false,
                                false}),
    [](const ::testing::TestParamInfo<MeterCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fh::test
