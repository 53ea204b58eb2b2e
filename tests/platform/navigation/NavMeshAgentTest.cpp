/*
 * Checks agents that walk a baked navmesh: path following, stopping, warping, area masks and the
 * crowd that moves them. The fixture bakes a ground split by a wall that is open only at its -z
 * end, so walking from west to east means a long way round. An agent joins the crowd when its
 * component is added or enabled, if a navmesh lies close enough, and takes a destination only
 * while it is in there. Engine steps then move it, 60 to the second, and tests read the result
 * from its transform.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NavFixture.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMeshAgent.h"

namespace fh::test {
namespace {

// Leaves out the height, since an agent's y follows the mesh surface and may differ a little from
// the target's.
float FlatDistance(Vector3 a, Vector3 b) { return Vector2::Distance({a.x, a.z}, {b.x, b.z}); }

class NavMeshAgentTest : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        BuildWalledGround();
        ASSERT_TRUE(nav->BakeNow(scene()));
    }

    // The position is set before the component is added, because the agent looks for the navmesh
    // right then, without waiting for a step. The name appears in its log lines.
    NavMeshAgent* AddAgent(Vector3 at, std::string name = "Walker") {
        GameObject* go = Create(std::move(name));
        go->transform()->set_position(at);
        return go->AddComponent<NavMeshAgent>();
    }

    // Steps until the agent is within `reach` of `target` (flat) or `frames` ran out;
    // returns the frames used, -1 if it never got there. Fails if it ever stands in the wall.
    int WalkTo(NavMeshAgent& agent, Vector3 target, float reach, int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            Vector3 p = agent.transform()->position();
            // These are the edges of the wall the fixture builds: 2 m thick around x = 0, from z =
            // -7 to z = 10.
            bool inWall = p.x > -1 && p.x < 1 && p.z > -7 && p.z < 10;
            EXPECT_FALSE(inWall) << "frame " << i << " at " << p.x << ", " << p.z;
            if (inWall) return -1;
            // The frame index starts at 0, so i + 1 is the number of steps taken and a success is
            // always above 0.
            if (FlatDistance(p, target) < reach) return i + 1;
        }
        return -1;
    }

    const Vector3 west{-6, 0, 5}, east{6, 0, 5};
};

TEST_F(NavMeshAgentTest, WalksAroundTheWallToItsDestination) {
    NavMeshAgent* agent = AddAgent(west);
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(east));
    EXPECT_LT(FlatDistance(agent->destination(), east), 0.05f);
    int frames = WalkTo(*agent, east, 0.2f, 900);
    ASSERT_GT(frames, 0) << "not there after 15 s";
    // The way round the open end is about 28 m. In 400 frames, or 6.7 s, an agent at 3.5 m/s
    // covers only about 23 m, so an earlier arrival would mean a shortcut through the wall.
    EXPECT_GT(frames, 400) << "30 m at 3.5 m/s cannot take less than 8 s";
    Step(60);
    EXPECT_LT(agent->remainingDistance(), 0.2f);
    EXPECT_LT(agent->velocity().magnitude(), 0.3f) << "it slows down at the end";
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshAgentTest, TurnsTowardWhereItGoes) {
    NavMeshAgent* agent = AddAgent(west);
    agent->set_angularSpeed(720);
    ASSERT_TRUE(agent->SetDestination(east));
    // At 720 degrees per second, 40 frames are enough for more than a full turn, so the agent has
    // had time to face its way.
    Step(40);
    Vector3 v = agent->velocity();
    ASSERT_GT(v.magnitude(), 1.0f);
    Vector3 forward = agent->transform()->forward();
    // The velocity is flattened and normalized so that only its heading counts; a dot product
    // above 0.9 means less than about 26 degrees apart.
    EXPECT_GT(Vector3::Dot(forward, Vector3{v.x, 0, v.z}.normalized()), 0.9f);
    EXPECT_LT(v.z, 0.0f) << "first heads for the open end of the wall, at -z";
}

TEST_F(NavMeshAgentTest, RemainingDistanceFollowsThePath) {
    NavMeshAgent* agent = AddAgent(west);
    EXPECT_EQ(agent->remainingDistance(), 0.0f) << "no destination yet";
    ASSERT_TRUE(agent->SetDestination(east));
    // The path is not expected right after SetDestination; the steps give it time to be found.
    Step(2);
    ASSERT_TRUE(agent->hasPath());
    float first = agent->remainingDistance();
    EXPECT_GT(first, 25.0f) << "round the wall, not the 12 m straight line";
    Step(60);
    EXPECT_LT(agent->remainingDistance(), first - 2.0f);
}

TEST_F(NavMeshAgentTest, DisabledAgentLeavesTheCrowdAndDropsItsPath) {
    NavMeshAgent* agent = AddAgent(west);
    ASSERT_TRUE(agent->SetDestination(east));
    Step(30);
    agent->set_enabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    // The agent is out of the crowd as soon as it is disabled, without a step.
    EXPECT_EQ(nav->crowd().activeCount(), 0);
    Vector3 held = agent->transform()->position();
    Step(30);
    EXPECT_EQ(agent->transform()->position(), held);
    EXPECT_FALSE(agent->SetDestination(east));
    EXPECT_TRUE(Logged("SetDestination needs an enabled agent"));

    agent->set_enabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    // Enabling puts the agent back on the mesh but does not bring the old destination back; a
    // caller has to set it again.
    EXPECT_FALSE(agent->hasPath());
    Step(30);
    EXPECT_LT(FlatDistance(agent->transform()->position(), held), 0.05f) << "without a destination it stands";
}

TEST_F(NavMeshAgentTest, AgentOffTheMeshIsNotPlaced) {
    // The ground ends at 10 m in x and z, so this place is far outside it.
    NavMeshAgent* agent = AddAgent({40, 0, 40}, "Stray");
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_TRUE(Logged("\"Stray\": (40, 0, 40) is not close enough to the navmesh"));
    EXPECT_FALSE(agent->SetDestination(east));
    EXPECT_TRUE(Logged("\"Stray\": SetDestination needs an enabled agent"));
}

TEST_F(NavMeshAgentTest, DestinationFarOffTheMeshIsRefused) {
    NavMeshAgent* agent = AddAgent(west);
    EXPECT_FALSE(agent->SetDestination({60, 0, 0}));
    EXPECT_TRUE(Logged("destination (60, 0, 0) is not near the navmesh"));
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavMeshAgentTest, AgentWaitingForANavmeshJoinsWhenOneIsBaked) {
    // An agent added without a navmesh stays enabled and waits. The bake itself lets it join, so
    // no step is needed before the check.
    nav->Clear();
    NavMeshAgent* agent = AddAgent(west);
    EXPECT_FALSE(agent->isOnNavMesh());
    ASSERT_TRUE(nav->BakeNow(scene()));
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, WarpPlacesTheAgentAndDropsItsPath) {
    NavMeshAgent* agent = AddAgent(west);
    ASSERT_TRUE(agent->SetDestination(east));
    Step(10);
    // The target floats 0.3 m above the ground, and the agent must end up on the surface below it.
    ASSERT_TRUE(agent->Warp({6, 0.3f, -5}));
    EXPECT_LT(FlatDistance(agent->transform()->position(), {6, 0, -5}), 0.05f);
    EXPECT_NEAR(agent->transform()->position().y, 0.0f, 0.25f) << "put on the mesh surface";
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());

    Vector3 before = agent->transform()->position();
    EXPECT_FALSE(agent->Warp({80, 0, 0}));
    EXPECT_TRUE(Logged("Warp target (80, 0, 0) is not near the navmesh"));
    // A refused warp leaves the agent where it was instead of moving it to the nearest place.
    EXPECT_EQ(agent->transform()->position(), before);
}

TEST_F(NavMeshAgentTest, StoppedAgentBrakesKeepsItsPathAndGoesOn) {
    NavMeshAgent* agent = AddAgent(west);
    ASSERT_TRUE(agent->SetDestination(east));
    Step(60);
    agent->set_isStopped(true);
    // One second is allowed for braking; only then is the position taken that the next 20 frames
    // must keep.
    Step(60);
    Vector3 held = agent->transform()->position();
    Step(20);
    EXPECT_LT(FlatDistance(agent->transform()->position(), held), 0.02f);
    EXPECT_LT(agent->velocity().magnitude(), 0.05f);
    // Stopping only pauses the walk. The path stays, so clearing the flag is enough to go on,
    // whereas ResetPath drops it.
    EXPECT_TRUE(agent->hasPath());
    agent->set_isStopped(false);
    EXPECT_GT(WalkTo(*agent, east, 0.2f, 900), 0);
}

TEST_F(NavMeshAgentTest, ResetPathEndsTheWalk) {
    NavMeshAgent* agent = AddAgent(west);
    ASSERT_TRUE(agent->SetDestination(east));
    Step(30);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    Step(60);
    Vector3 held = agent->transform()->position();
    Step(20);
    EXPECT_LT(FlatDistance(agent->transform()->position(), held), 0.02f);
    // In 30 frames at 3.5 m/s the agent can cover less than 2 m, so it must still be far from the
    // goal.
    EXPECT_GT(FlatDistance(held, east), 5.0f) << "it stopped on the way";
}

TEST_F(NavMeshAgentTest, StopsWithinTheStoppingDistance) {
    NavMeshAgent* agent = AddAgent({-6, 0, -3});
    agent->set_stoppingDistance(2.0f);
    const Vector3 target{-6, 0, 7};
    ASSERT_TRUE(agent->SetDestination(target));
    // The way is a straight 10 m west of the wall. Five seconds would be enough to walk all of it,
    // so stopping short comes from the stopping distance and not from a lack of time.
    Step(300);
    float left = FlatDistance(agent->transform()->position(), target);
    EXPECT_LT(left, 2.0f);
    EXPECT_GT(left, 0.5f) << "it stops short instead of walking on to the point";
    EXPECT_LT(agent->velocity().magnitude(), 0.05f);
}

TEST_F(NavMeshAgentTest, FollowsItsObjectWhenCodeMovesIt) {
    NavMeshAgent* agent = AddAgent(west);
    ASSERT_TRUE(agent->SetDestination(east));
    Step(20);
    agent->transform()->set_position({6, 0, -5});  // a respawn, say
    Step();
    // The margin leaves room for what the agent may already walk in this frame, as it keeps its
    // destination after being moved.
    EXPECT_LT(FlatDistance(agent->transform()->position(), {6, 0, -5}), 0.3f) << "carries on from the new place";
    EXPECT_GT(WalkTo(*agent, east, 0.2f, 600), 0);
}

TEST_F(NavMeshAgentTest, AreaMaskKeepsTheAgentOffAnArea) {
    // A strip of area 5 laid east of the wall's open end: the short way round.
    // An agent that may not use area 5 must not set foot on it.
    nav->Clear();
    // The walled ground from SetUp has to go before the new bake, or it would join the new pieces
    // and cover the gap between them.
    for (GameObject* root : scene().GetRootGameObjects()) Object::Destroy(root);
    Step();
    AddGround({-5.5f, 0, 0}, 9, 20);      // x -10..-1
    AddGround({5.5f, 0, 0}, 9, 20);       // x 1..10
    AddGround({0, 0, -6}, 2, 8, 5);       // x -1..1, z -10..-2 (area 5)
    AddGround({0, 0, 6}, 2, 8);           // x -1..1, z 2..10
    ASSERT_TRUE(nav->BakeNow(scene()));
    NavMeshAgent* agent = AddAgent({-6, 0, -6});
    // Clears bit 5 and leaves the other areas allowed. It is set before the destination, so the
    // first path already keeps off the strip.
    agent->set_areaMask(~(1 << 5));
    const Vector3 target{6, 0, -6};
    ASSERT_TRUE(agent->SetDestination(target));
    bool reached = false;
    // The detour over the other strip is at least about 21 m, against 12 m straight across; 1200
    // frames give it 20 s.
    for (int i = 0; i < 1200 && !reached; ++i) {
        Step();
        Vector3 p = agent->transform()->position();
        // The limits lie 0.4 m inside the strip's edges, so an agent that passes close to the
        // border does not fail the test.
        ASSERT_FALSE(p.x > -0.6f && p.x < 0.6f && p.z < -2.4f) << "on area 5 at frame " << i;
        reached = FlatDistance(p, target) < 0.3f;
    }
    EXPECT_TRUE(reached);
}

TEST_F(NavMeshAgentTest, CrowdGrowsPastItsFirstSize) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 150; ++i)
        agents.push_back(AddAgent({-9.0f + 0.9f * static_cast<float>(i % 10), 0, -9.0f + 1.2f * static_cast<float>(i / 10)}));
    int placed = 0;
    // The last column stands at x = -0.9, inside the wall for most rows, so some agents may not
    // find a place. The crowd is therefore compared with the number placed and not with 150.
    for (NavMeshAgent* a : agents) placed += a->isOnNavMesh() ? 1 : 0;
    EXPECT_EQ(nav->crowd().activeCount(), placed);
    EXPECT_GT(placed, 128) << "more than the first crowd holds";
    EXPECT_GE(nav->crowd().capacity(), placed);
}

// The agent that makes the crowd grow brings its area mask into the bigger crowd.
TEST_F(NavMeshAgentTest, AgentThatGrowsTheCrowdKeepsItsAreaMask) {
    nav->Clear();
    for (GameObject* root : scene().GetRootGameObjects()) Object::Destroy(root);
    Step();
    AddGround({0, 0, 0}, 20, 20);
    AddGround({0, 0, 12}, 20, 4, 5);  // a strip of area 5 along z 10..14
    ASSERT_TRUE(nav->BakeNow(scene()));
    const int first = nav->crowd().capacity();
    // Fills the crowd to exactly its first capacity, so the next agent to join is the one that
    // makes it grow.
    for (int i = 0; i < first; ++i)
        AddAgent({-9.0f + 1.5f * static_cast<float>(i % 12), 0, -9.0f + 1.5f * static_cast<float>(i / 12)});
    ASSERT_TRUE(nav->crowd().full());

    const int mask = ~(1 << 5);
    GameObject* go = Create("Picky");
    // The object stays inactive while the mask is set. On an active object the component would
    // join the crowd at once, before it had its mask.
    go->SetActive(false);
    go->transform()->set_position({0, 0, 8});
    auto* picky = go->AddComponent<NavMeshAgent>();
    picky->set_areaMask(mask);
    go->SetActive(true);
    ASSERT_TRUE(picky->isOnNavMesh());
    ASSERT_GT(nav->crowd().capacity(), first);

    const dtCrowdAgent* found = nullptr;
    // The slot an agent gets is not known here, so the crowd is searched for the entry whose user
    // data points back at the component.
    for (int i = 0; i < nav->crowd().capacity() && !found; ++i) {
        const dtCrowdAgent* a = nav->crowd().Agent(i);
        if (a && a->params.userData == picky) found = a;
    }
    ASSERT_NE(found, nullptr);
    // Crowd agents refer to a query filter by index, and that filter holds the area flags used for
    // their paths.
    const dtQueryFilter* filter = nav->crowd().Filter(found->params.queryFilterType);
    ASSERT_NE(filter, nullptr);
    // If both masks gave the same flags, the next check would pass even for an agent that had lost
    // its mask.
    EXPECT_NE(nav->data()->FlagsForMask(mask), nav->data()->FlagsForMask(NavMesh::AllAreas));
    EXPECT_EQ(filter->getIncludeFlags(), nav->data()->FlagsForMask(mask));
}

TEST(NavMeshWithoutServiceTest, QueriesAndAgentsFailWithALogLine) {
    Engine engine;
    engine.log().SetCapture(true);
    // The empty sink keeps the expected errors off the test output, while capturing still stores
    // them for the checks below.
    engine.log().SetSink([](const LogRecord&) {});
    Scene& scene = engine.CreateEmptyScene();
    NavMeshPath path;
    NavMeshHit hit;
    // Without the service the calls return false and log why, so game code can run on an engine
    // that has no navigation.
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1, NavMesh::AllAreas));
    auto* agent = scene.CreateGameObject("Walker")->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({1, 0, 0}));
    engine.Step();
    EXPECT_TRUE(engine.log().Contains("NavMesh.CalculatePath: this engine has no navigation service"));
    EXPECT_TRUE(engine.log().Contains("\"Walker\": this engine has no navigation service"));
}

}  // namespace
}  // namespace fh::test
