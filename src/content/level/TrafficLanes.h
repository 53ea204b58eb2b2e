#pragma once
#include "content/level/RoadNetwork.h"
#include "platform/core/Scene.h"

namespace fh::content::level {

// How the roads are filled with traffic.
struct TrafficPlan {
    float pointSpacing = 20;    // metres between lane points at most
    float metresPerCar = 100;   // of lane, per car a road's spawner keeps: 220 cars across the map
    float laneSpread = 0.3f;    // how far cars wander across their lane
    float keepRight = 0.7f;     // metres right of the lane's middle: room for a truck on the crown
    float height = 0;           // of the road surface
};

// Lays lanes of lane points along both sides of every road of the network,
// joined at the junctions (with branches into the other roads there), and on
// each road a spawner of traffic cars whose lane points are that road's.
// Everything goes under a "Traffic" object of `scene`. Returns the number of
// cars the spawners were asked for.
int BuildTraffic(Scene& scene, const RoadNetwork& roads, const TrafficPlan& plan);

}  // namespace fh::content::level
