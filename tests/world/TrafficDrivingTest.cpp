#include <gtest/gtest.h>

#include <cmath>

#include "TrafficFixture.h"
#include "platform/core/Random.h"
#include "platform/graphics/Camera.h"

namespace fh::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST_F(TrafficTest, ACarDrivesTheLaneInEitherDirectionAndHoldsItsPointOtherwise) {
    auto lane = Lane({{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}}, true);
    CarParts car = CarAt({0, 0, -10}, lane[0]);
    std::vector<WayPoint*> visited;
    for (int frame = 0; frame < 60 * 12 && visited.size() < 5; ++frame) {
        Step();
        if (visited.empty() || visited.back() != car.navigator->CurrentWayPoint.get())
            visited.push_back(car.navigator->CurrentWayPoint.get());
    }
    ASSERT_EQ(visited.size(), 5u);
    EXPECT_EQ(visited, (std::vector<WayPoint*>{lane[0], lane[1], lane[2], lane[3], lane[0]}));
    // It passed the corners on the ground plane, facing where it drives.
    EXPECT_NEAR(car.root->transform()->position().y, 0.0f, 1e-4f);

    car.navigator->Direction = 1;
    WayPoint* from = car.navigator->CurrentWayPoint.get();
    for (int frame = 0; frame < 60 * 4 && car.navigator->CurrentWayPoint.get() == from; ++frame) Step();
    EXPECT_EQ(car.navigator->CurrentWayPoint.get(), from->PreviousWayPoint.get());

    car.navigator->Direction = 2;
    from = car.navigator->CurrentWayPoint.get();
    Step(60 * 4);
    EXPECT_EQ(car.navigator->CurrentWayPoint.get(), from);
    EXPECT_LT(Vector3::Distance(car.root->transform()->position(), from->transform()->position()), 0.5f);
}

TEST_F(TrafficTest, ALanePointsSpotLiesAcrossItsWidthAndIsThePointItselfAtWidthZero) {
    auto lane = Lane({{5, 1, 5}}, false);
    lane[0]->transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // right is -z
    EXPECT_EQ(lane[0]->GetPosition(), Vector3(5, 1, 5));
    lane[0]->Width = 4;
    float lowest = 10, highest = -10;
    for (int i = 0; i < 400; ++i) {
        Vector3 p = lane[0]->GetPosition();
        EXPECT_NEAR(p.x, 5.0f, 1e-4f);
        EXPECT_FLOAT_EQ(p.y, 1.0f);
        lowest = std::min(lowest, p.z);
        highest = std::max(highest, p.z);
    }
    EXPECT_GE(lowest, 3.0f);
    EXPECT_LE(highest, 7.0f);
    EXPECT_LT(lowest, 3.2f);
    EXPECT_GT(highest, 6.8f);
}

// Each arrival at a point with two branches and a ratio of 0.5 turns into the
// first branch about half the time, never into the second.
TEST_F(TrafficTest, AtABranchingPointAboutHalfTheArrivalsTakeTheFirstBranchAndNoneTheLast) {
    auto lane = Lane({{0, 0, 0}, {0, 0, 50}}, false);
    auto first = Lane({{40, 0, 0}}, false);
    auto last = Lane({{-40, 0, 0}}, false);
    lane[0]->Branches = {first[0], last[0]};
    CarParts car = CarAt({0, 0, 0}, lane[0]);
    car.controller->KillPower();  // the car stands; the test says when it has arrived
    Step();
    int toFirst = 0, toLast = 0, onLane = 0;
    constexpr int kArrivals = 600;
    for (int i = 0; i < kArrivals; ++i) {
        car.navigator->CurrentWayPoint = lane[0];
        car.controller->ReachedDestination = true;
        Step();
        WayPoint* now = car.navigator->CurrentWayPoint.get();
        toFirst += now == first[0];
        toLast += now == last[0];
        onLane += now == lane[1];
        EXPECT_FALSE(car.navigator->ShouldBranch);
        EXPECT_FALSE(car.controller->ReachedDestination);  // sent on at once
    }
    EXPECT_EQ(toLast, 0);
    EXPECT_EQ(toFirst + onLane, kArrivals);
    EXPECT_NEAR(toFirst, kArrivals / 2, 60);

    // A ratio of 1 always branches; 0 branches only on a draw of exactly 0.
    lane[0]->BranchRatio = 1;
    lane[0]->Branches = {last[0]};  // a single branch is index 0
    car.navigator->CurrentWayPoint = lane[0];
    car.controller->ReachedDestination = true;
    Step();
    EXPECT_EQ(car.navigator->CurrentWayPoint.get(), last[0]);
}

TEST_F(TrafficTest, ADestinationInsideTheStopDistanceCountsAsReachedWithoutMoving) {
    auto lane = Lane({{0, 0, 0.4f}, {0, 0, 30}}, false);
    CarParts car = CarAt({0, 0, 0}, lane[0]);
    Step(2);
    // 0.4 away at a stop distance of 0.5: reached, and on to the next point from where it stood.
    EXPECT_EQ(car.navigator->CurrentWayPoint.get(), lane[1]);
    Vector3 start = car.root->transform()->position();
    EXPECT_LT(start.z, kSpeed * kFrame + 1e-4f);
    // Exactly on its destination (a respawned copy) it has arrived as well.
    car.controller->Destination = car.root->transform()->position();
    car.controller->ReachedDestination = false;
    car.navigator->set_enabled(false);
    Step();
    EXPECT_TRUE(car.controller->ReachedDestination);
}

TEST_F(TrafficTest, ThePlayerInsideTheStoppingDistanceHoldsTheCarWithBrakeLightsAndItStartsAgainSlowly) {
    auto lane = Lane({{0, 0, 0}, {0, 0, 500}}, false);
    CarParts car = CarAt({0, 0, 0}, lane[1]);
    GameObject* lights = car.Child("BrakeLights");
    Step(5);
    // Exactly at the stopping distance the car drives on; just inside it stops.
    // (It rolls on the spot meanwhile, so the distance stays what the test put.)
    car.controller->MovementSpeed = 0;
    const Vector3 sensorAt = car.sensor->transform()->position();
    PlayerAt(sensorAt + Vector3(0, 0, kStoppingDistance));
    Step();
    EXPECT_FALSE(car.sensor->Stop);
    PlayerAt(sensorAt + Vector3(0, 0, kStoppingDistance - 0.001f));
    Step();
    ASSERT_TRUE(car.sensor->Stop);
    car.controller->MovementSpeed = kSpeed;
    EXPECT_TRUE(car.controller->HurdleAhead);
    EXPECT_TRUE(car.controller->Stopped);
    EXPECT_TRUE(car.wheels->WheelStop);
    EXPECT_TRUE(lights->activeSelf());
    const Vector3 held = car.root->transform()->position();
    const Quaternion wheel = car.wheels->Wheels[0]->localRotation();
    Step(30);
    EXPECT_EQ(car.root->transform()->position(), held);
    EXPECT_EQ(car.wheels->Wheels[0]->localRotation(), wheel);

    // The player drives off: the car moves an eighth of the way from its starting
    // to its full speed for the slow-start frames, then at full speed.
    PlayerAt({1000, 0, 1000});
    Step();  // the sensor lets go; the car may not move before the next frame
    const float slow = kStartSpeed + (kSpeed - kStartSpeed) / 8;
    float last = car.root->transform()->position().z;
    const int first = last > held.z ? 2 : 1;  // this frame's step counts as the first
    for (int frame = first; frame <= kSlowFrames + 2; ++frame) {
        Step();
        const float z = car.root->transform()->position().z;
        const float expected = (frame <= kSlowFrames ? slow : kSpeed) * kFrame;
        EXPECT_NEAR(z - last, expected, 1e-4f) << "frame " << frame;
        last = z;
    }
    EXPECT_FALSE(car.sensor->Stop);
    EXPECT_FALSE(lights->activeSelf());
    EXPECT_FALSE(car.wheels->WheelStop);
    EXPECT_FALSE(car.controller->Stopped);
}

TEST_F(TrafficTest, AnotherCarHoldsWithoutBrakeLightsAndAPoweredOffCarKeepsItsWheelsStill) {
    auto lane = Lane({{0, 0, 0}, {0, 0, 500}}, false);
    CarParts car = CarAt({0, 0, 0}, lane[1]);
    Step(2);
    car.sensor->OtherCarDetected = true;
    Step();
    EXPECT_TRUE(car.sensor->Stop);
    EXPECT_TRUE(car.controller->HurdleAhead);
    EXPECT_FALSE(car.Child("BrakeLights")->activeSelf());
    car.controller->KillPower();
    car.sensor->OtherCarDetected = false;
    Step();
    EXPECT_FALSE(car.sensor->Stop);
    EXPECT_TRUE(car.wheels->WheelStop);  // no power: the wheels stay still
    const Vector3 at = car.root->transform()->position();
    Step(10);
    EXPECT_EQ(car.root->transform()->position(), at);
    car.controller->RestartPower();
    Step();
    EXPECT_GT(car.root->transform()->position().z, at.z);
}

TEST_F(TrafficTest, ThePlayersColliderStopsTheCarInItsVolumeAndLeavesItAtFive) {
    auto lane = Lane({{0, 0, 0}, {0, 0, 500}}, false);
    CarParts car = CarAt({0, 0, 0}, lane[1]);
    car.sensor->StoppingDistance = 0;  // only the volume acts here
    AddBox(car.root, {6, 3, 10}, true);
    GameObject* other = At("Crate", {0, 0.5f, 300});
    other->set_tag("Animal");
    AddBox(other, {1, 1, 1});
    Body(other, 1, true);
    Steps(3);
    other->transform()->set_position(car.root->transform()->position());
    Steps(2);
    EXPECT_FLOAT_EQ(car.controller->MovementSpeed, kSpeed);  // not the player's
    other->transform()->set_position({0, 0.5f, 300});
    AddBox(player, {1, 1, 1});
    Body(player, 1, true);
    player->transform()->set_position({50, 0.5f, 50});
    Steps(3);
    player->transform()->set_position(car.root->transform()->position());
    Steps(2);
    EXPECT_FLOAT_EQ(car.controller->MovementSpeed, 0.0f);
    player->transform()->set_position({50, 0.5f, 50});
    Steps(2);
    EXPECT_FLOAT_EQ(car.controller->MovementSpeed, CharacterNavigationController::kSpeedAfterPlayerLeft);
}

TEST_F(TrafficTest, TheFirstFourWheelsTurnAboutTheirOwnXWhileTheWheelsHavePower) {
    auto lane = Lane({{0, 0, 0}, {0, 0, 500}}, false);
    CarParts car = CarAt({0, 0, 0}, lane[1]);
    GameObject* spare = GameObject::Create("Spare", car.root->transform());
    car.wheels->Wheels.emplace_back(spare->transform());
    Step(30);
    const Quaternion expected = Quaternion::AngleAxis(360 * kFrame * 30, Vector3::right());
    for (int i = 0; i < 4; ++i) EXPECT_LT(Quaternion::Angle(car.wheels->Wheels[i]->localRotation(), expected), 0.01f) << i;
    EXPECT_EQ(spare->transform()->localRotation(), Quaternion::identity());
    car.wheels->ToggleWheelPower(false);
    Step(10);
    EXPECT_LT(Quaternion::Angle(car.wheels->Wheels[0]->localRotation(), expected), 0.01f);
}

TEST_F(TrafficTest, WheelsFarFromTheMainCameraStayAsTheyAre) {
    auto lane = Lane({{0, 0, 0}, {0, 0, 500}}, false);
    CarParts car = CarAt({0, 0, 0}, lane[1]);
    car.controller->MovementSpeed = 0;  // standing: the distance to the camera stays what it is set to
    GameObject* eye = Create("Eye");
    eye->set_tag("MainCamera");
    eye->AddComponent<Camera>();
    for (float away : {TrafficCarWheelRotator::kSpinDistance, TrafficCarWheelRotator::kSpinDistance + 0.5f}) {
        eye->transform()->set_position({away, 0, 0});
        const Quaternion before = car.wheels->Wheels[0]->localRotation();
        Step(5);
        const bool turned = Quaternion::Angle(car.wheels->Wheels[0]->localRotation(), before) > 1.0f;
        EXPECT_EQ(turned, away <= TrafficCarWheelRotator::kSpinDistance) << away << " m from the camera";
    }
}

TEST_F(TrafficTest, ALanePointIsOccupiedWhileACarOrThePlayerStandsInItsVolume) {
    auto lane = Lane({{0, 0, 0}}, false);
    AddBox(lane[0]->gameObject(), {4, 2, 4}, true);
    struct Case {
        const char* tag;
        bool occupies;
    };
    for (Case c : {Case{"TrafficCar", true}, Case{"Player", true}, Case{"Animal", false}}) {
        GameObject* visitor = At(c.tag, {30, 0.5f, 0});
        visitor->set_tag(c.tag);
        AddBox(visitor, {1, 1, 1});
        Body(visitor, 1, true);
        Steps(2);
        visitor->transform()->set_position({0, 0.5f, 0});
        Steps(2);
        EXPECT_EQ(lane[0]->isOccupied, c.occupies) << c.tag;
        visitor->transform()->set_position({30, 0.5f, 0});
        Steps(2);
        EXPECT_FALSE(lane[0]->isOccupied) << c.tag;
        Object::Destroy(visitor);
    }
}

// A walker that has always just arrived, and remembers where it was sent.
struct TestWalker final : Component, ILaneWalker {
    std::vector<Vector3> sentTo;
    bool ReachedDestination() const override { return true; }
    void SetDestination(Vector3 point) override { sentTo.push_back(point); }
};

TEST_F(TrafficTest, InWalkerModeTheSceneDecidesTheBranchAndTheWalkerIsSentOn) {
    auto lane = Lane({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, false);
    auto side = Lane({{10, 0, 0}, {10, 0, 10}}, false);
    lane[0]->Branches = {side[0], lane[2]};
    lane[0]->BranchRatio = 1;  // not read in walker mode
    GameObject* go = Instantiate(Prefab("Walker", [&](GameObject& w) {
        auto* navigator = w.AddComponent<WayPointNavigator>();
        navigator->HumanNavigator = true;
        navigator->HumanAIAgent = w.AddComponent<TestWalker>();
        navigator->CurrentWayPoint = lane[0];
    }));
    auto* navigator = go->GetComponent<WayPointNavigator>();
    auto* walker = go->GetComponent<TestWalker>();
    Step();
    // Sent to its first point at start, then on along the lane, never into the branch.
    ASSERT_GE(walker->sentTo.size(), 2u);
    EXPECT_EQ(walker->sentTo[0], Vector3(0, 0, 0));
    EXPECT_EQ(walker->sentTo[1], Vector3(0, 0, 10));
    navigator->CurrentWayPoint = lane[0];
    navigator->ShouldBranch = true;
    Step();
    // Into the first branch and one step along it; the flag stays for the scene to clear.
    EXPECT_EQ(navigator->CurrentWayPoint.get(), side[1]);
    EXPECT_EQ(walker->sentTo.back(), Vector3(10, 0, 10));
    EXPECT_TRUE(navigator->ShouldBranch);
    const size_t sent = walker->sentTo.size();
    navigator->UpdateDirection();
    ASSERT_EQ(walker->sentTo.size(), sent + 1);
    EXPECT_EQ(walker->sentTo.back(), Vector3(10, 0, 10));
}

TEST_F(TrafficTest, BrokenLanesAndCarsAreNamedInAnErrorAndNothingCrashes) {
    // A lone point: the car reaches it and stays, with one error naming car and point.
    auto lone = Lane({{0, 0, 10}}, false);
    CarParts car = CarAt({0, 0, 0}, lone[0]);
    car.root->set_name("LoneCar");
    Step(120);
    EXPECT_EQ(car.navigator->CurrentWayPoint.get(), lone[0]);
    int errors = 0;
    for (auto& r : engine().log().Captured())
        errors += r.level == LogLevel::Error && r.text.find("LoneCar") != std::string::npos &&
                  r.text.find("Point0") != std::string::npos;
    EXPECT_EQ(errors, 1);
    // No lane at all.
    CarParts lost = CarAt({5, 0, 0}, nullptr);
    lost.root->set_name("LostCar");
    Step(5);
    EXPECT_TRUE(LoggedError("LostCar"));
    EXPECT_EQ(lost.root->transform()->position(), Vector3(5, 0, 0));
    // A car short of wheels and of a controller for its sensor.
    GameObject* odd = Instantiate(Prefab("OddCar", [](GameObject& root) {
        root.AddComponent<TrafficCarWheelRotator>()->CarWheelSpeed = 90;
        GameObject::Create("Sensor", root.transform())->AddComponent<CarArtificialIntelligence>()->StoppingDistance = 50;
    }));
    PlayerAt({0, 0, 0});
    Step(5);
    EXPECT_TRUE(LoggedError("OddCar(Clone)/Sensor"));
    EXPECT_TRUE(LoggedError("TrafficCarWheelRotator on OddCar(Clone)"));
    EXPECT_TRUE(odd->GetComponentInChildren<CarArtificialIntelligence>()->Stop);
}

}  // namespace
}  // namespace fh::test
