/*
 * Keeps scene objects as a list of nodes and stores links as pairs of indices into that list.
 * Connect adds endpoints that are not nodes yet, while ShortestPath copies nodes and links into a
 * temporary NodeGraph, searches there and maps the resulting indices back to objects. Nodes are
 * only ever appended, so an index held by a link stays good.
 */
#include "platform/navigation/WaypointGraph.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/navigation/NodeGraph.h"

namespace fh {

int WaypointGraph::IndexOf(const GameObject* node) const {
    // A destroyed node leaves an empty slot, which a null pointer would otherwise match.
    if (!node) return -1;
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].get() == node) return static_cast<int>(i);
    return -1;
}

int WaypointGraph::Ensure(GameObject* node) {
    int i = IndexOf(node);
    if (i >= 0) return i;
    nodes_.emplace_back(node);
    return nodeCount() - 1;
}

bool WaypointGraph::AddNode(GameObject* node) {
    if (!node) {
        Debug::LogError("WaypointGraph \"" + name() + "\": a node must be a scene object");
        return false;
    }
    Ensure(node);
    return true;
}

bool WaypointGraph::Connect(GameObject* a, GameObject* b, bool bothWays) {
    if (!a || !b) {
        Debug::LogError("WaypointGraph \"" + name() + "\": a link needs two scene objects");
        return false;
    }
    // Braces evaluate left to right, so on an empty graph a becomes node 0 and b node 1.
    links_.push_back({Ensure(a), Ensure(b), bothWays});
    return true;
}

WaypointGraph::Path WaypointGraph::ShortestPath(GameObject* start, GameObject* end) const {
    int from = IndexOf(start), to = IndexOf(end);
    if (from < 0 || to < 0) {
        const char* which = from < 0 ? "start" : "end";
        Debug::LogError("WaypointGraph \"" + name() + "\": the " + which + " of the route is not one of its nodes");
        return {};
    }
    // Built afresh from the nodes' places now: nodes may have moved since they were linked.
    NodeGraph graph;
    // Destroyed nodes go in too, as placeholders without links, so that indices mean the same in
    // both graphs.
    for (const Ref<GameObject>& node : nodes_)
        graph.AddNode(node ? node->transform()->position() : Vector3::zero(), node ? node->name() : std::string());
    for (const Link& link : links_)
        if (nodes_[link.from] && nodes_[link.to]) graph.Connect(link.from, link.to, std::nullopt, link.bothWays);
    Path path;
    for (int i : graph.ShortestPath(from, to)) path.push_back(nodes_[static_cast<size_t>(i)]);
    return path;
}

}  // namespace fh
