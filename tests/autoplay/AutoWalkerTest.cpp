/*
 * Walks a character along routes with AutoWalker and checks that it keeps to the line, stops at
 * the end and reports a wall it cannot pass. SetUp makes a new walker and mover for each test; the
 * test's frame hook then ticks an AutoWalker that drives that mover, while RunUntil steps frames
 * until it has arrived or is stuck.
 */
#include <cstdio>
#include <vector>

#include "AutoplayFixture.h"
#include "app/autoplay/AutoWalker.h"
#include "platform/physics/CharacterMover.h"

namespace fh::test {
namespace {

using app::AutoWalker;

class WalkerTest : public AutoplayTest {
protected:
    void SetUp() override {
        AutoplayTest::SetUp();
        walker = At("Farmer", Vector3::zero());
        mover = walker->AddComponent<CharacterMover>();
        mover->useInputAxes = true;  // as the level's control set leaves it
        Steps(1);
    }
    GameObject* walker = nullptr;
    CharacterMover* mover = nullptr;
};

TEST_F(WalkerTest, WalksThreeCornersAndStopsAtTheEnd) {
    const std::vector<Vector3> route{Vector3(0, 0, 0), Vector3(0, 0, 10), Vector3(8, 0, 10), Vector3(8, 0, 2),
                                     Vector3(14, 0, 2)};
    AutoWalker feet(*mover);
    float farthestOff = 0;
    Hook([&](float dt) {
        feet.Follow(route);
        feet.Tick(dt);
        farthestOff = std::max(farthestOff, OffRoute(walker->transform()->position(), route));
    });
    // Walking alone takes 8 s, which leaves 7 s for the turns.
    double took = RunUntil([&] { return feet.Arrived(); }, 15);  // 32 m at 4 m/s with three turns
    std::printf("[walker] took %.2f s, %.2f m from the end, off route at most %.2f m\n", took, feet.DistanceToEnd(),
                farthestOff);
    ASSERT_GT(took, 0);
    EXPECT_LE(feet.DistanceToEnd(), feet.arriveRadius);
    // Cutting across the loop would show up here: at (4, 0.6), on the direct line to the end, the
    // nearest leg is 4 m away.
    EXPECT_LT(farthestOff, 1.5f);
    const Vector3 stood = walker->transform()->position();
    Step(60);
    EXPECT_TRUE(feet.Arrived());
    const Vector3 now = walker->transform()->position();
    // Height is left out, so only drifting over the ground counts.
    EXPECT_EQ(Vector3(now.x, 0, now.z), Vector3(stood.x, 0, stood.z)) << "stands still once there";
}

// The end exactly arriveRadius away counts as there; a hair beyond it is walked to.
TEST_F(WalkerTest, EndAtExactlyTheArriveRadiusCountsAsThere) {
    struct Case {
        float distance;
        bool walks;
    };
    AutoWalker feet(*mover);
    Hook([&](float dt) { feet.Tick(dt); });
    for (Case c : {Case{0.0f, false}, Case{feet.arriveRadius, false}, Case{feet.arriveRadius + 0.25f, true}}) {
        SCOPED_TRACE(c.distance);
        // The cases share one walker, so each route starts from wherever the last case left it.
        const Vector3 here = walker->transform()->position();
        feet.Follow({here, here + Vector3(0, 0, c.distance)});
        Step(1);
        EXPECT_EQ(feet.Arrived(), !c.walks);
        // RunUntil steps a frame before it first asks, so the time is above zero even for a walker
        // that is already there.
        ASSERT_GT(RunUntil([&] { return feet.Arrived(); }, 2), 0);
        EXPECT_EQ(Vector3::Distance(walker->transform()->position(), here) > 0.05f, c.walks);
        feet.Stop();
    }
}

TEST_F(WalkerTest, WallAcrossTheWayReportsStuck) {
    // The fence reaches 20 m to either side and its near face is at z 4.75, so the route's end at
    // z 10 lies behind it.
    Wall("Fence", Vector3(0, 1, 5), Vector3(40, 2, 0.5f));
    AutoWalker feet(*mover);
    feet.Follow({Vector3(0, 0, 0), Vector3(0, 0, 10)});
    Hook([&](float dt) { feet.Tick(dt); });
    double took = RunUntil([&] { return feet.Stuck(); }, 20);
    ASSERT_GT(took, 0);
    EXPECT_LT(walker->transform()->position().z, 5.0f);
    EXPECT_FALSE(feet.Arrived());
    EXPECT_TRUE(Logged("AutoWalker of \"Farmer\": stuck"));
}

}  // namespace
}  // namespace fh::test
