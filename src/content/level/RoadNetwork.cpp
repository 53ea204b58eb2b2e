/*
 * Builds the road graph and lays lane lines beside its centre lines. AddRoad finds or makes the
 * nodes at a road's two ends and links the edge to them; LaneLine later works from the stored
 * edges by index.
 */
#include "content/level/RoadNetwork.h"

#include <algorithm>

namespace fh::content::level {

namespace {

// The right-hand side of a direction on the ground (x east, y north).
Vector2 RightOf(Vector2 d) { return {d.y, -d.x}; }

}  // namespace

float RoadEdge::Length() const {
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += Vector2::Distance(points[i - 1], points[i]);
    return total;
}

int RoadNetwork::NodeAt(Vector2 position) {
    // Takes the first node in reach, not the nearest, so the order in which roads are added can
    // matter.
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (Vector2::Distance(nodes_[i].position, position) <= kJoinDistance) return static_cast<int>(i);
    nodes_.push_back({position, {}});
    return static_cast<int>(nodes_.size() - 1);
}

int RoadNetwork::AddRoad(RoadEdge edge) {
    if (edge.points.size() < 2) return -1;
    edge.from = NodeAt(edge.points.front());
    edge.to = NodeAt(edge.points.back());
    const int index = static_cast<int>(edges_.size());
    nodes_[static_cast<size_t>(edge.from)].edges.push_back(index);
    // A road that ends where it starts is listed only once at its node.
    if (edge.to != edge.from) nodes_[static_cast<size_t>(edge.to)].edges.push_back(index);
    edges_.push_back(std::move(edge));
    return index;
}

std::vector<Vector2> RoadNetwork::LaneLine(int edge, bool forward, int lane) const {
    if (edge < 0 || edge >= static_cast<int>(edges_.size())) return {};
    const RoadEdge& e = edges_[static_cast<size_t>(edge)];
    if (lane < 0 || lane >= e.lanesPerDirection) return {};
    std::vector<Vector2> line = e.points;
    if (!forward) std::reverse(line.begin(), line.end());
    // With lanes 4 m wide, lane 0 lies 2 m from the centre line and lane 1 lies 6 m.
    const float offset = e.laneWidth * (static_cast<float>(lane) + 0.5f);
    std::vector<Vector2> out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        // At a bend the lane keeps its distance from both segments (a mitre).
        Vector2 in = i > 0 ? (line[i] - line[i - 1]).normalized() : Vector2{};
        Vector2 outDir = i + 1 < line.size() ? (line[i + 1] - line[i]).normalized() : Vector2{};
        Vector2 side = RightOf((in + outDir).normalized());
        // This is the cosine of half the bend: at a right-angle bend a 2 m offset becomes 2 /
        // 0.707, about 2.83 m. The floor of 0.25 keeps sharp bends to four times the offset.
        float along = i > 0 && i + 1 < line.size() ? std::max(Vector2::Dot(side, RightOf(outDir)), 0.25f) : 1.0f;
        out.push_back(line[i] + side * (offset / along));
    }
    return out;
}

}  // namespace fh::content::level
