#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace fh {

// A one-way connection to another node of the same graph.
struct GraphLink {
    int to = -1;
    float weight = 0;
};

// A node of a NodeGraph: a place in the world and the links leaving it.
struct GraphNode {
    Vector3 position;
    std::string name;
    std::vector<GraphLink> links;
};

}  // namespace fh
