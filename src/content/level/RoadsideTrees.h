#pragma once
#include <vector>

#include "content/level/WorldLayout.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace fh::content::level {

// The trees the player's vehicles can knock down: rows along the country roads
// on the grass beside them, and a few on the farm between its gate and its
// fields. Each is a dynamic body asleep on the ground with a TreePhysics that
// hides it after a hit and stands it up again once the player is far away.
//
// They keep clear of every road's tarmac (a fallen tree does not reach it),
// of junctions, bends and road ends, and of every named place where a quest
// stops, so no quest route runs into one.
struct RoadsideTreePlan {
    float spacing = 32.0f;     // metres between trees along a road
    float offset = 10.0f;      // from the road's centre line
    float clearance = 30.0f;   // from nodes, bends and named places
};

// Where the trees stand (x, z), worked out from the layout alone.
std::vector<Vector2> RoadsideTreeSpots(const WorldLayout& layout, const RoadsideTreePlan& plan = {});

// Makes the trees in `scene` under a "RoadsideTrees" object; returns how many.
int BuildRoadsideTrees(Scene& scene, const WorldLayout& layout, const RoadsideTreePlan& plan = {});

}  // namespace fh::content::level
