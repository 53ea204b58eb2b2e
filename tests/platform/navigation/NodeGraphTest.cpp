/*
 * Builds small node graphs by hand and checks the routes, costs and log lines that come back from
 * them. Nodes are named by the index AddNode returns, and a path is the list of those indices from
 * start to end, both included. An empty path stands for no route as well as for a bad index; the
 * tests tell the two apart by the log, which stays silent for the first and gets a line for the
 * second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "platform/navigation/NodeGraph.h"

namespace fh::test {
namespace {

class NodeGraphTest : public HeadlessFixture {
protected:
    // Two routes from A to D: over T (a long way up) and over M (nearly straight).
    void BuildTwoRoutes(std::optional<float> viaMWeight = std::nullopt) {
        // The order of these calls fixes the indices: a = 0, t = 1, m = 2, d = 3. The bad-node
        // cases rely on 4 being the first index past the end.
        a = graph.AddNode({0, 0, 0}, "A");
        t = graph.AddNode({5, 0, 10}, "T");
        m = graph.AddNode({5, 0, 1}, "M");
        d = graph.AddNode({10, 0, 0}, "D");
        graph.Connect(a, t);
        graph.Connect(t, d);
        // Without a weight the link costs its length, so the route over M is 2 * sqrt(26), about
        // 10.2, against 2 * sqrt(125), about 22.4, over T. A weight of 100 makes it about 105.1
        // and turns the choice to T.
        graph.Connect(a, m, viaMWeight);
        graph.Connect(m, d);
    }
    NodeGraph graph;
    int a = -1, t = -1, m = -1, d = -1;
};

TEST_F(NodeGraphTest, PicksTheShorterOfTwoRoutes) {
    BuildTwoRoutes();
    EXPECT_EQ(graph.ShortestPath(a, d), (std::vector<int>{a, m, d}));
    EXPECT_EQ(graph.ShortestPath(d, a), (std::vector<int>{d, m, a})) << "links go both ways";
    EXPECT_NEAR(graph.PathCost(graph.ShortestPath(a, d)), 2 * std::sqrt(26.0f), 1e-4f);
}

TEST_F(NodeGraphTest, GivenWeightsOverrideDistance) {
    BuildTwoRoutes(100.0f);
    EXPECT_EQ(graph.ShortestPath(a, d), (std::vector<int>{a, t, d}));
}

TEST_F(NodeGraphTest, OneWayLinksAreNotWalkedBackwards) {
    int x = graph.AddNode({0, 0, 0});
    int y = graph.AddNode({1, 0, 0});
    ASSERT_TRUE(graph.Connect(x, y, std::nullopt, false));
    EXPECT_EQ(graph.ShortestPath(x, y), (std::vector<int>{x, y}));
    EXPECT_TRUE(graph.ShortestPath(y, x).empty());
}

TEST_F(NodeGraphTest, UnreachableNodeGivesAnEmptyPathWithoutComplaint) {
    BuildTwoRoutes();
    int lonely = graph.AddNode({50, 0, 50});
    EXPECT_TRUE(graph.ShortestPath(a, lonely).empty());
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(NodeGraphTest, HeavyLinksStillLeadToTheEnd) {
    // Two such links add up to 1.5 times the largest float, which overflows to infinity. A search
    // that also marks unreached nodes with infinity could take z for unreachable.
    const float heavy = std::numeric_limits<float>::max() * 0.75f;
    int x = graph.AddNode({0, 0, 0}), y = graph.AddNode({1, 0, 0}), z = graph.AddNode({2, 0, 0});
    ASSERT_TRUE(graph.Connect(x, y, heavy));
    ASSERT_TRUE(graph.Connect(y, z, heavy));
    EXPECT_EQ(graph.ShortestPath(x, z), (std::vector<int>{x, y, z})) << "reachable, however costly";
}

TEST_F(NodeGraphTest, StartIsTheEnd) {
    BuildTwoRoutes();
    EXPECT_EQ(graph.ShortestPath(t, t), (std::vector<int>{t}));
}

struct BadNodes {
    const char* name;
    int start, end;
};

class NodeGraphBadNodeTest : public NodeGraphTest, public ::testing::WithParamInterface<BadNodes> {};

TEST_P(NodeGraphBadNodeTest, GivesAnEmptyPathAndALogLine) {
    BuildTwoRoutes();
    EXPECT_TRUE(graph.ShortestPath(GetParam().start, GetParam().end).empty());
    EXPECT_TRUE(Logged("does not exist (4 nodes)"));
}

// The last argument turns each name into the test's suffix, so names must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, NodeGraphBadNodeTest,
                         ::testing::Values(BadNodes{"NegativeStart", -1, 3}, BadNodes{"EndPastTheLast", 0, 4},
                                           BadNodes{"BothFarOff", 1000, -1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeGraphTest, BadLinksAreRefused) {
    int x = graph.AddNode({0, 0, 0});
    int y = graph.AddNode({1, 0, 0});
    EXPECT_FALSE(graph.Connect(x, y, -1.0f));
    EXPECT_FALSE(graph.Connect(x, y, std::nanf("")));
    EXPECT_FALSE(graph.Connect(x, 7));
    EXPECT_TRUE(Logged("must be finite and not negative"));
    EXPECT_TRUE(Logged("node 0 or 7 does not exist"));
    EXPECT_TRUE(graph.ShortestPath(x, y).empty()) << "no link was added";
    EXPECT_EQ(graph.node(5), nullptr);
}

TEST_F(NodeGraphTest, GridCornerToCornerCostsTheManhattanDistance) {
    constexpr int n = 12;
    // Nodes are added row by row, so (x, z) has index z * n + x.
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) graph.AddNode({static_cast<float>(x), 0, static_cast<float>(z)});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            if (x + 1 < n) graph.Connect(z * n + x, z * n + x + 1);
            if (z + 1 < n) graph.Connect(z * n + x, (z + 1) * n + x);
        }
    std::vector<int> path = graph.ShortestPath(0, n * n - 1);
    // Many routes tie at 22 unit steps, so the test checks the 23 nodes, both ends and the cost,
    // not the exact route.
    ASSERT_EQ(path.size(), static_cast<size_t>(2 * n - 1));
    EXPECT_EQ(path.front(), 0);
    EXPECT_EQ(path.back(), n * n - 1);
    EXPECT_FLOAT_EQ(graph.PathCost(path), 2.0f * (n - 1));
}

}  // namespace
}  // namespace fh::test
