#include <cstdio>
#include <string>
#include <vector>

#include "AutoplayFixture.h"
#include "app/autoplay/AutoDriver.h"
#include "common/Layers.h"
#include "platform/physics/SphereCollider.h"

namespace fh::test {
namespace {

using app::AutoDriver;

// Stopped traffic on a straight road: cars the truck must not touch, standing
// where the truck drives, and the truck must still get to the end.
struct TrafficCase {
    const char* name;
    std::vector<Vector3> cars;  // ground positions, each car facing along the road
    bool bothSides;             // the first side it tries is blocked too
    float wall = 0;             // x of a wall's face along the road's right, 0 for none
};

std::vector<TrafficCase> TrafficCases() {
    return {
        {"DeadAhead", {Vector3(0, 0, 35)}, false},
        {"InTheLane", {Vector3(1.5f, 0, 35)}, false},
        {"OncomingBeside", {Vector3(1.5f, 0, 35), Vector3(-2.5f, 0, 39)}, true},
        // Dead ahead either side would do, but the right one runs into the wall.
        {"DeadAheadByAWall", {Vector3(0, 0, 35)}, false, 3.5f},
    };
}

struct DriveCase {
    TruckBuild truck;
    TrafficCase traffic;
    double slowness;
};

std::vector<DriveCase> DriveCases() {
    std::vector<DriveCase> out;
    for (const TrafficCase& t : TrafficCases()) {
        out.push_back({SmallTruck(), t, 1.0});
        out.push_back({BigTruck(), t, 1.6});
    }
    return out;
}

void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.truck.name << " by " << c.traffic.name; }

class TrafficFixture : public AutoplayTest {
protected:
    // A traffic car as the level builds one: a kinematic box on the traffic layer.
    Recorder* Car(std::string name, Vector3 at) {
        GameObject* go = At(std::move(name), at);
        go->set_tag("TrafficCar");
        go->set_layer(layers::kTraffic);
        BoxCollider* box = AddBox(go, Vector3(1.75f, 1.45f, 4.6f));
        box->set_center(Vector3(0, 0.725f, 0));
        Body(go, 1200, /*kinematic=*/true);
        return Record(go);
    }
};

class TrafficTest : public TrafficFixture, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(TrafficTest, StopsShortOfStandingTrafficAndGoesRoundIt) {
    const DriveCase& c = GetParam();
    std::vector<Recorder*> cars;
    for (size_t i = 0; i < c.traffic.cars.size(); ++i)
        cars.push_back(Car("Car" + std::to_string(i), c.traffic.cars[i]));
    Recorder* wall = nullptr;
    if (c.traffic.wall > 0)
        wall = Record(Wall("Wall", Vector3(c.traffic.wall + 0.5f, 1.5f, 50), Vector3(1, 3, 100)));
    VehicleController* truck = Truck(c.truck, Vector3::zero());
    Steps(75);
    AutoDriver driver(*truck);
    const std::vector<Vector3> route{Vector3(0, 0, 0), Vector3(0, 0, 100)};
    float farthestOff = 0;
    bool held = false;
    Hook([&](float dt) {
        driver.Follow(route);
        driver.Tick(dt);
        held = held || driver.HeldByTraffic();
        farthestOff = std::max(farthestOff, OffRoute(truck->transform()->position(), route));
    });
    const double took = RunUntil([&] { return driver.Arrived(); }, 50 * c.slowness);
    std::printf("[%s by %s] took %.2f s, %d tries, off route at most %.1f m\n", c.truck.name.c_str(), c.traffic.name,
                took, driver.tries(), farthestOff);
    ASSERT_GT(took, 0) << "mode " << static_cast<int>(driver.mode()) << ", " << driver.DistanceToEnd() << " m to go";
    EXPECT_TRUE(held) << "slowed for the traffic";
    for (Recorder* car : cars) EXPECT_EQ(car->Count("CollisionEnter"), 0) << "hit " << car->gameObject()->name();
    EXPECT_TRUE(Logged("going round it on the"));
    if (wall) {
        EXPECT_EQ(wall->Count("CollisionEnter"), 0) << "ran into the wall";
        EXPECT_TRUE(Logged("going round it on the left")) << "passed on the open side";
    }
    if (c.traffic.bothSides) EXPECT_TRUE(Logged("(pass 2)")) << "tried the other side";
    EXPECT_LT(farthestOff, 7.0f) << "kept near the road";
    EXPECT_FALSE(driver.Stuck());
}

INSTANTIATE_TEST_SUITE_P(Trucks, TrafficTest, ::testing::ValuesIn(DriveCases()),
                         [](const ::testing::TestParamInfo<DriveCase>& info) {
                             return info.param.truck.name + "_" + info.param.traffic.name;
                         });

// A walker standing in the lane (all volume, as the level's are) is waited for and
// gone round like a car; the reach round an armed one beside the road, a volume on
// the same layer, is driven through.
TEST_F(TrafficFixture, GoesRoundAWalkerInTheLaneAndThroughAnArmedOnesReach) {
    GameObject* walker = At("Walker", Vector3(0.5f, 0, 35));
    walker->set_layer(layers::kPeople);
    BoxCollider* body = AddBox(walker, Vector3(0.9f, 1.8f, 0.9f), /*trigger=*/true);
    body->set_center(Vector3(0, 1.05f, 0));
    Body(walker, 70, /*kinematic=*/true);
    Recorder* met = Record(walker);
    GameObject* armed = At("Armed", Vector3(9, 0, 70));
    armed->set_layer(layers::kPeople);
    auto* reach = armed->AddComponent<SphereCollider>();
    reach->set_radius(15);
    reach->set_isTrigger(true);
    Body(armed, 70, /*kinematic=*/true);
    VehicleController* truck = Truck(SmallTruck(), Vector3::zero());
    Steps(75);
    AutoDriver driver(*truck);
    driver.Follow({Vector3(0, 0, 0), Vector3(0, 0, 120)});
    bool heldNearWalker = false, heldInReach = false;
    Hook([&](float dt) {
        driver.Tick(dt);
        if (!driver.HeldByTraffic()) return;
        const float z = truck->transform()->position().z;
        if (z < 35) heldNearWalker = true;
        if (z > 40) heldInReach = true;
    });
    ASSERT_GT(RunUntil([&] { return driver.Arrived(); }, 50), 0) << driver.DistanceToEnd() << " m to go";
    EXPECT_TRUE(heldNearWalker) << "stopped for the walker";
    EXPECT_TRUE(Logged("going round it on the"));
    EXPECT_EQ(met->Count("TriggerEnter"), 0) << "never touched the walker";
    EXPECT_FALSE(heldInReach) << "the armed one's reach is no obstacle";
}

// A walker that keeps in front of the truck (a lane that runs the truck's way, a walker
// hurrying on) is gone round once, then driven past: it does not hold the truck for good.
TEST_F(TrafficFixture, AWalkerThatKeepsInFrontIsGoneRoundOnceThenDrivenPast) {
    GameObject* walker = At("Walker", Vector3(0.5f, 0, 30));
    walker->set_layer(layers::kPeople);
    AddBox(walker, Vector3(0.9f, 1.8f, 0.9f), /*trigger=*/true)->set_center(Vector3(0, 1.05f, 0));
    Body(walker, 70, /*kinematic=*/true);
    VehicleController* truck = Truck(SmallTruck(), Vector3::zero());
    Steps(75);
    AutoDriver driver(*truck);
    driver.Follow({Vector3(0, 0, 0), Vector3(0, 0, 200)});
    Hook([&](float dt) {
        driver.Tick(dt);
        // Once the truck is near it keeps just ahead of the truck's nose, whichever way it turns.
        const Transform& t = *truck->transform();
        const Vector3 at = walker->transform()->position();
        if (Vector3::Distance(at, t.position()) < 6)
            walker->transform()->set_position(t.position() + Vector3(t.forward().x, 0, t.forward().z).normalized() * 3.8f +
                                              Vector3(t.right().x, 0, t.right().z) * 0.4f);
    });
    ASSERT_GT(RunUntil([&] { return driver.Arrived(); }, 90), 0) << driver.DistanceToEnd() << " m to go";
    EXPECT_TRUE(Logged("(Walker); going round it"));
    EXPECT_FALSE(Logged("pass 2")) << "once round it is enough";
    EXPECT_FALSE(driver.Stuck());
}

// A traffic car that drives off once the truck is held behind it: the truck
// follows on without going round it.
TEST_F(TrafficFixture, FollowsTrafficThatDrivesOn) {
    Recorder* hits = Car("Car", Vector3(0, 0, 30));
    GameObject* car = hits->gameObject();
    VehicleController* truck = Truck(SmallTruck(), Vector3::zero());
    Steps(75);
    AutoDriver driver(*truck);
    driver.Follow({Vector3(0, 0, 0), Vector3(0, 0, 150)});
    double heldFor = 0;
    Hook([&](float dt) {
        driver.Tick(dt);
        if (driver.HeldByTraffic() && truck->CurrentSpeed() < 1.0f) heldFor += dt;
        // Stopped for the truck close behind, it drives on after a second.
        if (heldFor > 1.0) car->transform()->set_position(car->transform()->position() + Vector3(0, 0, 8.0f * dt));
    });
    const double took = RunUntil([&] { return car->transform()->position().z > 120; }, 40);
    ASSERT_GT(took, 0);
    EXPECT_GT(heldFor, 1.0);
    EXPECT_EQ(hits->Count("CollisionEnter"), 0);
    EXPECT_FALSE(Logged("going round it")) << "a car that drives on is followed, not passed";
    EXPECT_LT(truck->transform()->position().z, car->transform()->position().z - 4);
}

// Cars standing beside the road, clear of the truck's way: it neither stops nor goes
// round them, but keeps to the speed it keeps among traffic while they are near, and
// only there (a car may turn out in front of it).
TEST_F(TrafficFixture, SlowsAmongTrafficBesideTheRoadWithoutStopping) {
    const Vector3 besideAt(5.0f, 0, 150);
    Recorder* beside = Car("Beside", besideAt);
    VehicleController* truck = Truck(SmallTruck(), Vector3::zero());
    Steps(75);
    AutoDriver driver(*truck);
    driver.cruiseSpeed = 90;
    driver.Follow({Vector3(0, 0, 0), Vector3(0, 0, 300)});
    float fastestNear = 0, fastestAway = 0;
    bool held = false;
    Hook([&](float dt) {
        driver.Tick(dt);
        held = held || driver.HeldByTraffic();
        const Vector3 at = truck->transform()->position();
        const float kmh = truck->CurrentSpeed();
        // Just inside the watched round and well outside it.
        if (Vector3::Distance(at, besideAt) < driver.trafficNear - 3) fastestNear = std::max(fastestNear, kmh);
        if (Vector3::Distance(at, besideAt) > driver.trafficNear + 40) fastestAway = std::max(fastestAway, kmh);
    });
    ASSERT_GT(RunUntil([&] { return driver.Arrived(); }, 60), 0);
    EXPECT_LE(fastestNear, driver.trafficCruise + 2) << "near the car";
    EXPECT_GT(fastestAway, driver.trafficCruise + 10) << "away from it";
    EXPECT_FALSE(held) << "nothing stood in its way";
    EXPECT_FALSE(Logged("going round it"));
    EXPECT_EQ(beside->Count("CollisionEnter"), 0);
}

// A row of standing cars across the whole road: no pass gets by, so the truck shoves
// on through them and keeps pressing on the car at its front (it would be wrecked and
// cleared in the game) instead of backing off from it; once the row is gone it drives on.
TEST_F(TrafficFixture, ShovesThroughARowOfTrafficAndKeepsPressing) {
    std::vector<GameObject*> row;
    for (float x : {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f})
        row.push_back(Car("Row" + std::to_string(static_cast<int>(x)), Vector3(x, 0, 35))->gameObject());
    VehicleController* truck = Truck(SmallTruck(), Vector3::zero());
    Steps(75);
    AutoDriver driver(*truck);
    driver.Follow({Vector3(0, 0, 0), Vector3(0, 0, 100)});
    double shovingSince = -1;
    bool backedOffWhileShoving = false, cleared = false;
    Hook([&](float dt) {
        driver.Tick(dt);
        const double now = engine().time().time;
        if (shovingSince < 0 && Logged("pushing on through it")) {
            shovingSince = now;
            engine().log().ClearCaptured();
        }
        if (shovingSince < 0 || cleared || now - shovingSince < 8) return;
        backedOffWhileShoving = Logged("backing up");
        for (GameObject* car : row) car->SetActive(false);
        cleared = true;
    });
    ASSERT_GT(RunUntil([&] { return driver.Arrived(); }, 150), 0) << driver.DistanceToEnd() << " m to go";
    EXPECT_GT(shovingSince, 0) << "shoved through the row";
    EXPECT_FALSE(backedOffWhileShoving);
    EXPECT_FALSE(driver.Stuck());
}

}  // namespace
}  // namespace fh::test
