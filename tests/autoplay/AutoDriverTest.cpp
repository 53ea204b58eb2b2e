#include <cmath>
#include <cstdio>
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
};

std::vector<RouteCase> Routes() {
    return {
        {"L", {Vector3(0, 0, 0), Vector3(0, 0, 60), Vector3(40, 0, 60)}, 25},
        {"UTurn", {Vector3(0, 0, 0), Vector3(0, 0, 50), Vector3(24, 0, 50), Vector3(24, 0, 0)}, 30},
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
    }
    return cases;
}

class DriveRouteTest : public AutoplayTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(DriveRouteTest, FollowsTheRouteAndStopsAtItsEnd) {
    const DriveCase& c = GetParam();
    VehicleController* truck = Truck(c.truck, Vector3::zero());
    Steps(75);  // settled on its wheels
    AutoDriver driver(*truck);
    driver.Follow(c.route.corners);
    float farthestOff = 0, fastest = 0, farthestZ = 0;
    Hook([&](float dt) {
        driver.Tick(dt);
        Vector3 p = truck->transform()->position();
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
    EXPECT_GT(farthestZ, c.route.corners[1].z - 5) << "drove the route, not straight to its end";
    EXPECT_LT(farthestOff, 10.0f);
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

}  // namespace
}  // namespace fh::test
