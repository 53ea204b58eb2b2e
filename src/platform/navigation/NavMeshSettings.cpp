/*
 * Brings navmesh settings into accepted ranges and picks the number of bake threads. The checks
 * run on a copy, with a default-constructed object supplying the fallback for floats that are not
 * finite. One limit is computed from a field corrected earlier, so the order of the checks
 * matters.
 */
#include "platform/navigation/NavMeshSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <thread>

#include "platform/core/Log.h"

namespace fh {

namespace {

// Out of range: the nearest allowed value; not a number at all: the default.
void Fix(float& value, float lo, float hi, float fallback, const char* name) {
    if (std::isfinite(value) && value >= lo && value <= hi) return;
    // Infinity takes the default, not the upper limit. The default is clamped as well because a
    // limit can move: with a cellHeight of 5, agentHeight must be at least 15, so a NaN there
    // becomes 15 and not 2.
    float fixed = std::isfinite(value) ? std::clamp(value, lo, hi) : std::clamp(fallback, lo, hi);
    Debug::LogWarning(fmt::format("NavMesh settings: {} = {} is outside {}..{}; using {}", name, value, lo, hi, fixed));
    value = fixed;
}

void Fix(int& value, int lo, int hi, const char* name) {
    if (value >= lo && value <= hi) return;
    int fixed = std::clamp(value, lo, hi);
    Debug::LogWarning(fmt::format("NavMesh settings: {} = {} is outside {}..{}; using {}", name, value, lo, hi, fixed));
    value = fixed;
}

}  // namespace

NavMeshSettings NavMeshSettings::Checked() const {
    const NavMeshSettings d;
    NavMeshSettings s = *this;
    Fix(s.cellSize, 0.05f, 5.0f, d.cellSize, "cellSize");
    // Has to precede agentHeight, whose lower limit uses the corrected value: 0.2 gives 0.6.
    Fix(s.cellHeight, 0.02f, 5.0f, d.cellHeight, "cellHeight");
    Fix(s.agentRadius, 0.0f, 20.0f, d.agentRadius, "agentRadius");
    // Recast needs at least three cells of headroom.
    Fix(s.agentHeight, s.cellHeight * 3.0f, 100.0f, d.agentHeight, "agentHeight");
    Fix(s.agentMaxClimb, 0.0f, 50.0f, d.agentMaxClimb, "agentMaxClimb");
    Fix(s.agentMaxSlope, 0.0f, 89.0f, d.agentMaxSlope, "agentMaxSlope");
    Fix(s.tileSize, 16, 1024, "tileSize");
    Fix(s.edgeMaxLength, 0.0f, 1000.0f, d.edgeMaxLength, "edgeMaxLength");
    Fix(s.edgeMaxError, 0.1f, 10.0f, d.edgeMaxError, "edgeMaxError");
    // The baker squares this, so 150 stands for 22500 cells.
    Fix(s.minRegionSize, 0, 150, "minRegionSize");
    Fix(s.mergeRegionSize, 0, 150, "mergeRegionSize");
    // Recast's detail pass crashes without height samples (a distance below 0.9 cells
    // turns sampling off), so the finest sampling allowed is 0.9 cells.
    Fix(s.detailSampleDistance, 0.9f, 100.0f, d.detailSampleDistance, "detailSampleDistance");
    Fix(s.detailSampleMaxError, 0.0f, 100.0f, d.detailSampleMaxError, "detailSampleMaxError");
    Fix(s.queryExtents.x, 0.01f, 1000.0f, d.queryExtents.x, "queryExtents.x");
    Fix(s.queryExtents.y, 0.01f, 1000.0f, d.queryExtents.y, "queryExtents.y");
    Fix(s.queryExtents.z, 0.01f, 1000.0f, d.queryExtents.z, "queryExtents.z");
    // Detour numbers its search nodes with 16 bits and refuses a larger pool.
    Fix(s.maxSearchNodes, 64, 65535, "maxSearchNodes");
    Fix(s.maxPathPolygons, 16, 65536, "maxPathPolygons");
    Fix(s.bakeThreads, 0, 64, "bakeThreads");
    return s;
}

int NavMeshSettings::ResolvedBakeThreads() const {
    if (bakeThreads > 0) return bakeThreads;
    // May be 0 when the count is unknown, which the clamp turns into 1; 16 becomes 4. An explicit
    // bakeThreads is not held to four.
    unsigned hw = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(hw, 1u, 4u));
}

}  // namespace fh
