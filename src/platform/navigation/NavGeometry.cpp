/*
 * Collects the triangles and blocking volumes a navmesh is baked from, with their bounds, and
 * computes a hash that identifies that input. The Add methods refuse bad input before changing any
 * member, so the arrays stay consistent. Hash then reads the stored arrays in the order they were
 * filled.
 */
#include "platform/navigation/NavGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/navigation/NavMeshFile.h"

namespace fh {

// Each accepted triangle adds nine floats to verts_ and one entry to areas_. The two must grow
// together, because triangle(i) starts at float i * 9.
bool NavGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c, uint8_t area) {
    if (!a.IsFinite() || !b.IsFinite() || !c.IsFinite()) return false;
    if (area != kObstacle && area > kMaxArea) return false;
    // Twice the area; slivers this thin carry no walkable cell and upset the slope test.
    if (Vector3::Cross(b - a, c - a).magnitude() < 1e-8f) return false;
    const Vector3 corners[3] = {a, b, c};
    // The first corner sets the bounds outright. Merging with the initial zeros would stretch the
    // box to the origin: corners at x 10 to 12 would give 0 to 12.
    bool first = areas_.empty();
    for (const Vector3& v : corners) {
        for (int k = 0; k < 3; ++k) {
            float x = v[k];
            verts_.push_back(x);
            bmin_[k] = first ? x : std::min(bmin_[k], x);
            bmax_[k] = first ? x : std::max(bmax_[k], x);
        }
        first = false;
    }
    areas_.push_back(area);
    return true;
}

bool NavGeometry::AddVolume(const std::vector<Vector2>& outline, float ymin, float ymax) {
    if (outline.size() < 3 || !std::isfinite(ymin) || !std::isfinite(ymax) || ymax < ymin) return false;
    Volume v;
    v.ymin = ymin;
    v.ymax = ymax;
    v.bmin[0] = v.bmax[0] = outline[0].x;
    v.bmin[2] = v.bmax[2] = outline[0].y;
    v.bmin[1] = ymin;
    v.bmax[1] = ymax;
    for (Vector2 p : outline) {
        // Returning midway is harmless because v is still local. Convexity is not checked, so the
        // caller must supply a convex outline.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        v.outline.insert(v.outline.end(), {p.x, ymin, p.y});
        v.bmin[0] = std::min(v.bmin[0], p.x);
        v.bmax[0] = std::max(v.bmax[0], p.x);
        v.bmin[2] = std::min(v.bmin[2], p.y);
        v.bmax[2] = std::max(v.bmax[2], p.y);
    }
    volumes_.push_back(std::move(v));
    return true;
}

// Each checksum seeds the next, chaining settings, triangles and volumes into one value. A new
// setting that changes the bake must join fields, or NavBakeJob would accept a file baked with its
// old value.
uint64_t NavGeometry::Hash(const NavMeshSettings& s) const {
    const float fields[] = {s.agentRadius,       s.agentHeight,          s.agentMaxClimb, s.agentMaxSlope,
                            s.cellSize,          s.cellHeight,           static_cast<float>(s.tileSize),
                            s.edgeMaxLength,     s.edgeMaxError,         static_cast<float>(s.minRegionSize),
                            static_cast<float>(s.mergeRegionSize),       s.detailSampleDistance,
                            s.detailSampleMaxError, static_cast<float>(static_cast<int>(s.partition))};
    uint64_t h = NavMeshFile::Checksum(fields, sizeof(fields), 0x6e61766d657368ull);
    h = NavMeshFile::Checksum(verts_.data(), verts_.size() * sizeof(float), h);
    h = NavMeshFile::Checksum(areas_.data(), areas_.size(), h);
    for (const Volume& v : volumes_) {
        const float heights[2] = {v.ymin, v.ymax};
        h = NavMeshFile::Checksum(heights, sizeof(heights), h);
        h = NavMeshFile::Checksum(v.outline.data(), v.outline.size() * sizeof(float), h);
    }
    return h;
}

}  // namespace fh
