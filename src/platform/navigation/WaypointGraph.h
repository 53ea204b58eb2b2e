#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace fh {


// A scene's graph of waypoint objects: links join nodes, and the shortest route
// between two nodes is searched (Dijkstra, NodeGraph) over where the nodes stand
// at the time of the search. A destroyed node keeps its place in the graph but
// no route passes through it.
class WaypointGraph final : public Component {
public:
    using Path = std::vector<Ref<GameObject>>;

    // Adds a node once; false (error line) for a null object.
    bool AddNode(GameObject* node);
    // Links a and b, both ways unless `bothWays` is false, adding either as a node
    // when it is not one yet; false (error line) when one is null.
    bool Connect(GameObject* a, GameObject* b, bool bothWays = true);
    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    bool Contains(const GameObject* node) const { return IndexOf(node) >= 0; }

    // The nodes of a shortest route in travel order, `start` first and `end` last.
    // Empty when `end` cannot be reached from `start`, and also (with an error
    // line) when either is not a live node of this graph.
    Path ShortestPath(GameObject* start, GameObject* end) const;

private:
    struct Link {
        int from = -1;
        int to = -1;
        bool bothWays = true;
    };
    int IndexOf(const GameObject* node) const;
    int Ensure(GameObject* node);

    std::vector<Ref<GameObject>> nodes_;
    std::vector<Link> links_;
};

}  // namespace fh
