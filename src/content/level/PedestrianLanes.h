#pragma once
#include "content/level/WorldTable.h"
#include "platform/core/Scene.h"

namespace fh::content::level {

// How the pavements are filled with people.
struct PedestrianPlan {
    float pointSpacing = 12;      // metres between lane points at most
    float metresPerWalker = 140;  // of a block's pavement lane, per walker its spawner keeps
    float laneSpread = 1.2f;      // how far walkers wander across the pavement
    float height = 0;             // of the pavement's surface
    int plazaCivilians = 6;       // navigation-mesh walkers in each plaza
};

struct PedestrianCount {
    int walkers = 0;    // asked of the pavements' spawners
    int civilians = 0;  // walking the plazas over the navigation mesh
};

// Lays a closed lane of lane points along the middle of the pavement round
// every block of the city, each under a spawner of lane walkers for that block,
// and in the far half of each plaza from its anchor a loop that navigation-mesh
// walkers follow. Everything goes under a "Pedestrians" object of `scene`.
PedestrianCount BuildPedestrians(Scene& scene, const CityDef& city, const PedestrianPlan& plan);

}  // namespace fh::content::level
