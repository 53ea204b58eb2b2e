/*
 * Steps a scene frame by frame and checks the route that mapPathCreator draws from the ground
 * under the truck to an end target. A test aims the builder, either through the game controller
 * with AimAs or directly with SetTarget, steps some frames, and compares the two line renderers
 * with a route asked of the navmesh itself. A parameterised suite covers mapToggle, and the last
 * tests cover Delay and RandomNavSphere. Builder state carries over from frame to frame, so later
 * steps of a test often rely on what earlier frames left behind.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RouteFixture.h"
#include "navigation/NavMeshPathCreator.h"
#include "platform/navigation/NavMeshHit.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

class RouteLineTest : public RouteFixture {
protected:
    // Compares whole lines, so a failure repeated in three frames counts as 3, and a line with
    // other text around it counts as none.
    int Logs(const std::string& line) const {
        auto lines = LogLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // Both lines must hold the same corners, each set moved by its own offset: a corner at (6, 0,
    // 5) is expected at (6, -115, 5) on the map line and at (6, 0.2, 5) on the road line.
    bool Drawn(const std::vector<Vector3>& corners) const {
        return mapLine->positions() == Shifted(corners, kMapOffset) &&
               roadLine->positions() == Shifted(corners, kRoadOffset);
    }
};

TEST_F(RouteLineTest, DrawsTheRouteFromTheGroundUnderThePlayerEveryFrameWithBothOffsets) {
    AimAs(end);
    Step();
    EXPECT_EQ(builder->target.get(), truck->transform());
    // The ground collider is 0.2 m thick and centred at y -0.1, so its top lies at y 0, which is
    // where the ray from the truck at y 1 must end.
    EXPECT_NEAR((builder->StartTransform - Vector3{-6, 0, 5}).magnitude(), 0, 1e-4f) << "the ground under the truck";
    const auto corners = Route(builder->StartTransform, end->transform()->position());
    // A straight route has two corners; going round the wall adds at least two bends between start
    // and end.
    ASSERT_GE(corners.size(), 4u) << "round the wall";
    EXPECT_TRUE(Drawn(corners));
    // The list handed on to other code holds the bare corners, without either line's offset.
    EXPECT_EQ(*builder->wayPoint, corners);

    truck->transform()->set_position({-4, 1, -8});
    Step();
    // Held until the truck has been to z -6 and back to z -8, so the final comparison fails if the
    // lines still show the route from the place in between.
    const auto moved = Route(builder->StartTransform, end->transform()->position());
    EXPECT_NEAR(builder->StartTransform.z, -8, 1e-4f);

    // A truck sunk on its springs has its origin just under the road: still found.
    truck->transform()->set_position({-4, -0.1f, -6});
    Step();
    EXPECT_NEAR(builder->StartTransform.z, -6, 1e-4f) << "the ground under a truck whose origin dips below it";
    truck->transform()->set_position({-4, 1, -8});
    Step();
    EXPECT_TRUE(Drawn(moved)) << "recomputed from where the truck is now";
    EXPECT_NE(moved, corners);
}

TEST_F(RouteLineTest, WithMoveCamTheSharedHolderGetsEachFramesNewList) {
    auto* holder = Create("Holder")->AddComponent<NavMeshPathCreator>();
    // Exists so that a holder created later would be noticed if it took over Instance().
    Create("Second holder")->AddComponent<NavMeshPathCreator>();
    builder->moveCam = true;
    AimAs(end);
    Step();
    ASSERT_EQ(NavMeshPathCreator::Instance(), holder) << "the first holder created";
    EXPECT_EQ(holder->wayPoint.get(), builder->wayPoint.get()) << "the same list, not a copy";
    // This second handle keeps the first frame's list for comparison: the next frame must produce
    // a different list object with equal contents, as neither truck nor end has moved.
    auto first = builder->wayPoint;
    Step();
    EXPECT_NE(builder->wayPoint.get(), first.get()) << "a new list for every drawn frame";
    EXPECT_EQ(*builder->wayPoint, *first);
    EXPECT_EQ(holder->wayPoint.get(), builder->wayPoint.get());
}

TEST_F(RouteLineTest, NoEndTargetNoPointsAndHideLineEmptiesUntilAimedAgain) {
    Step();
    EXPECT_EQ(mapLine->positionCount(), 0);
    EXPECT_EQ(roadLine->positionCount(), 0);

    // The call is made from the InFrame component during a frame. Stepping two frames gives the
    // builder a full frame after the call, whichever of the two components updates first.
    inFrame->action = [this] { builder->SetTarget(end); };
    Step(2);
    EXPECT_GE(mapLine->positionCount(), 4);

    // The step after HideLine matters: it shows that the builder's own update does not draw the
    // old route again.
    builder->HideLine();
    Step();
    EXPECT_EQ(mapLine->positionCount(), 0);
    EXPECT_EQ(roadLine->positionCount(), 0);

    AimAs(end);
    Step(2);
    EXPECT_GE(roadLine->positionCount(), 4) << "drawn again once aimed";
    // Navigation is still active here, so the controller goes on aiming at the destroyed object,
    // and the lines must empty all the same.
    Object::Destroy(end);
    Step(2);
    EXPECT_EQ(mapLine->positionCount(), 0) << "a destroyed end target counts as none";
}

TEST_F(RouteLineTest, AFailedQueryKeepsTheLastLinesAndAMissedRayTheLastGroundPoint) {
    builder->SetTarget(end);
    Step();
    const auto firstMap = mapLine->positions();
    const auto firstRoad = roadLine->positions();
    ASSERT_GE(firstMap.size(), 4u);

    // The ground reaches only to x 10, so this end lies 30 m outside it and the path query fails
    // while the start is still good.
    end->transform()->set_position({40, 0, 5});  // off the mesh
    Step();
    EXPECT_EQ(mapLine->positions(), firstMap);
    EXPECT_EQ(roadLine->positions(), firstRoad);

    const Vector3 ground = builder->StartTransform;
    truck->transform()->set_position({200, 1, 5});  // over nothing the ray can hit
    // The end goes back onto the mesh, so in this frame only the ray fails. The route is therefore
    // recomputed, from the old ground point to the new end.
    end->transform()->set_position({6, 0, -5});
    Step();
    EXPECT_EQ(builder->StartTransform, ground);
    const auto fromLastGround = Route(ground, {6, 0, -5});
    EXPECT_TRUE(Drawn(fromLastGround)) << "the route starts from the last ground point found";

    // Ground the navmesh does not cover, farther from it than a way back is looked for.
    GroundCollider("Roof", {180, -0.1f, 5}, {10, 0.2f, 10});
    truck->transform()->set_position({180, 1, 5});
    Step();
    // Here the ray succeeds and StartTransform moves to the roof, even though the path query that
    // follows fails and leaves the lines alone.
    EXPECT_NEAR(builder->StartTransform.x, 180, 1e-4f);
    EXPECT_TRUE(Drawn(fromLastGround)) << "a start far off the mesh gives no path: the lines stay";
}

// Whether the ground segment a-b passes over the box's footprint (sampled every 10 cm).
bool Crosses(Vector3 a, Vector3 b, Vector3 centre, Vector3 size) {
    // Height is left out of the length, as only the footprint matters. At least one step is taken,
    // so two points on the same spot do not divide by zero below.
    const float length = Vector3::Distance(Vector3{a.x, 0, a.z}, Vector3{b.x, 0, b.z});
    const int steps = std::max(1, static_cast<int>(length / 0.1f));
    for (int i = 0; i <= steps; ++i) {
        const Vector3 p = Vector3::Lerp(a, b, static_cast<float>(i) / steps);
        // The comparison is strict, so a leg that merely touches the footprint's edge does not
        // count as crossing it.
        if (std::fabs(p.x - centre.x) < size.x * 0.5f && std::fabs(p.z - centre.z) < size.z * 0.5f) return true;
    }
    return false;
}

// A truck on open land 6.5 m north of the mesh's edge (z = 9.5), beyond where a
// query can place it: the route goes straight back onto the mesh, round a shed
// standing between it and the nearest mesh point, then on to the end.
TEST_F(RouteLineTest, AStartOffTheMeshGoesBackOntoItWhereNoWallStandsInTheWay) {
    // Covers z 13 to 27 with its top at y 0, giving the truck's ray something to hit at z 16,
    // where there is ground but no navmesh.
    GroundCollider("Open land", {0, -0.1f, 20}, {40, 0.2f, 14});
    const Vector3 shedCentre{-6, 1, 12.5f}, shedSize{6, 2, 2};
    struct Case {
        const char* what;
        bool shed;
    };
    for (const Case c : {Case{"nothing in the way", false}, Case{"a shed in the way", true}}) {
        SCOPED_TRACE(c.what);
        GameObject* shed = nullptr;
        if (c.shed) {
            // Made with At and not GroundCollider, so the shed is not put on the ground layer that
            // the truck's ray looks for. Its footprint runs from x -9 to -3 and z 11.5 to 13.5,
            // across the straight way south.
            shed = At("Shed", shedCentre);
            shed->AddComponent<BoxCollider>()->set_size(shedSize);
        }
        truck->transform()->set_position({-6, 1, 16});
        AimAs(end);
        Step(2);
        // A copy, because the builder replaces its list as it draws.
        const std::vector<Vector3> line = *builder->wayPoint;
        // The least possible route is the truck's ground point, the point where it joins the mesh,
        // and the end.
        ASSERT_GE(line.size(), 3u);
        EXPECT_NEAR((line.front() - Vector3{-6, 0, 16}).magnitude(), 0, 1e-3f) << "from the ground under the truck";
        EXPECT_NEAR((line.back() - end->transform()->position()).magnitude(), 0, 0.3f) << "to the end";
        EXPECT_TRUE(Drawn(line));
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(line[1], hit, 0.05f, NavMesh::AllAreas)) << "back onto the mesh";
        for (size_t i = 1; c.shed && i < line.size(); ++i)
            EXPECT_FALSE(Crosses(line[i - 1], line[i], shedCentre, shedSize)) << "leg " << i;
        // Without the shed the way back is the straight one south, through where it would stand.
        if (!c.shed) EXPECT_TRUE(Crosses(line[0], line[1], shedCentre, shedSize));
        // The shed goes and the truck returns to the mesh for two frames, so the next case does
        // not start from this one's route.
        if (shed) GameObject::Destroy(shed);
        truck->transform()->set_position({-6, 1, 5});
        Step(2);
    }
}

TEST_F(RouteLineTest, FailuresAreLoggedEachFrameAndTheNextFrameTriesAgain) {
    // SetTarget aims the builder itself, so the end target survives the destruction of the game
    // controller further down and need not be set again.
    builder->SetTarget(end);
    game->ActivePlayer = nullptr;
    Step(3);
    EXPECT_EQ(Logs("Exception on Update()  === GameManager.ActivePlayer is not set"), 3);

    Object::Destroy(game->gameObject());
    Step(2);
    EXPECT_GE(Logs("Exception on Update()  === no game controller (GameManager.Instance) in the scene"), 1);

    game = Create("GameManager 2")->AddComponent<GameManager>();
    game->ActivePlayer = truck;
    builder->lineRenderer = nullptr;
    Step();
    EXPECT_EQ(Logs("Exception on Update()  === mapPathCreator.lineRenderer is not set"), 1);
    // No frame of this test has drawn anything yet, so 0 shows that the missing map line stops the
    // update before the road line is written.
    EXPECT_EQ(roadLine->positionCount(), 0) << "a missing line leaves the other as it was";

    builder->lineRenderer = mapLine;
    Step();
    EXPECT_GE(mapLine->positionCount(), 4);
    EXPECT_EQ(roadLine->positionCount(), mapLine->positionCount());

    builder->moveCam = true;  // and no shared holder in the scene
    Step();
    EXPECT_EQ(Logs("Exception on Update()  === moveCam is set but the scene has no NavMeshPathCreator"), 1);
    EXPECT_GE(mapLine->positionCount(), 4) << "the lines are drawn before the hand-over fails";
}

// One start state and the visibility expected after the first and after the second toggle.
struct ToggleCase {
    const char* name;
    bool tutorial;
    bool shownBefore;
    bool afterOne, afterTwo;
};

class MapToggleTest : public RouteFixture, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(MapToggleTest, TogglesBothLinesAndTheTutorialOnlyHides) {
    const ToggleCase c = GetParam();
    builder->isTutorial = c.tutorial;
    mapLine->gameObject()->SetActive(c.shownBefore);
    roadLine->gameObject()->SetActive(c.shownBefore);
    for (bool expected : {c.afterOne, c.afterTwo}) {
        // Calls the method by its name, from within a frame. For a shown line outside the tutorial
        // the two rounds give hidden, then shown; in the tutorial both rounds end hidden.
        inFrame->action = [this] { builder->Call("mapToggle"); };
        Step();
        EXPECT_EQ(mapLine->gameObject()->activeSelf(), expected);
        EXPECT_EQ(roadLine->gameObject()->activeSelf(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MapToggleTest,
                         ::testing::Values(ToggleCase{"ShownAlternates", false, true, false, true},
                                           ToggleCase{"HiddenAlternates", false, false, true, false},
                                           ToggleCase{"TutorialHidesShown", true, true, false, false},
                                           ToggleCase{"TutorialNeverShows", true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The calls come at 0 s and 1 s, so the writes fall due at 4.5 s and 5.5 s. The checks are made at
// 4.4 s, 4.6 s and 5.6 s, and the key is set back to 0 in between so that the second write can be
// seen.
TEST_F(RouteLineTest, DelayWritesShowToogleFourAndAHalfSecondsLaterOncePerCall) {
    inFrame->action = [this] { builder->Call("Delay"); };
    Step();
    Advance(1.0);
    builder->Delay();
    Advance(3.4);
    EXPECT_EQ(keys::ShowToogle.Get(), 0) << "4.4 s after the first call";
    Advance(0.2);
    EXPECT_EQ(keys::ShowToogle.Get(), 2);
    keys::ShowToogle.Set(0);
    Advance(1.0);
    EXPECT_EQ(keys::ShowToogle.Get(), 2) << "the second call writes it again";
}

TEST_F(RouteLineTest, RandomNavSphereGivesAPointOfTheMeshNearTheOrigin) {
    const Vector3 origin{-6, 0.2f, -5};  // on the mesh, which lies a cell above the ground
    // The point is random, so the limits are checked on a number of draws. The distance limit is 6
    // because a random point up to 3 m from the origin may be moved up to another 3 m to reach the
    // mesh.
    for (int i = 0; i < 20; ++i) {
        Vector3 p = builder->RandomNavSphere(origin, 3, NavMesh::AllAreas);
        ASSERT_TRUE(p.IsFinite());
        EXPECT_LE((p - origin).magnitude(), 6.0f + 1e-3f) << "within the range of a point within the range";
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.05f, NavMesh::AllAreas));
    }
    // With no mesh in reach the result is infinite rather than the origin, so a caller has to test
    // it before using it as a position.
    EXPECT_EQ(builder->RandomNavSphere({500, 0, 500}, 3, NavMesh::AllAreas).x, Mathf::Infinity)
        << "nothing of the mesh in reach";
}

}  // namespace
}  // namespace fh::test
