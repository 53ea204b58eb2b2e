/*
 * Wraps one Detour navmesh together with its tile and polygon totals, its bounds and its area
 * flags. The expected order is Create, then AddTile per tile, then AssignAreaFlags, which scans
 * the loaded tiles. FlagsForMask relies on the table that scan leaves behind and gives 0 before it
 * has run.
 */
#include "platform/navigation/NavMeshData.h"

#include <fmt/format.h>

#include <algorithm>

#include <DetourAlloc.h>
#include <DetourStatus.h>

namespace fh {

NavMeshData::~NavMeshData() = default;

std::unique_ptr<NavMeshData> NavMeshData::Create(const dtNavMeshParams& params, std::string& error) {
    // Plain new, because the constructor is private and std::make_unique cannot reach it.
    std::unique_ptr<NavMeshData> data(new NavMeshData());
    data->mesh_.reset(dtAllocNavMesh());
    if (!data->mesh_) {
        error = "out of memory for the navmesh";
        return nullptr;
    }
    dtStatus status = data->mesh_->init(&params);
    if (dtStatusFailed(status)) {
        error = fmt::format("Detour refused a navmesh of {} tiles with {} polygons each", params.maxTiles, params.maxPolys);
        return nullptr;
    }
    data->params_ = params;
    return data;
}

bool NavMeshData::AddTile(unsigned char* data, int size, std::string& error) {
    if (!data) {
        error = "no tile data";
        return false;
    }
    // DT_TILE_FREE_DATA makes the mesh free the buffer later. On failure Detour has not taken it,
    // so it is freed here.
    dtStatus status = mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr);
    if (dtStatusFailed(status)) {
        dtFree(data);
        error = fmt::format("Detour refused a tile (status {:#x})", status);
        return false;
    }
    const auto* header = reinterpret_cast<const dtMeshHeader*>(data);
    // The first tile sets the box outright. Merging it with the initial zeros would stretch a tile
    // at x 100 to 110 into 0 to 110.
    for (int k = 0; k < 3; ++k) {
        bmin_[k] = tileCount_ == 0 ? header->bmin[k] : std::min(bmin_[k], header->bmin[k]);
        bmax_[k] = tileCount_ == 0 ? header->bmax[k] : std::max(bmax_[k], header->bmax[k]);
    }
    ++tileCount_;
    polygonCount_ += header->polyCount;
    return true;
}

// Numbers the used areas compactly in a first pass and writes the flags in a second: areas 0, 3
// and 7 get flags 1, 2 and 4.
bool NavMeshData::AssignAreaFlags() {
    // The const reference selects Detour's public getTile; the non-const overload is private.
    const dtNavMesh& nav = *mesh_;
    bool used[kAreaCount] = {};
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            unsigned area = tile->polys[p].getArea();
            // Detour stores areas up to 63, so larger ids are skipped here and get flag 0 below.
            if (area < kAreaCount) used[area] = true;
        }
    }
    int next = 0;
    bool fits = true;
    for (int a = 0; a < kAreaCount; ++a) {
        areaFlags_[a] = 0;
        if (!used[a]) continue;
        // The 17th used area has next = 16 and is held at bit 15, which it then shares with the
        // 16th.
        if (next >= kFlagBits) fits = false;
        areaFlags_[a] = static_cast<unsigned short>(1u << std::min(next, kFlagBits - 1));
        ++next;
    }
    usedAreas_ = next;
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        if (!tile || !tile->header) continue;
        dtPolyRef base = nav.getPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p) {
            unsigned area = tile->polys[p].getArea();
            unsigned short flags = area < kAreaCount ? areaFlags_[area] : 0;
            // The base reference has a polygon index of 0, so OR-ing in p addresses that polygon.
            mesh_->setPolyFlags(base | static_cast<dtPolyRef>(p), flags);
        }
    }
    return fits;
}

// Unused areas contribute nothing. With areas 0, 3 and 7 in use, mask 0x88 gives 2 | 4 = 6, and a
// mask naming only unused areas gives 0.
unsigned short NavMeshData::FlagsForMask(int areaMask) const {
    auto mask = static_cast<uint32_t>(areaMask);
    unsigned short flags = 0;
    for (int a = 0; a < kAreaCount; ++a)
        if (mask & (1u << a)) flags |= areaFlags_[a];
    return flags;
}

}  // namespace fh
