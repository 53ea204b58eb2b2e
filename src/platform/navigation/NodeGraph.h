#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/GraphNode.h"

namespace fh {

// A small graph of waypoints with weighted links and a Dijkstra shortest path.
// Nodes are numbered in the order they were added.
class NodeGraph {
public:
    int AddNode(Vector3 position, std::string name = {});
    // Links a to b (and b to a unless one-way). The weight defaults to the
    // distance between the nodes; it must be finite and not negative. False (and
    // a log line) for unknown nodes or a bad weight.
    bool Connect(int a, int b, std::optional<float> weight = std::nullopt, bool bothWays = true);
    void Clear() { nodes_.clear(); }

    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    bool Contains(int node) const { return node >= 0 && node < nodeCount(); }
    // Null (and a log line) for an unknown node.
    const GraphNode* node(int index) const;
    // The first node with this name, or -1.
    int Find(const std::string& name) const;

    // Node indices of a shortest route, start first and end last; empty when
    // the end cannot be reached, or (with a log line) when a node is unknown.
    std::vector<int> ShortestPath(int start, int end) const;
    // Sum of the link weights along a route (infinity if two nodes are not linked).
    float PathCost(const std::vector<int>& path) const;

private:
    float LinkWeight(int from, int to) const;

    std::vector<GraphNode> nodes_;
};

}  // namespace fh
