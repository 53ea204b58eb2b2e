// The road network the world is laid out with: one connected graph of junctions
// and roads whose lanes, laid along each road on its right-hand side, stay on the
// road's surface, so traffic can follow them.
#include <gtest/gtest.h>

#include <queue>

#include "content/data/DataTables.h"
#include "content/level/WorldLayout.h"
#include "content/level/WorldTable.h"

namespace fh::test {
namespace {

using namespace content::level;

WorldLayout BuiltInLayout() {
    auto text = content::data::Table("world.json");
    EXPECT_TRUE(text.has_value());
    return WorldLayout::From(WorldTable::Parse(text.value_or("{}")));
}

int NodeNear(const RoadNetwork& roads, Vector2 at) {
    for (size_t i = 0; i < roads.nodes().size(); ++i)
        if (Vector2::Distance(roads.nodes()[i].position, at) < 1.0f) return static_cast<int>(i);
    return -1;
}

TEST(RoadNetworkTest, EveryRoadJoinsOneNetworkAtItsJunctions) {
    const WorldLayout layout = BuiltInLayout();
    const RoadNetwork& roads = layout.roads;
    ASSERT_FALSE(roads.edges().empty());
    std::vector<bool> seen(roads.nodes().size(), false);
    std::queue<int> open;
    open.push(0);
    seen[0] = true;
    while (!open.empty()) {
        const RoadNode& n = roads.nodes()[static_cast<size_t>(open.front())];
        open.pop();
        for (int e : n.edges) {
            const RoadEdge& edge = roads.edges()[static_cast<size_t>(e)];
            for (int next : {edge.from, edge.to})
                if (!seen[static_cast<size_t>(next)]) {
                    seen[static_cast<size_t>(next)] = true;
                    open.push(next);
                }
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0) << "a road end the others do not reach";
    // The country junction joins the farm, the north, the south and the city road;
    // the city's corner joins two streets, an inner crossing four.
    const struct {
        Vector2 at;
        size_t roads;
    } junctions[] = {{{-150, 0}, 4}, {{900, 500}, 2}, {{300, 0}, 4}, {{-100, 0}, 4}};
    for (const auto& j : junctions) {
        int node = NodeNear(roads, j.at);
        ASSERT_GE(node, 0) << j.at.x << ", " << j.at.y;
        EXPECT_EQ(roads.nodes()[static_cast<size_t>(node)].edges.size(), j.roads) << j.at.x << ", " << j.at.y;
    }
}

TEST(RoadNetworkTest, LanesKeepRightAndStayOnTheirRoad) {
    const WorldLayout layout = BuiltInLayout();
    const RoadNetwork& roads = layout.roads;
    for (size_t e = 0; e < roads.edges().size(); ++e) {
        const RoadEdge& edge = roads.edges()[e];
        SCOPED_TRACE(edge.name);
        for (bool forward : {true, false})
            for (int lane = 0; lane < edge.lanesPerDirection; ++lane) {
                std::vector<Vector2> line = roads.LaneLine(static_cast<int>(e), forward, lane);
                ASSERT_EQ(line.size(), edge.points.size());
                for (size_t i = 0; i + 1 < line.size(); ++i) {
                    // Right of the way it runs, half a lane out per lane from the middle.
                    const Vector2 a = line[i], b = line[i + 1];
                    const Vector2 mid = (a + b) * 0.5f;
                    const Vector2 d = (b - a).normalized();
                    const Vector2 centre = forward ? (edge.points[i] + edge.points[i + 1]) * 0.5f
                                                   : (edge.points[line.size() - 1 - i] + edge.points[line.size() - 2 - i]) * 0.5f;
                    const Vector2 off = mid - centre;
                    EXPECT_NEAR(d.y * off.x - d.x * off.y, edge.laneWidth * (static_cast<float>(lane) + 0.5f), 0.01f);
                    EXPECT_TRUE(layout.surfaces.Covers(mid));
                }
            }
    }
    EXPECT_TRUE(roads.LaneLine(0, true, roads.edges()[0].lanesPerDirection).empty()) << "no such lane";
    EXPECT_TRUE(roads.LaneLine(static_cast<int>(roads.edges().size()), true, 0).empty()) << "no such road";
    EXPECT_TRUE(roads.LaneLine(-1, true, 0).empty());
}

}  // namespace
}  // namespace fh::test
