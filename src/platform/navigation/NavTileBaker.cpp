/*
 * Bakes navmesh tiles one at a time from shared geometry into Detour data blocks. Triangles are
 * drawn into a voxel heightfield, which is filtered, cut by obstacle volumes, eroded and divided
 * into regions; these become contours, then polygons with height detail, and finally packed bytes.
 * Settings are converted once, and each tile gets a copy with its own bounds. An empty result
 * stands for a tile without walkable ground as well as for a failure, so the collected errors must
 * be taken to tell the two apart.
 */
#include "platform/navigation/NavTileBaker.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <utility>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>

namespace fh {

namespace {

// These deleters let unique_ptr release Recast objects through Recast's own free functions, so the
// early returns while baking give back what was built so far.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

}  // namespace

// Keeps errors and drops progress and warnings. The text is copied because Recast formats it in a
// buffer that ends with the call.
void NavTileBaker::Context::doLog(const rcLogCategory category, const char* msg, const int len) {
    if (category == RC_LOG_ERROR) errors.emplace_back(msg, static_cast<size_t>(len > 0 ? len : 0));
}

NavTileBaker::NavTileBaker(const NavGeometry& geometry, const std::vector<unsigned char>& triAreas,
                           const NavMeshSettings& s, const float origin[3])
    : geometry_(geometry), triAreas_(triAreas), settings_(s) {
    for (int k = 0; k < 3; ++k) origin_[k] = origin[k];
    tileWorld_ = static_cast<float>(s.tileSize) * s.cellSize;
    cfg_.cs = s.cellSize;
    cfg_.ch = s.cellHeight;
    cfg_.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding leans to the strict side: headroom and radius go up, climb goes down. The defaults
    // give 2.0 / 0.2 = 10 cells of height, 0.4 / 0.2 = 2 of climb, and 0.5 / 0.3 rounded up to 2
    // of radius.
    cfg_.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg_.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg_.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg_.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg_.maxSimplificationError = s.edgeMaxError;
    // Recast expects an area here, so 8 cells per side becomes 64.
    cfg_.minRegionArea = s.minRegionSize * s.minRegionSize;
    cfg_.mergeRegionArea = s.mergeRegionSize * s.mergeRegionSize;
    cfg_.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg_.tileSize = s.tileSize;
    // The border lets a tile see the walls just outside it, so erosion and
    // contours match across tile edges.
    cfg_.borderSize = cfg_.walkableRadius + 3;
    // With a tile of 256 cells and a radius of 2 the border is 5, making a grid of 266 cells per
    // side.
    cfg_.width = cfg_.tileSize + cfg_.borderSize * 2;
    cfg_.height = cfg_.width;
    // Recast takes these two in world units, not cells: 6 cells of 0.3 are 1.8 metres.
    cfg_.detailSampleDist = s.cellSize * s.detailSampleDistance;
    cfg_.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
}

// Leaves the list empty, so the next call returns only newer messages. The list has no lock, so
// one baker must not bake on two threads at once.
std::vector<std::string> NavTileBaker::TakeErrors() { return std::exchange(ctx_.errors, {}); }

void NavTileBaker::Error(int tx, int ty, const char* what) {
    ctx_.errors.push_back(fmt::format("tile ({}, {}): {}", tx, ty, what));
}

// The numbers in triangles index both the geometry and triAreas_, which must run in parallel. An
// area of 0 still fills voxels but is not walkable. The climb passed along is a merge limit: where
// span tops lie that close, the higher area id wins.
bool NavTileBaker::Rasterize(rcHeightfield& hf, const std::vector<int>& triangles) {
    for (int t : triangles) {
        const float* v = geometry_.triangle(static_cast<size_t>(t));
        if (!rcRasterizeTriangle(&ctx_, v, v + 3, v + 6, triAreas_[static_cast<size_t>(t)], hf, cfg_.walkableClimb))
            return false;
    }
    return true;
}

bool NavTileBaker::Partition(rcCompactHeightfield& chf) {
    switch (settings_.partition) {
        case NavPartition::Monotone:
            return rcBuildRegionsMonotone(&ctx_, chf, cfg_.borderSize, cfg_.minRegionArea, cfg_.mergeRegionArea);
        case NavPartition::Layers:
            return rcBuildLayerRegions(&ctx_, chf, cfg_.borderSize, cfg_.minRegionArea);
        case NavPartition::Watershed:
            break;
    }
    // Watershed grows regions from the distance field, so that has to be built first; the other
    // two sweep the cells without it.
    return rcBuildDistanceField(&ctx_, chf) &&
           rcBuildRegions(&ctx_, chf, cfg_.borderSize, cfg_.minRegionArea, cfg_.mergeRegionArea);
}

void NavTileBaker::ClearVolumes(rcCompactHeightfield& chf, const rcConfig& cfg) {
    for (const NavGeometry::Volume& v : geometry_.volumes()) {
        // Touching counts as overlapping. Height is not compared, because a tile spans the full
        // height of the geometry.
        bool overlaps = v.bmax[0] >= cfg.bmin[0] && v.bmin[0] <= cfg.bmax[0] && v.bmax[2] >= cfg.bmin[2] &&
                        v.bmin[2] <= cfg.bmax[2];
        if (!overlaps) continue;
        // From a step below the bottom (ground the obstacle stands on) to just
        // above its top.
        int corners = static_cast<int>(v.outline.size() / 3);
        // A wall from 0 to 3 with a climb of 0.4 and cells 0.2 high clears everything between -0.4
        // and 3.2 inside its outline.
        rcMarkConvexPolyArea(&ctx_, v.outline.data(), corners, v.ymin - settings_.agentMaxClimb, v.ymax + cfg.ch,
                             RC_NULL_AREA, chf);
    }
}

// With 0.3 cells and a border of 5, tile 0 runs from 1.5 metres before the origin to 78.3 after
// it, which matches 266 cells. The bounds and the grid width must agree, so a change to the border
// has to reach both.
rcConfig NavTileBaker::TileConfig(int tx, int ty) const {
    rcConfig cfg = cfg_;
    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = origin_[0] + static_cast<float>(tx) * tileWorld_ - pad;
    // The same floor for every tile puts their height steps on one grid, so neighbours can meet at
    // the same heights.
    cfg.bmin[1] = geometry_.bmin()[1];
    cfg.bmin[2] = origin_[2] + static_cast<float>(ty) * tileWorld_ - pad;
    cfg.bmax[0] = origin_[0] + static_cast<float>(tx + 1) * tileWorld_ + pad;
    // Leaves room for an agent standing on the highest surface.
    cfg.bmax[1] = geometry_.bmax()[1] + settings_.agentHeight;
    cfg.bmax[2] = origin_[2] + static_cast<float>(ty + 1) * tileWorld_ + pad;
    return cfg;
}

// Triangles to the walkable cells of the tile (with its border), eroded by the
// agent radius and split into regions; null when nothing is walkable.
NavTileBaker::CompactPtr NavTileBaker::Voxelise(int tx, int ty, const rcConfig& cfg,
                                                const std::vector<int>& triangles) {
    std::unique_ptr<rcHeightfield, FreeHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx_, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Error(tx, ty, "cannot allocate the heightfield");
        return nullptr;
    }
    if (!Rasterize(*hf, triangles)) {
        Error(tx, ty, "rasterising failed");
        return nullptr;
    }
    // The order matters: this filter makes low steps walkable, and the next two only take away, so
    // the steps it opens still face the ledge and headroom tests.
    rcFilterLowHangingWalkableObstacles(&ctx_, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx_, cfg.walkableHeight, *hf);
    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        Error(tx, ty, "cannot build the compact heightfield");
        return nullptr;
    }
    // Only walkable spans are counted here, so 0 means an empty tile and no error is recorded.
    if (chf->spanCount == 0) return nullptr;
    // Must come before erosion, so the agent radius is also kept clear around the volumes.
    ClearVolumes(*chf, cfg);
    if (!rcErodeWalkableArea(&ctx_, cfg.walkableRadius, *chf) || !Partition(*chf)) {
        Error(tx, ty, "cannot split the walkable area into regions");
        return nullptr;
    }
    return chf;
}

NavTileBaker::Result NavTileBaker::Bake(int tx, int ty, const std::vector<int>& triangles) {
    if (triangles.empty()) return {};
    const rcConfig cfg = TileConfig(tx, ty);
    CompactPtr chf = Voxelise(tx, ty, cfg, triangles);
    // Voxelise has already recorded an error if there was one.
    if (!chf) return {};
    std::unique_ptr<rcContourSet, FreeContours> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx_, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        Error(tx, ty, "cannot trace contours");
        return {};
    }
    if (cset->nconts == 0) return {};
    std::unique_ptr<rcPolyMesh, FreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx_, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        Error(tx, ty, "cannot build polygons");
        return {};
    }
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> dmesh(rcAllocPolyMeshDetail());
    // Heights are sampled from the compact heightfield again, so it must live until this step.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx_, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        Error(tx, ty, "cannot build the height detail");
        return {};
    }
    // Detour refuses to pack a tile without polygons; leaving here keeps an empty tile from being
    // reported as an error.
    if (pmesh->npolys == 0) return {};
    return Pack(tx, ty, *pmesh, *dmesh);
}

NavTileBaker::Result NavTileBaker::Pack(int tx, int ty, const rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh) {
    // Vertex indices have 16 bits and 0xffff is reserved. Detour would refuse the tile as well,
    // but without naming the cause.
    if (pmesh.nverts >= 0xffff) {
        Error(tx, ty, "too many vertices for one tile; use a smaller tile size");
        return {};
    }
    // Recast area ids are 1 + the area type (0 means blocked); Detour keeps the type.
    // Flags are filled in once all tiles are known (NavMeshData::AssignAreaFlags).
    std::vector<unsigned char> areas(static_cast<size_t>(pmesh.npolys));
    std::vector<unsigned short> flags(static_cast<size_t>(pmesh.npolys), 1);
    for (int i = 0; i < pmesh.npolys; ++i) {
        unsigned char id = pmesh.areas[i];
        // Id 1 becomes type 0 and id 4 becomes type 3.
        areas[static_cast<size_t>(i)] = static_cast<unsigned char>(id > 0 ? id - 1 : 0);
    }
    // Zeroed, so the fields for off-mesh links, which are not set below, mean none.
    dtNavMeshCreateParams params{};
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = areas.data();
    params.polyFlags = flags.data();
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    params.detailMeshes = dmesh.meshes;
    params.detailVerts = dmesh.verts;
    params.detailVertsCount = dmesh.nverts;
    params.detailTris = dmesh.tris;
    params.detailTriCount = dmesh.ntris;
    // Detour takes the agent's size in metres, unlike the cell counts in cfg_. The climb ends up
    // in the tile header, where the nearest-point search reads it.
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.agentMaxClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    // Contour tracing has already taken the border off these bounds; those in the tile's config
    // still include it.
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    params.cs = cfg_.cs;
    params.ch = cfg_.ch;
    // Lets box searches skip whole groups of polygons instead of testing each one in the tile.
    params.buildBvTree = true;
    Result r;
    // The block comes from Detour's allocator, so it must be released with dtFree or handed to a
    // navmesh that frees it.
    if (!dtCreateNavMeshData(&params, &r.data, &r.size)) {
        Error(tx, ty, "Detour cannot pack the tile");
        return {};
    }
    r.polys = pmesh.npolys;
    return r;
}

}  // namespace fh
