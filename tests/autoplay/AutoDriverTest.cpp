#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "AutoplayFixture.h"
#include "app/autoplay/AutoDriver.h"
#include "platform/input/Input.h"

namespace fh::test {
namespace {

using app::AutoDriver;

struct RouteCase {
    const char* name;
    std::vector<Vector3> corners;  // from the truck's start at the origin
    double timeLimit;              // simulated seconds, for the small truck
    bool turnsAround = false;      // starts away from the truck's nose: a full-lock turn first
};

std::vector<RouteCase> Routes() {
    return {
        {"L", {Vector3(0, 0, 0), Vector3(0, 0, 60), Vector3(40, 0, 60)}, 25},
        {"UTurn", {Vector3(0, 0, 0), Vector3(0, 0, 50), Vector3(24, 0, 50), Vector3(24, 0, 0)}, 30},
        {"Behind", {Vector3(0, 0, 0), Vector3(0, 0, -30), Vector3(-30, 0, -30)}, 25, true},
        {"LoopBackToStart",
         {Vector3(0, 0, 0), Vector3(0, 0, 40), Vector3(30, 0, 40), Vector3(30, 0, 0), Vector3(0, 0, 0)}, 35},
    };
}

struct DriveCase {
    TruckBuild truck;
    RouteCase route;
    double slowness;  // how much longer than the small truck it may take
};

std::vector<DriveCase> DriveCases() {
    std::vector<DriveCase> cases;
    for (const RouteCase& r : Routes()) {
        cases.push_back({SmallTruck(), r, 1.0});
        cases.push_back({BigTruck(), r, 1.6});
        cases.push_back({SlipperyTruck(), r, 1.4});
    }
    return cases;
}

void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.truck.name << " on " << c.route.name; }

class DriveRouteTest : public AutoplayTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(DriveRouteTest, FollowsTheRouteAndStopsAtItsEnd) {
    const DriveCase& c = GetParam();
    VehicleController* truck = Truck(c.truck, Vector3::zero());
    Steps(75);  // settled on its wheels
    AutoDriver driver(*truck);
    driver.Follow(c.route.corners);
    float farthestOff = 0, fastest = 0, farthestZ = 0, backwards = 0;
    Hook([&](float dt) {
        driver.Tick(dt);
        Vector3 p = truck->transform()->position();
        backwards = std::min(backwards, truck->ForwardSpeed());
        farthestOff = std::max(farthestOff, OffRoute(p, c.route.corners));
        fastest = std::max(fastest, truck->CurrentSpeed());
        farthestZ = std::max(farthestZ, p.z);
    });
    double took = RunUntil([&] { return driver.Arrived(); }, c.route.timeLimit * c.slowness);
    std::printf("[%s %s] took %.2f s, %.2f m from the end, off route at most %.1f m, top %.0f km/h\n",
                c.truck.name.c_str(), c.route.name, took, driver.DistanceToEnd(), farthestOff, fastest);
    ASSERT_GT(took, 0) << "did not arrive; " << driver.DistanceToEnd() << " m from the end";
    EXPECT_LE(driver.DistanceToEnd(), driver.arriveRadius);
    EXPECT_FALSE(driver.Stuck());
    EXPECT_EQ(driver.tries(), 0) << "never had to back up on open ground";
    EXPECT_GT(backwards, -1.0f) << "stopped on the end without rolling past it and backing onto it";
    if (c.route.corners[1].z > 0) {
        EXPECT_GT(farthestZ, c.route.corners[1].z - 5) << "drove the route, not straight to its end";
    }
    // Corners are swung wide (a big truck needs room); turning round takes the tightest turn's diameter.
    const float tightest = 2 * c.truck.halfBase / std::tan(c.truck.steer * Mathf::Deg2Rad);
    EXPECT_LT(farthestOff, c.route.turnsAround ? 2.2f * tightest + 2 : c.truck.strays);
    // It waits there, braked, while the game fills its meter.
    Step(120);
    EXPECT_TRUE(driver.Arrived());
    EXPECT_LT(truck->CurrentSpeed(), 1.0f);
    EXPECT_EQ(truck->brake(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Trucks, DriveRouteTest, ::testing::ValuesIn(DriveCases()),
                         [](const ::testing::TestParamInfo<DriveCase>& info) {
                             return info.param.truck.name + "_" + info.param.route.name;
                         });

// A building on the inside of a corner, the route hugging it as a path on the
// navigation mesh does: the truck swings wide enough not to clip it, whether
// the route is handed over once or recomputed every frame from under the truck.
class TruckTest : public AutoplayTest, public ::testing::WithParamInterface<TruckBuild> {};

TEST_P(TruckTest, KeepsClearOfABuildingOnTheInsideOfACorner) {
    const float gap = 2.0f;  // metres between the route and the walls
    // One after the other (the driver has the one pad): the route handed over once,
    // then recomputed every frame from under the truck.
    for (const bool everyFrame : {false, true}) {
        SCOPED_TRACE(everyFrame ? "recomputed every frame" : "handed over once");
        const Vector3 at(everyFrame ? 150.0f : 0.0f, 0, 0);
        Recorder* block = Record(Wall("Block", at + Vector3(gap + 20, 5, 30 - gap / 2), Vector3(40, 10, 60 - gap)));
        VehicleController* truck = Truck(GetParam(), at);
        AutoDriver driver(*truck);
        Steps(75);
        if (!everyFrame) driver.Follow({at, at + Vector3(0, 0, 60), at + Vector3(40, 0, 60)});
        std::vector<Vector3> route;
        FrameHook* hook = Hook([&](float dt) {
            if (everyFrame) {
                const Vector3 p = truck->transform()->position() - at;
                route.clear();
                route.push_back(at + Vector3(p.x, 0, p.z));
                if (p.z < 60 - gap) route.push_back(at + Vector3(0, 0, 60));  // until the end is in sight
                route.push_back(at + Vector3(40, 0, 60));
                driver.Follow(route);
            }
            driver.Tick(dt);
        });
        double took = RunUntil([&] { return driver.Arrived(); }, 40);
        std::printf("[%s inside corner, %s] took %.2f s\n", GetParam().name.c_str(),
                    everyFrame ? "every frame" : "once", took);
        ASSERT_GT(took, 0);
        EXPECT_EQ(driver.tries(), 0);
        EXPECT_EQ(block->Count("CollisionEnter"), 0) << "clipped the building";
        Object::Destroy(hook->gameObject());
        Object::Destroy(truck->gameObject());
        Step();
    }
}

INSTANTIATE_TEST_SUITE_P(Trucks, TruckTest, ::testing::Values(SmallTruck(), BigTruck()),
                         [](const ::testing::TestParamInfo<TruckBuild>& info) { return info.param.name; });

// Fast down a long straight into a right angle: it brakes before the corner, not in it.
TEST_F(AutoplayTest, BrakesBeforeASharpCorner) {
    VehicleController* truck = Truck(SmallTruck(), Vector3::zero());
    Steps(75);
    AutoDriver driver(*truck);
    driver.cruiseSpeed = 100.0f;
    const std::vector<Vector3> route{Vector3(0, 0, 0), Vector3(0, 0, 150), Vector3(60, 0, 150)};
    driver.Follow(route);
    float fastest = 0, atCorner = -1, farthestOff = 0;
    Hook([&](float dt) {
        driver.Tick(dt);
        Vector3 p = truck->transform()->position();
        fastest = std::max(fastest, truck->CurrentSpeed());
        if (atCorner < 0 && p.z > 145.0f) atCorner = truck->CurrentSpeed();
        farthestOff = std::max(farthestOff, OffRoute(p, route));
    });
    double took = RunUntil([&] { return driver.Arrived(); }, 30);
    std::printf("[corner] took %.2f s, top %.0f km/h, %.0f km/h 5 m before the corner, off route at most %.1f m\n", took,
                fastest, atCorner, farthestOff);
    ASSERT_GT(took, 0);
    EXPECT_GT(fastest, 85.0f);
    EXPECT_LT(atCorner, 30.0f);
    EXPECT_LT(farthestOff, SmallTruck().strays);
}

// A route handed over every frame, as the route line does, arrives as one handed over once.
TEST_F(AutoplayTest, RouteHandedOverEveryFrameArrivesAsOneHandedOverOnce) {
    const std::vector<Vector3> route{Vector3(0, 0, 0), Vector3(0, 0, 60), Vector3(40, 0, 60)};
    enum class Handed { Once, EveryFrame, Recomputed };
    struct Run {
        Handed handed;
        Vector3 offset;
        double took = -1;
        float distanceToEnd = -1;
        float arriveRadius = 0;
    };
    // One after the other, far apart (the driver has the one pad): the same route
    // shifted, handed over once, every frame, or recomputed every frame from under
    // the truck (the corner drops out once reached, as a path on the road would).
    std::vector<Run> runs{{Handed::Once, Vector3(0, 0, 0)},
                          {Handed::EveryFrame, Vector3(150, 0, 0)},
                          {Handed::Recomputed, Vector3(-150, 0, 0)}};
    for (Run& r : runs) {
        VehicleController* truck = Truck(SmallTruck(), r.offset);
        AutoDriver driver(*truck);
        std::vector<Vector3> shifted;
        for (Vector3 p : route) shifted.push_back(p + r.offset);
        // Settled, and started at the same point of the physics steps' cycle (five
        // steps every six frames) as every other run.
        Steps(75);
        while (engine().time().frameCount % 6 != 0) Step();
        if (r.handed == Handed::Once) driver.Follow(shifted);
        std::vector<Vector3> recomputed;
        FrameHook* hook = Hook([&](float dt) {
            if (r.handed == Handed::EveryFrame) driver.Follow(shifted);
            if (r.handed == Handed::Recomputed) {
                Vector3 p = truck->transform()->position();
                recomputed.clear();
                recomputed.push_back(Vector3(p.x, 0, p.z));
                if (p.z < 59.0f) recomputed.push_back(shifted[1]);
                recomputed.push_back(shifted[2]);
                driver.Follow(recomputed);
            }
            driver.Tick(dt);
        });
        r.took = RunUntil([&] { return driver.Arrived(); }, 30);
        r.distanceToEnd = driver.DistanceToEnd();
        r.arriveRadius = driver.arriveRadius;
        std::printf("[every frame] run at x=%.0f arrived in %.2f s, %.2f m from the end\n", r.offset.x, r.took,
                    r.distanceToEnd);
        ASSERT_GT(r.took, 0);
        Object::Destroy(hook->gameObject());
        Object::Destroy(truck->gameObject());
        Step();
    }
    EXPECT_NEAR(runs[1].took, runs[0].took, 0.05);
    EXPECT_NEAR(runs[1].distanceToEnd, runs[0].distanceToEnd, 0.05f);
    EXPECT_NEAR(runs[2].took, runs[0].took, 0.15 * runs[0].took);
    EXPECT_LE(runs[2].distanceToEnd, runs[2].arriveRadius);
}

// The driver plays as a pad would: it moves the input axes, and a vehicle the game
// does not let the player steer (its control set hidden) stays put.
TEST_F(AutoplayTest, DrivesThroughTheInputAxesOnlyWhatThePlayerMaySteer) {
    VehicleController* truck = Truck(SmallTruck(), Vector3::zero());
    truck->useInputAxes = false;
    Steps(75);
    AutoDriver driver(*truck);
    driver.Follow({Vector3(0, 0, 0), Vector3(0, 0, 60), Vector3(40, 0, 60)});
    Hook([&](float dt) { driver.Tick(dt); });
    const Vector3 parked = truck->transform()->position();
    Advance(2.0);
    EXPECT_GT(Input::GetAxis("Vertical"), 0.0f) << "the throttle is on the pad";
    EXPECT_LT(Vector3::Distance(truck->transform()->position(), parked), 0.1f) << "not the player's to steer";
    truck->useInputAxes = true;
    ASSERT_GT(RunUntil([&] { return driver.Arrived(); }, 25), 0);
    driver.Stop();
    Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Brake"), 1.0f) << "stopped, it holds the brake";
}

// A route whose end is where the truck stands: arrived at once, without moving.
TEST_F(AutoplayTest, RouteEndingWhereTheTruckStandsArrivesAtOnce) {
    VehicleController* truck = Truck(SmallTruck(), Vector3::zero());
    Steps(75);
    const Vector3 start = truck->transform()->position();
    AutoDriver driver(*truck);
    Hook([&](float dt) {
        driver.Follow({Vector3(start.x, 0, start.z), Vector3(start.x, 0, start.z)});
        driver.Tick(dt);
    });
    ASSERT_GT(RunUntil([&] { return driver.Arrived(); }, 1.0), 0);
    Step(60);
    EXPECT_TRUE(driver.Arrived());
    EXPECT_LT(Vector3::Distance(truck->transform()->position(), start), 0.05f);
}

// As at a quest target: the truck is frozen where it enters the volume, waits
// while the meter fills, is let go and drives on to the next target.
TEST_F(AutoplayTest, FrozenAtATargetWaitsThenDrivesOnToTheNext) {
    VehicleController* truck = Truck(SmallTruck(), Vector3::zero());
    auto* body = truck->GetComponent<Rigidbody>();
    GameObject* target = Wall("PickUpPoint", Vector3(0, 1, 40), Vector3(8, 2, 8), /*trigger=*/true);
    Record(target)->onTriggerEnter = [&](Collider& other) {
        if (other.gameObject() == truck->gameObject()) body->set_isKinematic(true);
    };
    Steps(75);
    AutoDriver driver(*truck);
    std::vector<Vector3> route{Vector3(0, 0, 0), Vector3(0, 0, 40)};
    double frozenFor = 0;
    bool released = false;
    Hook([&](float dt) {
        driver.Follow(route);
        driver.Tick(dt);
        if (!body->isKinematic() || released) return;
        EXPECT_TRUE(driver.Frozen());
        frozenFor += dt;
        if (frozenFor < 3.0) return;
        released = true;  // the meter is full
        body->set_isKinematic(false);
        route = {Vector3(0, 0, 40), Vector3(0, 0, 80), Vector3(-30, 0, 80)};
    });
    double took = RunUntil([&] { return released && driver.Arrived(); }, 40);
    ASSERT_GT(took, 0);
    EXPECT_GE(frozenFor, 3.0);
    EXPECT_EQ(driver.tries(), 0) << "standing frozen is no stall";
    EXPECT_FALSE(driver.Frozen());
    EXPECT_LE(driver.DistanceToEnd(), driver.arriveRadius);
}

// A short wall across the route: the truck runs into it, backs up, tries again
// beside it and gets there.
TEST_F(AutoplayTest, BlockedTruckBacksUpAndGetsRoundTheObstacle) {
    VehicleController* truck = Truck(SmallTruck(), Vector3::zero());
    Wall("Barrier", Vector3(0, 1, 25), Vector3(6, 2, 1));
    Steps(75);
    AutoDriver driver(*truck);
    driver.Follow({Vector3(0, 0, 0), Vector3(0, 0, 60)});
    bool backedUp = false, forwardAgain = false;
    Hook([&](float dt) {
        driver.Tick(dt);
        if (truck->ForwardSpeed() < -2.0f) backedUp = true;
        if (backedUp && truck->ForwardSpeed() > 2.0f) forwardAgain = true;
    });
    double took = RunUntil([&] { return driver.Arrived(); }, 40);
    std::printf("[barrier] took %.2f s after %d tries, %.2f m from the end\n", took, driver.tries(),
                driver.DistanceToEnd());
    ASSERT_GT(took, 0) << "mode " << static_cast<int>(driver.mode()) << ", " << driver.DistanceToEnd() << " m to go";
    EXPECT_TRUE(backedUp);
    EXPECT_TRUE(forwardAgain);
    EXPECT_GE(driver.tries(), 1);
    EXPECT_TRUE(Logged("backing up (try 1 of 4)"));
    EXPECT_FALSE(driver.Stuck());
}

// A wall right across the world: a few tries aside, then Stuck, braked, no crash.
TEST_F(AutoplayTest, WallItCanNeverPassReportsStuck) {
    VehicleController* truck = Truck(SmallTruck(), Vector3::zero());
    Wall("Wall", Vector3(0, 1.5f, 25), Vector3(300, 3, 1));
    Steps(75);
    AutoDriver driver(*truck);
    Hook([&](float dt) {
        driver.Follow({Vector3(0, 0, 0), Vector3(0, 0, 60)});
        driver.Tick(dt);
    });
    double took = RunUntil([&] { return driver.Stuck(); }, 90);
    std::printf("[wall] stuck after %.2f s, %d tries, %.1f m from the end\n", took, driver.tries(),
                driver.DistanceToEnd());
    ASSERT_GT(took, 0);
    EXPECT_EQ(driver.tries(), driver.maxTries);
    EXPECT_FALSE(driver.Arrived());
    EXPECT_TRUE(Logged("stuck"));
    Step(120);
    EXPECT_TRUE(driver.Stuck()) << "the same route again does not start it over";
    EXPECT_LT(truck->CurrentSpeed(), 1.0f);
    EXPECT_LT(truck->transform()->position().z, 25.0f);
}

}  // namespace
}  // namespace fh::test
