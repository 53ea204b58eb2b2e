/*
 * Drives a cart along the shortest path of a small waypoint graph and checks where it stands and
 * which node it heads for, frame by frame. A follower gets its graph and end nodes before the
 * first step, finds its path when it starts, and then moves a fixed distance per frame. A new path
 * can be handed to it at any time from inside a frame, and a missing route or graph leaves it idle
 * with a logged line.
 */
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "InFrame.h"
#include "navigation/Follower.h"
#include "platform/navigation/WaypointGraph.h"

namespace fh::test {
namespace {

// A(0,0,0) - B(1,0,0) - C(1,0,2), a long way round A - D(-5,0,5) - C, and E alone.
class FollowerTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        graph = Create("Graph")->AddComponent<WaypointGraph>();
        a = Node("A", {0, 0, 0});
        b = Node("B", {1, 0, 0});
        c = Node("C", {1, 0, 2});
        d = Node("D", {-5, 0, 5});
        e = Node("E", {9, 0, 9});
        // A to C by way of B is 1 + 2 = 3 units; by way of D it is about 7.1 + 6.7 = 13.8. The
        // detour has as many nodes, so it is length that decides between them.
        graph->Connect(a, b);
        graph->Connect(b, c);
        graph->Connect(a, d);
        graph->Connect(d, c);
        // E joins the graph without a connection, which gives the test for a missing route its
        // unreachable end.
        graph->AddNode(e);
        caller = Create("Caller")->AddComponent<InFrame>();
    }
    GameObject* Node(std::string name, Vector3 at) {
        GameObject* go = Create(std::move(name));
        go->transform()->set_position(at);
        return go;
    }
    Follower* MakeFollower(GameObject* from, GameObject* to) {
        GameObject* go = Create("Cart");
        // The cart starts away from every node, so being placed on the start node shows as a jump.
        go->transform()->set_position({5, 5, 5});
        auto* f = go->AddComponent<Follower>();
        f->m_Graph = graph;
        f->m_Start = from;
        f->m_End = to;
        return f;
    }
    static float DistanceTo(const Follower* f, const GameObject* node) {
        return Vector3::Distance(f->transform()->position(), node->transform()->position());
    }

    WaypointGraph* graph = nullptr;
    GameObject *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr;
    InFrame* caller = nullptr;
};

// Runs the same frame counts with two frame lengths. Equal results show that the cart's step does
// not depend on frame time.
class FollowerSpeedTest : public FollowerTest, public ::testing::WithParamInterface<double> {};

TEST_P(FollowerSpeedTest, JumpsToTheStartNodeThenCoversAUnitInAHundredFrames) {
    const double frameTime = GetParam();
    Follower* f = MakeFollower(a, c);
    engine().Step(frameTime);
    ASSERT_EQ(f->m_Path.size(), 3u) << "A, B, C: the short way";
    EXPECT_EQ(f->m_Path.front().get(), a);
    EXPECT_EQ(f->transform()->position(), a->transform()->position()) << "placed on the start node";
    EXPECT_EQ(f->m_Current.get(), a);
    engine().Step(frameTime);
    EXPECT_EQ(f->m_Current.get(), b) << "standing on A, it heads for B";
    // The frame that turned the cart to B did not move it. These 99 frames cover 0.99 of the unit
    // at 0.01 each, leaving 0.01.
    for (int i = 0; i < 99; ++i) engine().Step(frameTime);
    EXPECT_NEAR(DistanceTo(f, b), 0.01f, 1e-4f) << "one frame short";
    engine().Step(frameTime);
    EXPECT_LT(DistanceTo(f, b), Follower::kReached);
    // 201 frames are one to turn from B to C and 200 to cover two units at 0.01 each.
    for (int i = 0; i < 201; ++i) engine().Step(frameTime);  // B to C is two units
    EXPECT_LT(DistanceTo(f, c), Follower::kReached);
    engine().Step(frameTime);
    EXPECT_FALSE(f->m_Current) << "idle at the end node";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, FollowerSpeedTest, ::testing::Values(1.0 / 60, 1.0 / 10));

TEST_F(FollowerTest, FollowRestartsAtTheNewPathsFirstNodeAtOnce) {
    Follower* f = MakeFollower(a, c);
    // Fifty frames leave the cart between A and B, so the new path interrupts a move.
    Step(50);
    ASSERT_EQ(f->m_Current.get(), b);
    caller->action = [this, f] { f->Follow(graph->ShortestPath(c, d)); };
    Step();
    EXPECT_EQ(f->transform()->position(), c->transform()->position()) << "moved to C in the same frame";
    EXPECT_EQ(f->m_Current.get(), c);
    // C to D is about 6.7 units, or some 670 frames, so 2000 are ample for arriving and going
    // idle.
    Step(2000);
    EXPECT_LT(DistanceTo(f, d), Follower::kReached) << "the abandoned follow no longer pulls towards B";
    EXPECT_FALSE(f->m_Current);
}

TEST_F(FollowerTest, NoRouteToTheEndLeavesTheFollowerIdleWithAnErrorLine) {
    Follower* f = MakeFollower(a, e);
    Step(5);
    EXPECT_TRUE(f->m_Path.empty());
    EXPECT_FALSE(f->m_Current);
    // Without a path the cart is not even placed on its start node.
    EXPECT_EQ(f->transform()->position(), (Vector3{5, 5, 5}));
    EXPECT_TRUE(Logged("Cart: the path to follow has no nodes (does the graph connect m_Start to m_End?)"));

    Follower* lost = MakeFollower(a, c);
    // The new name sets this follower's log line apart from the first one's.
    lost->gameObject()->set_name("Lost");
    lost->m_Graph = nullptr;
    Step();
    EXPECT_TRUE(Logged("Lost: Follower.m_Graph is not set; nothing to follow"));
}

}  // namespace
}  // namespace fh::test
