#pragma once
#include <memory>
#include <string>
#include <vector>

#include <Recast.h>

#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshSettings.h"

namespace fh {

// Bakes one tile of a tiled navmesh with Recast. One baker per worker thread:
// it owns its Recast context and keeps the lines Recast wants logged.
class NavTileBaker {
public:
    struct Result {
        unsigned char* data = nullptr;  // dtAlloc'd Detour tile, null when the tile is empty
        int size = 0;
        int polys = 0;
    };

    // `origin` is the corner of tile (0, 0); `triAreas` holds the Recast area id
    // (RC_NULL_AREA for blocking triangles) of each geometry triangle.
    NavTileBaker(const NavGeometry& geometry, const std::vector<unsigned char>& triAreas,
                 const NavMeshSettings& settings, const float origin[3]);

    Result Bake(int tx, int ty, const std::vector<int>& triangles);
    std::vector<std::string> TakeErrors();

private:
    class Context : public rcContext {
    public:
        Context() : rcContext(true) { enableTimer(false); }
        std::vector<std::string> errors;

    protected:
        void doLog(const rcLogCategory category, const char* msg, const int len) override;
    };

    struct FreeCompact {
        void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    };
    using CompactPtr = std::unique_ptr<rcCompactHeightfield, FreeCompact>;

    rcConfig TileConfig(int tx, int ty) const;
    CompactPtr Voxelise(int tx, int ty, const rcConfig& cfg, const std::vector<int>& triangles);
    bool Rasterize(rcHeightfield& hf, const std::vector<int>& triangles);
    bool Partition(rcCompactHeightfield& chf);
    void ClearVolumes(rcCompactHeightfield& chf, const rcConfig& cfg);
    Result Pack(int tx, int ty, const rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh);
    void Error(int tx, int ty, const char* what);

    const NavGeometry& geometry_;
    const std::vector<unsigned char>& triAreas_;
    NavMeshSettings settings_;
    rcConfig cfg_{};
    float origin_[3];
    float tileWorld_;
    Context ctx_;
};

}  // namespace fh
