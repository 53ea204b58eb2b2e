/*
 * Checks that area costs steer paths over the navmesh and that bad costs are refused. The fixture
 * bakes a level with a short way over grass and a long one by road, and the tests tell which one a
 * path took by how far north it goes. Costs can be changed after the bake, and the next path query
 * uses them without a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "NavFixture.h"
#include "platform/navigation/NavMeshPath.h"

namespace fh::test {
namespace {

constexpr int kRoad = 1;
constexpr int kGrass = 2;

// Two road pads joined by a 12 m grass shortcut and by a road loop 16 m to the
// north: from pad to pad, 16 m across the grass or about 53 m round the loop.
class NavAreaCostTest : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        AddGround({-10, 0, 0}, 8, 4, kRoad);
        AddGround({10, 0, 0}, 8, 4, kRoad);
        AddGround({0, 0, 0}, 12, 4, kGrass);
        AddGround({-12, 0, 10}, 4, 16, kRoad);
        AddGround({12, 0, 10}, 4, 16, kRoad);
        AddGround({0, 0, 16}, 20, 4, kRoad);
        ASSERT_TRUE(nav->BakeNow(scene()));
    }

    // How far north the route from pad to pad goes.
    float RouteNorthMost() {
        // Corners on the shortcut stay below z = 2, while the northern road starts at z = 14, so
        // the largest z tells the two routes apart.
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        // The low start lets the first corner replace it. A path without corners would return it
        // and look like the shortcut, so the checks above must report a failed query.
        float north = -1e9f;
        for (Vector3 c : path.corners) north = std::max(north, c.z);
        return north;
    }
};

TEST_F(NavAreaCostTest, DearGrassSendsTheRouteRoundByRoadAndEqualCostsTakeTheShortcut) {
    EXPECT_EQ(NavMesh::GetAreaCost(kGrass), 1.0f);
    EXPECT_LT(RouteNorthMost(), 2.0f) << "all areas cost the same: straight over the grass";

    ASSERT_TRUE(NavMesh::SetAreaCost(kGrass, 6.0f));
    // The straight way has 4 m on the pads and 12 m on grass: 4 + 12 * 6 = 76. With a cost of 2 it
    // is 4 + 24 = 28, and the two routes break even at a cost of about 4.
    EXPECT_GT(RouteNorthMost(), 14.0f) << "76 over the grass against about 53 by road: the road loop";

    ASSERT_TRUE(NavMesh::SetAreaCost(kGrass, 2.0f));
    EXPECT_LT(RouteNorthMost(), 2.0f) << "28 over the grass is cheaper than the loop again";
}

TEST_F(NavAreaCostTest, CostsSurviveANewBake) {
    ASSERT_TRUE(NavMesh::SetAreaCost(kGrass, 10.0f));
    // The bake rebuilds the mesh; the cost set before it must still count, 4 + 12 * 10 = 124
    // against the loop.
    ASSERT_TRUE(nav->BakeNow(scene()));
    EXPECT_GT(RouteNorthMost(), 14.0f);
}

// One refused call: the arguments and the log line it must leave, which also names the cost that
// stays in force.
struct BadCost {
    int area;
    float cost;
    const char* logged;
};

TEST_F(NavAreaCostTest, BadAreasAndCostsAreRefusedAndChangeNothing) {
    const BadCost cases[] = {
        {kGrass, 0.5f, "NavMesh.SetAreaCost: cost 0.5 of area 2 is not a number of at least 1; kept 1"},
        {kGrass, 0.999f, "NavMesh.SetAreaCost: cost 0.999 of area 2 is not a number of at least 1; kept 1"},
        {kGrass, Mathf::Infinity, "NavMesh.SetAreaCost: cost inf of area 2 is not a number of at least 1; kept 1"},
        {32, 5.0f, "NavMesh.SetAreaCost: there is no area 32; areas are 0..31"},
        {-1, 5.0f, "NavMesh.SetAreaCost: there is no area -1; areas are 0..31"},
    };
    for (const BadCost& c : cases) {
        EXPECT_FALSE(NavMesh::SetAreaCost(c.area, c.cost)) << c.logged;
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
    }
    EXPECT_EQ(NavMesh::GetAreaCost(kGrass), 1.0f);
    // The lower limit itself is accepted, unlike 0.999 above.
    EXPECT_TRUE(NavMesh::SetAreaCost(kGrass, 1.0f)) << "exactly 1 is allowed";
    EXPECT_LT(RouteNorthMost(), 2.0f);
}

}  // namespace
}  // namespace fh::test
