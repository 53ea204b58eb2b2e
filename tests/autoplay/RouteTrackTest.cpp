#include <cmath>
#include <limits>
#include <vector>

#include "AutoplayFixture.h"
#include "app/autoplay/AutoDriver.h"
#include "app/autoplay/RouteTrack.h"

namespace fh::test {
namespace {

using app::RouteTrack;

// A route that comes back to where it starts begins at its start, not at its end.
TEST(RouteTrackTest, LoopBackToTheStartBeginsAtTheStart) {
    RouteTrack track;
    track.Set({Vector3(0, 0, 0), Vector3(0, 0, 40), Vector3(30, 0, 40), Vector3(30, 0, 0), Vector3(0, 0, 0)},
              Vector3(0, 0.6f, 0));
    EXPECT_EQ(track.Travelled(), 0.0f);
    EXPECT_FLOAT_EQ(track.Remaining(), 140.0f);
    track.Advance(Vector3(0.2f, 0.6f, 0.5f));
    EXPECT_NEAR(track.Travelled(), 0.5f, 1e-4f);
}

// Beside the return leg of a narrow U-turn, progress stays on the leg being driven.
TEST(RouteTrackTest, NarrowUTurnDoesNotJumpToTheReturnLeg) {
    RouteTrack track;
    const std::vector<Vector3> route{Vector3(0, 0, 0), Vector3(0, 0, 50), Vector3(4, 0, 50), Vector3(4, 0, 0)};
    track.Set(route, Vector3(0, 0, 0));
    for (float z = 0; z <= 20; z += 1) track.Advance(Vector3(2.5f, 0, z));  // nearer the return leg
    EXPECT_NEAR(track.Travelled(), 20.0f, 1e-4f);
    // The same corners again keep the progress; a new list starts near the mover.
    track.Set(route, Vector3(2.5f, 0, 20));
    EXPECT_NEAR(track.Travelled(), 20.0f, 1e-4f);
    RouteTrack::SetResult set = track.Set({Vector3(2.5f, 0, 20), Vector3(0, 0, 50)}, Vector3(2.5f, 0, 20));
    EXPECT_TRUE(set.newRoute);
    EXPECT_EQ(track.Travelled(), 0.0f);
}

// Corners swing to the outside of their turn, by at most a third of a leg; the
// start and the end stay.
TEST(RouteTrackTest, CornersSwingOutsideTheirTurn) {
    RouteTrack track;
    float askedTurn = 0;
    track.Set({Vector3(0, 0, 0), Vector3(0, 0, 30), Vector3(30, 0, 30), Vector3(30, 0, 90)}, Vector3::zero(),
              [&](float turn) {
                  askedTurn = turn;
                  return 100.0f;
              });
    EXPECT_FLOAT_EQ(askedTurn, 90.0f);
    EXPECT_EQ(track.PointAt(0), Vector3(0, 0, 0));
    EXPECT_EQ(track.End(), Vector3(30, 0, 90));
    // The first corner turns right: its outside lies ahead and to the left.
    const float d = 10.0f / std::sqrt(2.0f);
    const float leg = std::sqrt(d * d + (30 + d) * (30 + d));
    const Vector3 first = track.PointAt(leg);
    EXPECT_NEAR(first.x, -d, 1e-3f);
    EXPECT_NEAR(first.z, 30 + d, 1e-3f);
}

TEST(RouteTrackTest, CornersThatAreNotFiniteAreLeftOut) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    RouteTrack track;
    RouteTrack::SetResult set =
        track.Set({Vector3(0, 0, 0), Vector3(nan, 0, 5), Vector3(0, 0, 10), Vector3(0, inf, 20)}, Vector3::zero());
    EXPECT_EQ(set.invalid, 2);
    EXPECT_EQ(track.End(), Vector3(0, 0, 10));
    EXPECT_FLOAT_EQ(track.Length(), 10.0f);
    // Nothing usable: no route at all.
    set = track.Set({Vector3(nan, nan, nan)}, Vector3::zero());
    EXPECT_EQ(set.invalid, 1);
    EXPECT_TRUE(track.empty());
}

TEST_F(AutoplayTest, DriverSaysWhichCornersItLeftOut) {
    VehicleController* truck = Truck(SmallTruck(), Vector3::zero());
    Steps(75);
    app::AutoDriver driver(*truck);
    driver.Follow({Vector3(0, 0, 0), Vector3(0, std::numeric_limits<float>::quiet_NaN(), 5), Vector3(0, 0, 20)});
    EXPECT_TRUE(LoggedError("AutoDriver of \"SmallTruck\": 1 route corner(s) not finite; left out"));
    Hook([&](float dt) { driver.Tick(dt); });
    EXPECT_GT(RunUntil([&] { return driver.Arrived(); }, 15), 0);
}

}  // namespace
}  // namespace fh::test
