/*
 * Checks the answers navmesh queries give on small grounds baked by each test: paths round
 * obstacles, partial and failed paths, nearest points within a distance, and area masks. A test
 * places sources in the scene, bakes, and only then asks, since the static NavMesh calls answer
 * from the navmesh now in use. Expected lengths and positions leave room for voxel rounding and
 * the margin kept from edges, while the distance limits are tested to the last float step. Further
 * tests count the searches made, to show that far-off points are turned away early, and check that
 * unusable sources and settings are logged without spoiling the rest of a bake.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "NavFixture.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/NavMeshQuery.h"
#include "platform/navigation/NavMeshPath.h"

namespace fh::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The comparisons are strict, so a point exactly on the border counts as outside and a path may
// run along an edge.
bool InsideRect(Vector3 p, float minX, float maxX, float minZ, float maxZ) {
    return p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ;
}

// True when any point of the polyline lies inside the xz rectangle.
bool CrossesRect(const std::vector<Vector3>& corners, float minX, float maxX, float minZ, float maxZ) {
    // Takes 201 points on each segment, both ends included; on a 20 m segment they lie 0.1 m
    // apart. A list with fewer than two corners has no segment and gives false.
    for (size_t i = 1; i < corners.size(); ++i)
        for (int k = 0; k <= 200; ++k)
            if (InsideRect(Vector3::Lerp(corners[i - 1], corners[i], k / 200.0f), minX, maxX, minZ, maxZ)) return true;
    return false;
}

// Leaves height out, because the navmesh surface can lie a little above or below the ground it was
// baked from.
float FlatDistance(Vector3 a, Vector3 b) { return Vector2::Distance({a.x, a.z}, {b.x, b.z}); }

class NavMeshQueryTest : public NavFixture {};

TEST_F(NavMeshQueryTest, PathGoesAroundTheWallOnTheMesh) {
    BuildWalledGround();
    ASSERT_TRUE(nav->BakeNow(scene()));
    EXPECT_GT(nav->data()->tileCount(), 4) << "the test ground spans several tiles";

    const Vector3 start{-6, 0, 5}, end{6, 0, 5};
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(start, end, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Two ends and at least one bend on each side of the wall's end make four corners.
    ASSERT_GE(path.corners.size(), 4u);
    EXPECT_LT(FlatDistance(path.corners.front(), start), 0.05f);
    EXPECT_LT(FlatDistance(path.corners.back(), end), 0.05f);
    EXPECT_FALSE(CrossesRect(path.corners, -1, 1, -7, 10)) << "the path must not pass through the wall";
    bool throughGap = false;
    for (Vector3 c : path.corners) {
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(c, hit, 0.3f, NavMesh::AllAreas)) << "corner off the mesh: " << c.x << ", " << c.z;
        // The wall stops at z = -7, so a corner beyond that shows which way round the path went.
        throughGap = throughGap || c.z < -7;
    }
    EXPECT_TRUE(throughGap) << "the corners lead round the wall's open end";
    // Round the bare wall, each side is a 5-12-13 triangle from (-6, 5) to (-1, -7), with 2 m
    // across the end: 13 + 2 + 13 = 28. The limits leave room for the clearance kept from the
    // wall.
    EXPECT_GT(path.Length(), 24.0f);
    EXPECT_LT(path.Length(), 34.0f);
}

// The end point does lie on a navmesh, just not a connected one, so the call succeeds and the
// status alone tells that the goal was not reached.
TEST_F(NavMeshQueryTest, IslandOutOfReachGivesAPartialPath) {
    AddGround({0, 0, 0}, 10, 10);
    AddGround({12, 0, 0}, 4, 4);  // a separate island 5 m away
    ASSERT_TRUE(nav->BakeNow(scene()));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-3, 0, 0}, {12, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(path.corners.back().x, 5.0f) << "ends at the edge of the start's ground";
    // The ground ends at x = 5 and the mesh stops somewhat short of it, so the last corner lies
    // between 3.5 and 5.
    EXPECT_GT(path.corners.back().x, 3.5f);
}

struct FailingPath {
    const char* name;
    Vector3 from;
    Vector3 to;
    int areaMask;
    const char* logged;  // a line the failure writes, or null
};

class NavMeshFailingPathTest : public NavFixture, public ::testing::WithParamInterface<FailingPath> {};

TEST_P(NavMeshFailingPathTest, FailsCleanly) {
    const FailingPath& c = GetParam();
    BuildWalledGround();
    ASSERT_TRUE(nav->BakeNow(scene()));
    NavMeshPath path;
    // The path is filled with a stale answer first, so the checks below prove that a failed query
    // clears it and does not merely leave an empty path empty.
    path.corners = {{1, 2, 3}};  // left over from an earlier query
    path.status = NavMeshPathStatus::PathComplete;
    EXPECT_FALSE(NavMesh::CalculatePath(c.from, c.to, c.areaMask, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
    // Null means the case makes no claim about the log, not that the log must be silent.
    if (c.logged) {
        EXPECT_TRUE(Logged(c.logged));
    }
    // The mesh still answers afterwards.
    EXPECT_TRUE(NavMesh::CalculatePath({-6, 0, 5}, {-6, 0, -5}, NavMesh::AllAreas, path));
}

// A mask of -1 has all bits set and so allows every area; 0 allows none. Only the NaN and infinite
// points expect a log line, since being off the mesh is an ordinary answer and not a bad call.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshFailingPathTest,
    ::testing::Values(FailingPath{"StartFarOffTheMesh", {-40, 0, 5}, {6, 0, 5}, -1, nullptr},
                      FailingPath{"EndFarOffTheMesh", {-6, 0, 5}, {6, 0, 40}, -1, nullptr},
                      FailingPath{"StartHighAboveTheMesh", {-6, 30, 5}, {6, 0, 5}, -1, nullptr},
                      FailingPath{"NaNStart", {kNaN, 0, 5}, {6, 0, 5}, -1, "non-finite point"},
                      FailingPath{"InfiniteEnd", {-6, 0, 5}, {Mathf::Infinity, 0, 5}, -1, "non-finite point"},
                      FailingPath{"NoAreaInTheMask", {-6, 0, 5}, {6, 0, 5}, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct Sample {
    const char* name;
    Vector3 position;
    float maxDistance;
    bool found;
    Vector3 expected;  // where the hit lies when found (xz within 0.4, y within 0.25)
};

class NavMeshSampleTest : public NavFixture, public ::testing::WithParamInterface<Sample> {};

TEST_P(NavMeshSampleTest, FindsTheNearestPointWithinReach) {
    const Sample& c = GetParam();
    BuildWalledGround();
    ASSERT_TRUE(nav->BakeNow(scene()));
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.position, hit, c.maxDistance, NavMesh::AllAreas), c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found) {
        // On a miss the position is not finite, so a caller that forgets to check the result
        // cannot mistake it for a real place.
        EXPECT_FALSE(hit.position.IsFinite());
        return;
    }
    EXPECT_NEAR(hit.position.x, c.expected.x, 0.4f);
    EXPECT_NEAR(hit.position.y, c.expected.y, 0.25f);
    EXPECT_NEAR(hit.position.z, c.expected.z, 0.4f);
    EXPECT_LE(hit.distance, c.maxDistance);
    // The reported distance is measured in three dimensions from the point asked about, not from a
    // flattened or snapped one.
    EXPECT_NEAR(hit.distance, Vector3::Distance(c.position, hit.position), 1e-4f);
    // The mask holds one bit for the area found, so area 0 gives 1 << 0 = 1.
    EXPECT_EQ(hit.mask, 1) << "ground of area 0";
}

// The mesh ends near x = 9.4, so from x = 14 it is about 4.6 away: too far for 2, near enough for
// 6. Inside the wall, the nearest mesh edge is near x = 1.6, about 1.1 from x = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshSampleTest,
    ::testing::Values(Sample{"JustAboveTheGround", {3, 0.5f, 3}, 1.0f, true, {3, 0, 3}},
                      Sample{"BesideTheGroundOutOfReach", {14, 0, 0}, 2.0f, false, {}},
                      Sample{"BesideTheGroundWithinReach", {14, 0, 0}, 6.0f, true, {9.4f, 0, 0}},
                      Sample{"InsideTheWall", {0.5f, 0, 5}, 3.0f, true, {1.6f, 0, 5}},
                      Sample{"HighAboveOutOfReach", {3, 5, 3}, 2.0f, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The nearest point of the walled ground's +x +z corner, found from far out
// along the diagonal.
Vector3 GroundCorner() {
    // Needs a baked navmesh. The check below is not a fatal one, because googletest's ASSERT
    // macros only work in functions that return void.
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({30, 0, 30}, hit, Mathf::Infinity, NavMesh::AllAreas));
    return hit.position;
}

struct DiagonalSample {
    const char* name;
    float dx, dz;  // from the corner, outward on both axes
    float maxDistance;
    bool found;
};

class NavMeshDiagonalSampleTest : public NavFixture, public ::testing::WithParamInterface<DiagonalSample> {};

// The search box is a cube of the maximum distance, so a point diagonally off
// the mesh can have the nearest point inside the box yet beyond the distance.
TEST_P(NavMeshDiagonalSampleTest, HonoursTheDistanceNotJustTheBox) {
    const DiagonalSample& c = GetParam();
    BuildWalledGround();
    ASSERT_TRUE(nav->BakeNow(scene()));
    Vector3 corner = GroundCorner();
    // Keeps the corner's own height, so the distance comes from dx and dz alone. Since both point
    // outward, the corner stays the nearest point.
    Vector3 p{corner.x + c.dx, corner.y, corner.z + c.dz};
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(p, hit, c.maxDistance, NavMesh::AllAreas), c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (c.found) EXPECT_LE(hit.distance, c.maxDistance);
}

// Moving 2 and 2 out is 2.83 away, past 2.5 though each axis is within it, and 1 and 1 is 1.41,
// inside 1.5. The 3-4-5 pair puts the limit just below and just above 5.
INSTANTIATE_TEST_SUITE_P(Cases, NavMeshDiagonalSampleTest,
                         ::testing::Values(DiagonalSample{"InsideTheBoxBeyondTheDistance", 2, 2, 2.5f, false},
                                           DiagonalSample{"ThreeFourFiveShortOfFive", 3, 4, 4.9f, false},
                                           DiagonalSample{"WithinTheDistance", 1, 1, 1.5f, true},
                                           DiagonalSample{"ThreeFourFiveWithinFive", 3, 4, 5.1f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshQueryTest, SampleExactlyAtTheMaximumDistanceDiagonallyIsFoundAndNotAHairShort) {
    BuildWalledGround();
    ASSERT_TRUE(nav->BakeNow(scene()));
    Vector3 corner = GroundCorner();
    const Vector3 p{corner.x + 3, corner.y, corner.z + 4};
    NavMeshHit hit;
    // A generous first search yields the distance as the query computes it. Using 5 outright would
    // not do, since the computed value may differ from it in the last bits.
    ASSERT_TRUE(NavMesh::SamplePosition(p, hit, 10, NavMesh::AllAreas));
    const float exact = hit.distance;  // what the query measures, to the last bit
    ASSERT_NEAR(exact, 5.0f, 0.01f) << "the nearest point is the corner, 3-4-5 away";
    EXPECT_TRUE(NavMesh::SamplePosition(p, hit, exact, NavMesh::AllAreas)) << "at exactly the distance";
    EXPECT_EQ(hit.distance, exact);
    // One float step less must miss, which together with the check above shows that the limit is
    // inclusive and has no slack.
    EXPECT_FALSE(NavMesh::SamplePosition(p, hit, std::nextafter(exact, 0.0f), NavMesh::AllAreas))
        << "the corner is inside the 4.99 m box but 5 m away";
}

// Points far outside the mesh: every query answers "nothing there" without
// asking Detour, whose tile lookup turns coordinates into ints unchecked.
TEST_F(NavMeshQueryTest, PointsFarOutsideTheMeshAreAnsweredWithoutASearch) {
    BuildWalledGround();
    ASSERT_TRUE(nav->BakeNow(scene()));
    GameObject* go = Create("Walker");
    go->transform()->set_position({-6, 0, 5});
    auto* agent = go->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->isOnNavMesh());
    // The coordinates stay below the float maximum of about 3.4e38, so they are finite and a check
    // for NaN or infinity does not stop them; the mesh's bounds have to.
    const Vector3 far[] = {{1e30f, 0, 0}, {-3e38f, 0, 0}, {0, 3e38f, 0}, {0, 0, -3e38f}, {5, 0, 1e30f},
                           {-3e38f, -3e38f, -3e38f}};
    for (Vector3 p : far) {
        SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y << ", " << p.z);
        // The counter is read anew for each point, and the five calls that follow must leave it
        // unchanged, infinite search distance included.
        const long long before = nav->query().meshSearches();
        NavMeshHit hit;
        EXPECT_FALSE(NavMesh::SamplePosition(p, hit, 5.0f, NavMesh::AllAreas));
        EXPECT_FALSE(NavMesh::SamplePosition(p, hit, Mathf::Infinity, NavMesh::AllAreas));
        NavMeshPath path;
        EXPECT_FALSE(NavMesh::CalculatePath(p, p, NavMesh::AllAreas, path));
        EXPECT_FALSE(agent->SetDestination(p));
        EXPECT_FALSE(agent->Warp(p));
        EXPECT_EQ(nav->query().meshSearches(), before);
        // With one end on the mesh only that end is looked up.
        EXPECT_FALSE(NavMesh::CalculatePath(p, {6, 0, 5}, NavMesh::AllAreas, path));
        EXPECT_FALSE(NavMesh::CalculatePath({6, 0, 5}, p, NavMesh::AllAreas, path));
        // The two calls together may add one search at most, although each of them names the good
        // end.
        EXPECT_LE(nav->query().meshSearches(), before + 1);
    }
    Step(5);  // the crowd steps on with the agent where it was
    EXPECT_TRUE(agent->isOnNavMesh());
}

// A search box that just touches the mesh's bounds is searched; one a float
// step further out is not. Found or not, the answer is the same as Detour's.
TEST_F(NavMeshQueryTest, SearchBoxTouchingTheMeshBoundsIsSearchedOneStepOutIsNot) {
    // Each pass puts a point 3 m outside one face of the mesh's bounds and asks twice: once with a
    // box that just reaches the face, and once from a float step further out with the same reach.
    // The search counter tells the two apart even when both find nothing.
    BuildWalledGround();
    ASSERT_TRUE(nav->BakeNow(scene()));
    const float* bmin = nav->data()->bmin();
    const float* bmax = nav->data()->bmax();
    struct Edge {
        const char* name;
        int axis;
        float bound;
        float outward;  // +1 past bmax, -1 before bmin
    };
    const Edge edges[] = {{"+x", 0, bmax[0], 1}, {"-x", 0, bmin[0], -1}, {"+z", 2, bmax[2], 1},
                          {"-z", 2, bmin[2], -1}, {"+y", 1, bmax[1], 1}};
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.name);
        // The two coordinates not being tested stay within the bounds, so the chosen axis alone
        // decides whether the box touches.
        Vector3 p{0, 1, -8};
        float at = e.bound + 3.0f * e.outward;
        // Sterbenz: the difference of two floats this close is exact, so the box
        // reaches the bound exactly.
        const float reach = (at - e.bound) * e.outward;
        (e.axis == 0 ? p.x : e.axis == 1 ? p.y : p.z) = at;
        NavMeshHit hit;
        long long before = nav->query().meshSearches();
        // Either result is allowed here: the box meets the bounds, but the surface itself may lie
        // short of them.
        bool found = NavMesh::SamplePosition(p, hit, reach, NavMesh::AllAreas);
        EXPECT_EQ(nav->query().meshSearches(), before + 1) << "touching the bounds is searched";
        if (found) EXPECT_LE(hit.distance, reach);
        (e.axis == 0 ? p.x : e.axis == 1 ? p.y : p.z) = std::nextafter(at, at + e.outward);
        EXPECT_FALSE(NavMesh::SamplePosition(p, hit, reach, NavMesh::AllAreas));
        // Still one more than at the start of the pass: the first call's search is counted, and
        // the second added none.
        EXPECT_EQ(nav->query().meshSearches(), before + 1) << "a float step further out is not";
    }
    // Inside the bounds by the search extent, the ground itself is found.
    NavMeshHit hit;
    // The point's height equals the search distance, so the box reaches down to y = 0, where the
    // ground is.
    EXPECT_TRUE(NavMesh::SamplePosition({-6, bmax[1] + 0.5f, 5}, hit, bmax[1] + 0.5f, NavMesh::AllAreas));
}

// NaN in the point, NaN as the distance and a negative distance are all refused, while an infinite
// distance is valid input.
TEST_F(NavMeshQueryTest, BadSampleInputIsLoggedAndFails) {
    AddGround({0, 0, 0}, 10, 10);
    ASSERT_TRUE(nav->BakeNow(scene()));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({kNaN, 0, 0}, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, kNaN, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, -1.0f, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_TRUE(Logged("NavMesh.SamplePosition: bad input"));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, Mathf::Infinity, NavMesh::AllAreas)) << "infinity means anywhere";
}

// Ground of area 0 with a band of area 3 across the straight line between the
// two test points; the rest of the ground connects them round the band's end.
class NavMeshAreaTest : public NavFixture {
protected:
    // The band's area number; masks use it as a bit, 1 << 3 = 8.
    static constexpr int kBand = 3;
    void SetUp() override {
        NavFixture::SetUp();
        // The four grounds meet edge to edge and fill the square from -10 to 10. Leaving the band
        // out still joins left and right through the strip at z 4 to 10.
        AddGround({-6, 0, 0}, 8, 20);       // x -10..-2
        AddGround({6, 0, 0}, 8, 20);        // x 2..10
        AddGround({0, 0, -3}, 4, 14, kBand);  // x -2..2, z -10..4
        AddGround({0, 0, 7}, 4, 6);         // x -2..2, z 4..10
        ASSERT_TRUE(nav->BakeNow(scene()));
    }
    const Vector3 from{-6, 0, -5}, to{6, 0, -5};
};

TEST_F(NavMeshAreaTest, AllAreasGoStraightThroughTheBand) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Both points have z = -5 and their x differs by 12, so the straight way is 12 m.
    EXPECT_NEAR(path.Length(), 12.0f, 0.3f);
}

TEST_F(NavMeshAreaTest, MaskWithoutTheBandGoesRoundIt) {
    NavMeshPath path;
    // Every bit except the band's. The shortest way round is then sqrt(4² + 9²) = 9.85 to the
    // band's end, 4 across and 9.85 back, about 23.7 in all, which is why the length must pass 20.
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, ~(1 << kBand), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Inside the band by more than voxel rounding and contour simplification.
    EXPECT_FALSE(CrossesRect(path.corners, -1.5f, 1.5f, -10, 3.4f)) << "no part of the path on the band";
    EXPECT_GT(path.Length(), 20.0f);
}

TEST_F(NavMeshAreaTest, RepeatedQueriesKeepEachMasksAnswer) {
    // The query remembers where the last end points were found; a different mask
    // must not reuse a polygon that mask excludes.
    NavMeshPath path;
    // Masks alternate within a round, so each query follows one with another mask, and the later
    // rounds start with remembered points from all three.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
        EXPECT_NEAR(path.Length(), 12.0f, 0.3f) << "round " << round;
        ASSERT_TRUE(NavMesh::CalculatePath(from, to, ~(1 << kBand), path));
        EXPECT_GT(path.Length(), 20.0f) << "round " << round;
        ASSERT_TRUE(NavMesh::CalculatePath(from, to, 1 << 0, path)) << "area 0 alone";
        EXPECT_GT(path.Length(), 20.0f) << "round " << round;
    }
}

TEST_F(NavMeshAreaTest, SamplingHonoursTheMask) {
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, -5}, hit, 1.0f, 1 << kBand));
    EXPECT_EQ(hit.mask, 1 << kBand);
    // The nearest ground off the band is at x = 2 or -2, which is 2 m away and beyond the 1 m
    // allowed.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, -5}, hit, 1.0f, ~(1 << kBand)));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath(from, to, 1 << kBand, path)) << "the end points are not on the band";
}

TEST_F(NavMeshQueryTest, EmptySceneLeavesNoNavmeshAndQueriesFail) {
    // The scene holds an object but no source, so the bake fails for lack of input, not for lack
    // of walkable ground.
    Create("Nothing walkable here");
    EXPECT_FALSE(nav->BakeNow(scene()));
    EXPECT_TRUE(Logged("has no usable NavMeshSource"));
    EXPECT_FALSE(nav->hasNavMesh());
    NavMeshPath path;
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10, NavMesh::AllAreas));
    EXPECT_TRUE(Logged("no navmesh is baked or loaded"));
}

TEST_F(NavMeshQueryTest, OnlySteepGeometryBakesNothing) {
    GameObject* cliff = Create("Cliff");
    cliff->transform()->set_rotation(Quaternion::Euler(90, 0, 0));  // the quad stands upright
    cliff->AddComponent<NavMeshSource>()->SetMesh(Mesh::Quad(10, 10));
    // Here there is a source with triangles, and the bake fails only after finding them too steep;
    // the log line differs from that of a scene with no source.
    EXPECT_FALSE(nav->BakeNow(scene()));
    EXPECT_TRUE(Logged("no walkable surface"));
    EXPECT_FALSE(nav->hasNavMesh());
}

TEST_F(NavMeshQueryTest, BrokenSourcesAreSkippedAndTheRestBakes) {
    AddGround({0, 0, 0}, 10, 10);
    // Works on a copy, so the mesh that Quad returned is not altered.
    auto badIndices = std::make_shared<Mesh>(*Mesh::Quad(4, 4));
    // Indices 7, 0 and 1 make one whole extra triangle, so the count stays a multiple of three and
    // only the 7, beyond four vertices, is wrong.
    badIndices->indices.push_back(7);
    badIndices->indices.push_back(0);
    badIndices->indices.push_back(1);
    Create("BadIndices")->AddComponent<NavMeshSource>()->SetMesh(badIndices);
    auto degenerate = std::make_shared<Mesh>();
    // The first triangle's corners lie on one line and so have no area, and the second uses the
    // NaN vertex: 2 of 2 are skipped.
    degenerate->vertices = {{20, 0, 0}, {21, 0, 0}, {22, 0, 0}, {kNaN, 0, 1}};
    degenerate->indices = {0, 1, 2, 0, 3, 1};
    Create("Degenerate")->AddComponent<NavMeshSource>()->SetMesh(degenerate);
    Create("NegativeBox")->AddComponent<NavMeshSource>()->SetBox({-1, 1, 1});
    Create("Unset")->AddComponent<NavMeshSource>();
    auto* area = Create("BadArea")->AddComponent<NavMeshSource>();
    area->set_area(40);

    ASSERT_TRUE(nav->BakeNow(scene()));
    EXPECT_TRUE(Logged("the mesh has indices outside its 4 vertices"));
    EXPECT_TRUE(Logged("skipped 2 of 2 triangles"));
    EXPECT_TRUE(Logged("box of size (-1, 1, 1) skipped"));
    EXPECT_TRUE(Logged("\"Unset\": no mesh or box set"));
    EXPECT_TRUE(Logged("area 40 is outside 0..31"));
    // The refused number leaves the area at 0, not clamped to 31.
    EXPECT_EQ(area->area(), 0);
    NavMeshPath path;
    // The one good ground must still give a path, whatever became of the sources beside it.
    EXPECT_TRUE(NavMesh::CalculatePath({-3, 0, -3}, {3, 0, 3}, NavMesh::AllAreas, path));
}

TEST_F(NavMeshQueryTest, OnlyActiveEnabledSourcesBakeAtTheirWorldPlace) {
    GameObject* parent = Create("Parent");
    parent->transform()->set_position({50, 2, 0});
    parent->transform()->set_localScale({2, 1, 2});
    // The child has no offset or scale of its own, so its place and size can come only from the
    // parent.
    GameObject* child = Create("Scaled", parent->transform());
    child->transform()->set_localPosition({0, 0, 0});
    child->AddComponent<NavMeshSource>()->SetMesh(Mesh::Quad(5, 5));  // 10 x 10 m once scaled
    GameObject* hidden = AddGround({0, 0, 30}, 6, 6);
    // Two ways to leave a source out: the whole object inactive here, only the component disabled
    // below.
    hidden->SetActive(false);
    AddGround({0, 0, -30}, 6, 6)->GetComponent<NavMeshSource>()->set_enabled(false);

    ASSERT_TRUE(nav->BakeNow(scene()));
    NavMeshHit hit;
    // Scaled, the quad reaches x = 55 and z = 5; unscaled it would end at 52.5 and 2.5, more than
    // the 0.5 m search distance from this point. A hit therefore proves that the parent's scale
    // was applied.
    ASSERT_TRUE(NavMesh::SamplePosition({53.5f, 2, 3.5f}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 2.0f, 0.25f);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 30}, hit, 2.0f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, -30}, hit, 2.0f, NavMesh::AllAreas));
}

TEST_F(NavMeshQueryTest, BadSettingsAreCorrectedWithAWarning) {
    NavMeshSettings s;
    s.cellSize = -1;
    s.tileSize = 4;
    // NaN is neither below nor above a limit, so a check that only looks for values past either
    // end would accept it.
    s.agentMaxSlope = std::numeric_limits<float>::quiet_NaN();
    nav->set_settings(s);
    EXPECT_TRUE(Logged("cellSize = -1 is outside"));
    EXPECT_TRUE(Logged("tileSize = 4 is outside"));
    EXPECT_TRUE(Logged("agentMaxSlope = nan is outside"));
    EXPECT_GT(nav->settings().cellSize, 0.0f);
    EXPECT_GE(nav->settings().tileSize, 16);
    AddGround({0, 0, 0}, 10, 10);
    // The corrected settings must be good enough to bake with, not just be in range.
    EXPECT_TRUE(nav->BakeNow(scene()));
}

}  // namespace
}  // namespace fh::test
