/*
 * Checks that shortest routes over a graph of scene objects follow where those objects stand, and
 * whether they still exist, at the moment of the query. Each test starts from a freshly linked
 * square, changes or extends it, and compares routes by node name through Names. Linking two
 * objects also enters them as nodes, once each however many links they have. An end outside the
 * graph gives an empty path and a log line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "platform/navigation/WaypointGraph.h"

namespace fh::test {
namespace {

// A square A(0,0) B(10,0) C(10,10) D(0,10) with a short link A-B-C and a long one
// A-D-C, and a node E outside the graph.
class WaypointGraphTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        graph = Create("Graph")->AddComponent<WaypointGraph>();
        a = Node("A", {0, 0, 0});
        b = Node("B", {10, 0, 0});
        c = Node("C", {10, 0, 10});
        d = Node("D", {0, 0, 10});
        graph->Connect(a, b);
        graph->Connect(b, c);
        graph->Connect(a, d);
        graph->Connect(d, c);
        // Moved after its links were made: A-B-C is 20 long, A-D-C now 12 + 10.2 = 22.2. At z = 10
        // both ways would tie at 20.
        d->transform()->set_position({0, 0, 12});  // A-D-C is now the longer way
    }
    GameObject* Node(std::string name, Vector3 at) {
        GameObject* go = Create(std::move(name));
        go->transform()->set_position(at);
        return go;
    }
    static std::vector<std::string> Names(const WaypointGraph::Path& path) {
        std::vector<std::string> out;
        for (const auto& node : path) out.push_back(node ? node->name() : "?");
        return out;
    }

    WaypointGraph* graph = nullptr;
    GameObject *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(WaypointGraphTest, RoutesOverTheNodesAsTheyStandNow) {
    EXPECT_EQ(graph->nodeCount(), 4);
    EXPECT_EQ(Names(graph->ShortestPath(a, c)), (std::vector<std::string>{"A", "B", "C"}));
    // A-B-C grows to about 36.1 + 36.1 = 72.1, so the 22.2 through D wins without any relinking.
    b->transform()->set_position({30, 0, -20});
    EXPECT_EQ(Names(graph->ShortestPath(a, c)), (std::vector<std::string>{"A", "D", "C"})) << "B moved far away";
    Object::Destroy(d);
    // Destruction completes with the frame, so D leaves the routes only after this step.
    Step();
    EXPECT_EQ(Names(graph->ShortestPath(a, c)), (std::vector<std::string>{"A", "B", "C"})) << "no route through a destroyed node";
    EXPECT_EQ(Names(graph->ShortestPath(c, c)), (std::vector<std::string>{"C"}));
}

TEST_F(WaypointGraphTest, EndsOutsideTheGraphGiveNoRouteAndSaySo) {
    GameObject* e = Node("E", {5, 0, 5});
    EXPECT_TRUE(graph->ShortestPath(a, e).empty());
    EXPECT_TRUE(Logged("WaypointGraph \"Graph\": the end of the route is not one of its nodes"));
    EXPECT_TRUE(graph->ShortestPath(nullptr, c).empty());
    EXPECT_TRUE(Logged("WaypointGraph \"Graph\": the start of the route is not one of its nodes"));
    graph->AddNode(e);
    EXPECT_TRUE(graph->ShortestPath(a, e).empty()) << "a node without links cannot be reached";
    EXPECT_FALSE(graph->Connect(a, nullptr));
}

}  // namespace
}  // namespace fh::test
