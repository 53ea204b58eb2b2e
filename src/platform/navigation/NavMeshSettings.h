#pragma once
#include "platform/core/Math.h"

namespace fh {

// How Recast splits the walkable surface into regions: watershed gives the best
// polygons, monotone is fastest, layers suits small tiles with overhangs.
enum class NavPartition { Watershed, Monotone, Layers };

// Bake and query settings of a navmesh. Lengths are in metres unless noted;
// "cells" are voxels of cellSize (xz) and cellHeight (y).
struct NavMeshSettings {
    float agentRadius = 0.5f;     // walkable area is eroded by this much from walls
    float agentHeight = 2.0f;     // minimum headroom
    float agentMaxClimb = 0.4f;   // highest step an agent walks up
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    // Cells per tile side: 77 m, so a 1 km city is 14 x 14 tiles. Fewer, larger
    // tiles mean fewer polygons, and path searches across town cost about as
    // many polygons as they pass.
    int tileSize = 256;
    float edgeMaxLength = 40.0f;  // longest mesh border edge before it is split
    float edgeMaxError = 1.3f;     // cells
    int minRegionSize = 8;         // cells per side: smaller islands are dropped
    int mergeRegionSize = 20;      // cells per side: smaller regions merge with neighbours
    float detailSampleDistance = 6.0f;  // cells, at least 0.9
    float detailSampleMaxError = 1.0f;  // cell heights
    NavPartition partition = NavPartition::Watershed;

    // Half size of the box searched around a query's end points for the mesh.
    Vector3 queryExtents{2.0f, 4.0f, 2.0f};
    int maxSearchNodes = 65535;    // node pool of one path search
    int maxPathPolygons = 4096;    // longest polygon corridor a path may have
    int bakeThreads = 0;           // 0: up to four hardware threads

    // A copy with every value brought into the range Recast and Detour accept;
    // each correction writes a warning naming the field.
    NavMeshSettings Checked() const;
    int ResolvedBakeThreads() const;
};

}  // namespace fh
