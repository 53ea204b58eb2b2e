#pragma once

namespace fh::navareas {

// Area types of the level's navigation mesh (NavMeshSource::set_area). Where two
// surfaces overlap, the bake keeps the higher type, so a road laid over grass is
// road: the order below is the order in which they cover each other.
inline constexpr int kGrass = 0;     // farm land, yards, fields, meadows
inline constexpr int kPavement = 1;  // pavements, plazas, helipads
inline constexpr int kRoad = 2;      // roads, junctions, parking lots, quays

// Bit of one area in an area mask (NavMesh::AllAreas is every bit).
constexpr int Mask(int area) { return area >= 0 && area < 32 ? static_cast<int>(1u << area) : 0; }

}  // namespace fh::navareas
