#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace fh::content::level {

// The roads as a graph: junctions and road ends are nodes, each road between two
// of them an edge along its centre line. Every edge knows its lanes, so the lane
// waypoints traffic follows can be laid along it (LaneLine) without going back
// to the geometry.
struct RoadNode {
    Vector2 position;
    std::vector<int> edges;
};

struct RoadEdge {
    std::string name;
    int from = -1, to = -1;       // node indexes
    std::vector<Vector2> points;  // centre line, from `from` to `to`
    float width = 0;
    int lanesPerDirection = 1;
    float laneWidth = 0;
    float Length() const;
};

class RoadNetwork {
public:
    // Road ends closer than this to a node join it.
    static constexpr float kJoinDistance = 1.0f;

    // An edge along `points` (two or more), joined to the nodes at its ends.
    int AddRoad(RoadEdge edge);
    int NodeAt(Vector2 position);  // the node there, made if there is none

    // The centre line of lane `lane` (0 nearest the middle) for traffic driving
    // from `from` to `to` (forward) or back, keeping right; in driving order.
    // Empty for an edge or lane the network does not have.
    std::vector<Vector2> LaneLine(int edge, bool forward, int lane) const;

    const std::vector<RoadNode>& nodes() const { return nodes_; }
    const std::vector<RoadEdge>& edges() const { return edges_; }

private:
    std::vector<RoadNode> nodes_;
    std::vector<RoadEdge> edges_;
};

}  // namespace fh::content::level
