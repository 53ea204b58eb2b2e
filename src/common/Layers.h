#pragma once
#include <string_view>

namespace fh::layers {

// The physics layers the game gives names to. Layers 0..7 are left to general
// use (0 is where every object starts); the world's surfaces sit above them so a
// ray down onto "the ground or a road" never meets a vehicle, a trigger or a prop.
inline constexpr int kDefault = 0;
inline constexpr int kGround = 8;  // open land: terrain, farm land, fields, park lawns
inline constexpr int kRoad = 9;    // paved surfaces: roads, junctions, pavements, lots, plazas
inline constexpr int kTraffic = 10;    // the traffic cars' bodies
inline constexpr int kRoadRules = 11;  // the road rules' volumes, which only the player's vehicle meets
// The people the level moves by their controllers and crowd agents (walkers,
// enemies, civilians) and their volumes: they meet the vehicles and the player,
// not the ground, the roads or each other. What falls or walks on the ground by
// its own weight (a ragdoll, the bull) is on the default layer.
inline constexpr int kPeople = 12;
inline constexpr int kUi = 5;      // screen elements
// The map plane, player icon and map cameras: outside the band of layers whose
// drawing distance the game camera shortens, and never under the route's ray.
inline constexpr int kMap = 31;

// Bit of one layer in a layer mask.
constexpr int Mask(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }
// What a ray looking for the surface under something may hit.
inline constexpr int kGroundAndRoads = Mask(kGround) | Mask(kRoad);

// The layer of a name ("Default", "Ground", "Road"), -1 for any other.
constexpr int NameToLayer(std::string_view name) {
    if (name == "Default") return kDefault;
    if (name == "Ground") return kGround;
    if (name == "Road") return kRoad;
    return -1;
}

}  // namespace fh::layers
