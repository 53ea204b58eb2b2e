#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavMeshSettings.h"

namespace fh {

// World-space triangles gathered from a scene's navmesh sources, copied on the
// main thread so a worker can bake from them while the scene keeps changing.
// Blocking sources also leave volumes: Recast voxelises surfaces, so the ground
// inside a closed box would stay walkable unless the box's volume is cleared.
class NavGeometry {
public:
    // A prism: a convex outline in xz (x, y, z triples; y unused) between two heights.
    struct Volume {
        std::vector<float> outline;
        float ymin = 0, ymax = 0;
        float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
    };

    // Area code of triangles that block instead of carrying agents.
    static constexpr uint8_t kObstacle = 0xFF;
    static constexpr int kMaxArea = 31;

    // False (and nothing added) for a non-finite or zero-area triangle.
    bool AddTriangle(Vector3 a, Vector3 b, Vector3 c, uint8_t area);

    // False (and nothing added) for fewer than three corners or bad numbers.
    bool AddVolume(const std::vector<Vector2>& outline, float ymin, float ymax);
    const std::vector<Volume>& volumes() const { return volumes_; }

    size_t triangleCount() const { return areas_.size(); }
    bool empty() const { return areas_.empty(); }
    // Nine floats: three corners of triangle i (i < triangleCount()).
    const float* triangle(size_t i) const { return &verts_[i * 9]; }
    uint8_t area(size_t i) const { return areas_[i]; }
    const float* bmin() const { return bmin_; }
    const float* bmax() const { return bmax_; }

    int sourceCount = 0;

    // Identifies a bake input: the triangles, their areas and the settings that
    // change the result (not the thread count).
    uint64_t Hash(const NavMeshSettings& settings) const;

private:
    std::vector<float> verts_;
    std::vector<uint8_t> areas_;
    std::vector<Volume> volumes_;
    float bmin_[3] = {0, 0, 0};
    float bmax_[3] = {0, 0, 0};
};

}  // namespace fh
