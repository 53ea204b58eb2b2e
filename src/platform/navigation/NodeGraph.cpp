/*
 * Stores a directed, weighted graph and finds cheapest routes through it with Dijkstra's
 * algorithm. AddNode returns the index that Connect and the queries take, and each link is kept on
 * the node it leaves. Connect refuses negative and non-finite weights, and the search depends on
 * that.
 */
#include "platform/navigation/NodeGraph.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

#include "platform/core/Log.h"

namespace fh {

int NodeGraph::AddNode(Vector3 position, std::string name) {
    if (!position.IsFinite()) {
        Debug::LogWarning(fmt::format("NodeGraph: node \"{}\" has a non-finite position; placed at the origin", name));
        position = Vector3::zero();
    }
    nodes_.push_back(GraphNode{position, std::move(name), {}});
    return nodeCount() - 1;
}

bool NodeGraph::Connect(int a, int b, std::optional<float> weight, bool bothWays) {
    if (!Contains(a) || !Contains(b)) {
        Debug::LogError(fmt::format("NodeGraph.Connect: node {} or {} does not exist ({} nodes)", a, b, nodeCount()));
        return false;
    }
    // Without a given weight the straight distance is measured once, here, and must pass the same
    // check.
    float w = weight ? *weight : Vector3::Distance(nodes_[a].position, nodes_[b].position);
    if (!std::isfinite(w) || w < 0) {
        Debug::LogError(fmt::format("NodeGraph.Connect: weight {} between {} and {} must be finite and not negative", w,
                                    a, b));
        return false;
    }
    nodes_[a].links.push_back({b, w});
    // A self-link is stored once. Repeated calls add parallel links, of which LinkWeight picks the
    // cheapest.
    if (bothWays && a != b) nodes_[b].links.push_back({a, w});
    return true;
}

const GraphNode* NodeGraph::node(int index) const {
    if (Contains(index)) return &nodes_[index];
    Debug::LogError(fmt::format("NodeGraph: node {} does not exist ({} nodes)", index, nodeCount()));
    return nullptr;
}

// With duplicate names the lowest index wins.
int NodeGraph::Find(const std::string& name) const {
    for (int i = 0; i < nodeCount(); ++i)
        if (nodes_[i].name == name) return i;
    return -1;
}

std::vector<int> NodeGraph::ShortestPath(int start, int end) const {
    if (!Contains(start) || !Contains(end)) {
        Debug::LogError(fmt::format("NodeGraph.ShortestPath: node {} or {} does not exist ({} nodes)", start, end,
                                    nodeCount()));
        return {};
    }
    const size_t n = nodes_.size();
    // Sums in double: two links of large (finite) float weight would add up to
    // infinity in float and make a reachable node look unreachable.
    std::vector<double> cost(n, std::numeric_limits<double>::infinity());
    std::vector<int> previous(n, -1);
    using Entry = std::pair<double, int>;
    // std::greater puts the cheapest entry on top; equal costs come out by lower index.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[start] = 0;
    open.push({0.0, start});
    while (!open.empty()) {
        auto [c, at] = open.top();
        open.pop();
        // No weight is negative, so the first time end is popped its cost is final.
        if (at == end) break;
        if (c > cost[at]) continue;  // a stale entry: a cheaper way was found later
        for (const GraphLink& link : nodes_[at].links) {
            double next = c + static_cast<double>(link.weight);
            // Refusing equal costs keeps zero-weight cycles from being queued for ever or looping
            // the previous chain.
            if (next >= cost[link.to]) continue;
            cost[link.to] = next;
            previous[link.to] = at;
            open.push({next, link.to});
        }
    }
    if (!std::isfinite(cost[end])) return {};
    std::vector<int> path;
    // The chain stops at start, whose previous stays -1 because nothing costs less than 0. If
    // start equals end, the path is that one node.
    for (int at = end; at != -1; at = previous[at]) path.push_back(at);
    std::reverse(path.begin(), path.end());
    return path;
}

float NodeGraph::LinkWeight(int from, int to) const {
    float best = Mathf::Infinity;
    for (const GraphLink& link : nodes_[from].links)
        if (link.to == to) best = std::min(best, link.weight);
    return best;
}

// Links of 1.5 and 2 total 3.5; an empty path or a single valid node costs 0, and a missing link
// makes the total infinite.
float NodeGraph::PathCost(const std::vector<int>& path) const {
    float total = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (!Contains(path[i])) return Mathf::Infinity;
        // The pass before has already checked path[i - 1], which LinkWeight uses unchecked.
        if (i > 0) total += LinkWeight(path[i - 1], path[i]);
    }
    return total;
}

}  // namespace fh
