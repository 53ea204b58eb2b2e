#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <DetourNavMesh.h>

namespace fh {

// One baked navmesh: the Detour tiles and the map from area types to the polygon
// flags that query filters test. Detour filters look at 16 flag bits only, so the
// (up to 16) area types a mesh actually uses each get a bit of their own.
class NavMeshData {
public:
    static constexpr int kAreaCount = 32;
    static constexpr int kFlagBits = 16;

    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // An empty tiled mesh; null (and `error` set) when Detour refuses the layout.
    static std::unique_ptr<NavMeshData> Create(const dtNavMeshParams& params, std::string& error);

    // Takes the tile buffer (allocated with dtAlloc) in every case: freed on failure.
    bool AddTile(unsigned char* data, int size, std::string& error);
    // Gives every polygon the flag bit of its area; call once the tiles are in.
    // False when more than 16 area types are used (the extra ones share the last bit).
    bool AssignAreaFlags();
    // Polygon flags to include for a mask of areas (bit i = area i; -1 = all).
    unsigned short FlagsForMask(int areaMask) const;

    const dtNavMesh* mesh() const { return mesh_.get(); }
    dtNavMesh* mesh() { return mesh_.get(); }
    const dtNavMeshParams& params() const { return params_; }
    int tileCount() const { return tileCount_; }
    int polygonCount() const { return polygonCount_; }
    int usedAreaCount() const { return usedAreas_; }
    // The box around every tile (empty before the first tile): a search box
    // outside it can find nothing.
    const float* bmin() const { return bmin_; }
    const float* bmax() const { return bmax_; }

    // What the mesh was baked from (NavGeometry::Hash), 0 when unknown.
    uint64_t inputHash = 0;

private:
    NavMeshData() = default;
    struct FreeMesh {
        void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    };
    std::unique_ptr<dtNavMesh, FreeMesh> mesh_;
    dtNavMeshParams params_{};
    std::array<unsigned short, kAreaCount> areaFlags_{};
    int tileCount_ = 0;
    int polygonCount_ = 0;
    int usedAreas_ = 0;
    float bmin_[3] = {0, 0, 0};
    float bmax_[3] = {0, 0, 0};
};

}  // namespace fh
