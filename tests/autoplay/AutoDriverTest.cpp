#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "AutoplayFixture.h"
#include "app/autoplay/AutoDriver.h"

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
void PrintTo(const TruckBuild& b, std::ostream* os) { *os << b.name; }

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
    struct Run {
        Vector3 at;
        VehicleController* truck = nullptr;
        Recorder* block = nullptr;
        std::unique_ptr<AutoDriver> driver;
        std::vector<Vector3> route;
    };
    Run runs[2] = {{Vector3(0, 0, 0)}, {Vector3(150, 0, 0)}};
    for (Run& r : runs) {
        r.block = Record(Wall("Block", r.at + Vector3(gap + 20, 5, 30 - gap / 2), Vector3(40, 10, 60 - gap)));
        r.truck = Truck(GetParam(), r.at);
        r.driver = std::make_unique<AutoDriver>(*r.truck);
    }
    Steps(75);
    runs[0].driver->Follow({runs[0].at, runs[0].at + Vector3(0, 0, 60), runs[0].at + Vector3(40, 0, 60)});
    Hook([&](float dt) {
        Run& r = runs[1];
        const Vector3 p = r.truck->transform()->position() - r.at;
        r.route.clear();
        r.route.push_back(r.at + Vector3(p.x, 0, p.z));
        if (p.z < 60 - gap) r.route.push_back(r.at + Vector3(0, 0, 60));  // until the end is in sight
        r.route.push_back(r.at + Vector3(40, 0, 60));
        r.driver->Follow(r.route);
        for (Run& each : runs) each.driver->Tick(dt);
    });
    double took = RunUntil([&] { return runs[0].driver->Arrived() && runs[1].driver->Arrived(); }, 40);
    std::printf("[%s inside corner] took %.2f s\n", GetParam().name.c_str(), took);
    ASSERT_GT(took, 0);
    for (Run& r : runs) {
        SCOPED_TRACE(r.at.x);
        EXPECT_EQ(r.driver->tries(), 0);
        EXPECT_EQ(r.block->Count("CollisionEnter"), 0) << "clipped the building";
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
    struct Run {
        VehicleController* truck;
        AutoDriver driver;
        Vector3 offset;
        double arrivedAt = -1;
    };
    // Side by side, far apart: the same route shifted, one handed over once,
    // one every frame, one recomputed every frame from under the truck (the
    // corner drops out once reached, as a path on the road would).
    std::vector<Run> runs;
    for (float x : {0.0f, 150.0f, -150.0f}) {
        VehicleController* t = Truck(SmallTruck(), Vector3(x, 0, 0));
        runs.push_back(Run{t, AutoDriver(*t), Vector3(x, 0, 0)});
    }
    Steps(75);
    auto shifted = [&](const Run& r) {
        std::vector<Vector3> c;
        for (Vector3 p : route) c.push_back(p + r.offset);
        return c;
    };
    runs[0].driver.Follow(shifted(runs[0]));
    std::vector<Vector3> recomputed;
    Hook([&](float dt) {
        runs[1].driver.Follow(shifted(runs[1]));
        Vector3 p = runs[2].truck->transform()->position();
        recomputed.clear();
        recomputed.push_back(Vector3(p.x, 0, p.z));
        if (p.z < 59.0f) recomputed.push_back(route[1] + runs[2].offset);
        recomputed.push_back(route[2] + runs[2].offset);
        runs[2].driver.Follow(recomputed);
        for (Run& r : runs) {
            r.driver.Tick(dt);
            if (r.arrivedAt < 0 && r.driver.Arrived()) r.arrivedAt = engine().time().time;
        }
    });
    RunUntil([&] { return runs[0].arrivedAt > 0 && runs[1].arrivedAt > 0 && runs[2].arrivedAt > 0; }, 30);
    for (Run& r : runs) {
        std::printf("[every frame] run at x=%.0f arrived at %.2f s, %.2f m from the end\n", r.offset.x, r.arrivedAt,
                    r.driver.DistanceToEnd());
        ASSERT_GT(r.arrivedAt, 0);
    }
    EXPECT_NEAR(runs[1].arrivedAt, runs[0].arrivedAt, 0.05);
    EXPECT_NEAR(runs[1].driver.DistanceToEnd(), runs[0].driver.DistanceToEnd(), 0.05f);
    EXPECT_NEAR(runs[2].arrivedAt, runs[0].arrivedAt, 0.15 * runs[0].arrivedAt);
    EXPECT_LE(runs[2].driver.DistanceToEnd(), runs[2].driver.arriveRadius);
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
