#include "platform/navigation/NavTileValidator.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include <DetourNavMesh.h>

namespace fh {

namespace {

// The same layout Detour uses when it splits a tile buffer into its arrays.
constexpr size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

struct Layout {
    size_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMesh, total;
};

// Counts above this are damage, not content: they would overflow the size sums.
constexpr int kMaxCount = 1 << 24;
// Tile grid coordinates beyond this are damage: Detour steps to x +- 1 unchecked.
constexpr int kMaxTileCoord = 1 << 24;
// Detour quantises query boxes into the tile's bounds as 16-bit values.
constexpr float kMaxQuantized = 65534.0f;

bool CountsSane(const dtMeshHeader& h) {
    const int counts[] = {h.polyCount,      h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    for (int c : counts)
        if (c < 0 || c > kMaxCount) return false;
    return true;
}

Layout LayoutOf(const dtMeshHeader& h) {
    Layout l{};
    size_t at = Align4(sizeof(dtMeshHeader));
    auto take = [&](size_t bytes) {
        size_t start = at;
        at += Align4(bytes);
        return start;
    };
    l.verts = take(sizeof(float) * 3 * static_cast<size_t>(h.vertCount));
    l.polys = take(sizeof(dtPoly) * static_cast<size_t>(h.polyCount));
    l.links = take(sizeof(dtLink) * static_cast<size_t>(h.maxLinkCount));
    l.detailMeshes = take(sizeof(dtPolyDetail) * static_cast<size_t>(h.detailMeshCount));
    l.detailVerts = take(sizeof(float) * 3 * static_cast<size_t>(h.detailVertCount));
    l.detailTris = take(4 * static_cast<size_t>(h.detailTriCount));
    l.bvTree = take(sizeof(dtBVNode) * static_cast<size_t>(h.bvNodeCount));
    l.offMesh = take(sizeof(dtOffMeshConnection) * static_cast<size_t>(h.offMeshConCount));
    l.total = at;
    return l;
}

const dtMeshHeader& HeaderOf(const unsigned char* data) { return *reinterpret_cast<const dtMeshHeader*>(data); }

template <class T>
const T* ArrayAt(const unsigned char* data, size_t offset) {
    return reinterpret_cast<const T*>(data + offset);
}

bool AllFinite(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

}  // namespace

size_t NavTileValidator::ExpectedSize(const unsigned char* data, size_t size) {
    if (!data || size < sizeof(dtMeshHeader)) return 0;
    const dtMeshHeader& h = HeaderOf(data);
    if (!CountsSane(h)) return 0;
    return LayoutOf(h).total;
}

bool NavTileValidator::Validate(const unsigned char* data, size_t size, int maxPolys, std::string& error) {
    if (!data || size < sizeof(dtMeshHeader)) {
        error = "tile shorter than its header";
        return false;
    }
    if (reinterpret_cast<uintptr_t>(data) % 4 != 0) {
        error = "tile buffer not aligned";
        return false;
    }
    const dtMeshHeader& h = HeaderOf(data);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        error = "tile is not a Detour tile of this version";
        return false;
    }
    if (!CountsSane(h)) {
        error = "tile counts out of range";
        return false;
    }
    size_t expected = LayoutOf(h).total;
    if (expected != size) {
        error = fmt::format("tile holds {} bytes but its counts need {}", size, expected);
        return false;
    }
    if (h.polyCount > maxPolys) {
        error = fmt::format("tile has {} polygons, more than the {} the mesh allows", h.polyCount, maxPolys);
        return false;
    }
    if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount || h.polyCount - h.offMeshBase != h.offMeshConCount) {
        error = "tile's off-mesh connection range does not match its polygons";
        return false;
    }
    if (h.detailMeshCount != h.offMeshBase) {
        error = "tile's detail meshes do not match its ground polygons";
        return false;
    }
    if (h.layer < 0 || h.maxLinkCount < 1) {
        error = "tile header damaged";
        return false;
    }
    if (h.x < -kMaxTileCoord || h.x > kMaxTileCoord || h.y < -kMaxTileCoord || h.y > kMaxTileCoord) {
        error = fmt::format("tile coordinates ({}, {}) out of range", h.x, h.y);
        return false;
    }
    return CheckFloats(data, error) && CheckBounds(data, error) && CheckPolys(data, error) &&
           CheckDetail(data, error) && CheckTree(data, error) && CheckOffMesh(data, error);
}

bool NavTileValidator::CheckFloats(const unsigned char* data, std::string& error) {
    const dtMeshHeader& h = HeaderOf(data);
    Layout l = LayoutOf(h);
    const float headerFloats[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0], h.bmin[1],
                                  h.bmin[2],        h.bmax[0],        h.bmax[1],       h.bmax[2], h.bvQuantFactor};
    bool ok = AllFinite(headerFloats, std::size(headerFloats)) &&
              AllFinite(ArrayAt<float>(data, l.verts), 3 * static_cast<size_t>(h.vertCount)) &&
              AllFinite(ArrayAt<float>(data, l.detailVerts), 3 * static_cast<size_t>(h.detailVertCount));
    if (!ok) error = "tile has non-finite coordinates";
    return ok;
}

bool NavTileValidator::CheckBounds(const unsigned char* data, std::string& error) {
    const dtMeshHeader& h = HeaderOf(data);
    bool ok = h.walkableHeight >= 0 && h.walkableRadius >= 0 && h.walkableClimb >= 0 && h.bvQuantFactor >= 0;
    for (int k = 0; k < 3 && ok; ++k) {
        float span = h.bmax[k] - h.bmin[k];
        // Query boxes are clamped into the bounds and then quantised: an inside-out
        // box or a scale past 16 bits makes an out-of-range float-to-integer cast.
        ok = span >= 0 && std::isfinite(span) && (h.bvNodeCount == 0 || h.bvQuantFactor * span <= kMaxQuantized);
    }
    if (!ok) error = "tile bounds or their bounding-volume scale are damaged";
    return ok;
}

bool NavTileValidator::CheckPolys(const unsigned char* data, std::string& error) {
    const dtMeshHeader& h = HeaderOf(data);
    const dtPoly* polys = ArrayAt<dtPoly>(data, LayoutOf(h).polys);
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[i];
        bool offMesh = p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
        if (offMesh != (i >= h.offMeshBase) || p.getType() > DT_POLYTYPE_OFFMESH_CONNECTION) {
            error = fmt::format("polygon {} has the wrong type", i);
            return false;
        }
        int minVerts = offMesh ? 2 : 3;
        if (p.vertCount < minVerts || p.vertCount > DT_VERTS_PER_POLYGON || p.getArea() >= 32) {
            error = fmt::format("polygon {} has {} corners or area {}", i, p.vertCount, p.getArea());
            return false;
        }
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) {
                error = fmt::format("polygon {} uses vertex {} of {}", i, p.verts[j], h.vertCount);
                return false;
            }
            unsigned short nei = p.neis[j];
            bool external = (nei & DT_EXT_LINK) != 0;
            bool badInternal = !external && nei != 0 && nei - 1 >= h.polyCount;
            bool badExternal = external && (nei & 0xff) > 7 && (nei & 0xff) != 0xff;
            if (badInternal || badExternal) {
                error = fmt::format("polygon {} has a broken neighbour {}", i, nei);
                return false;
            }
        }
    }
    return true;
}

bool NavTileValidator::CheckDetail(const unsigned char* data, std::string& error) {
    const dtMeshHeader& h = HeaderOf(data);
    Layout l = LayoutOf(h);
    const dtPoly* polys = ArrayAt<dtPoly>(data, l.polys);
    const dtPolyDetail* details = ArrayAt<dtPolyDetail>(data, l.detailMeshes);
    const unsigned char* tris = data + l.detailTris;
    for (int i = 0; i < h.detailMeshCount; ++i) {
        const dtPolyDetail& d = details[i];
        uint64_t vertEnd = uint64_t{d.vertBase} + d.vertCount;
        uint64_t triEnd = uint64_t{d.triBase} + d.triCount;
        if (vertEnd > static_cast<uint64_t>(h.detailVertCount) || triEnd > static_cast<uint64_t>(h.detailTriCount)) {
            error = fmt::format("detail mesh {} reaches past the tile's detail arrays", i);
            return false;
        }
        int limit = polys[i].vertCount + d.vertCount;
        for (unsigned t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = tris + 4 * (size_t{d.triBase} + t);
            if (tri[0] >= limit || tri[1] >= limit || tri[2] >= limit) {
                error = fmt::format("detail triangle of polygon {} uses a missing vertex", i);
                return false;
            }
        }
    }
    return true;
}

bool NavTileValidator::CheckTree(const unsigned char* data, std::string& error) {
    const dtMeshHeader& h = HeaderOf(data);
    const dtBVNode* nodes = ArrayAt<dtBVNode>(data, LayoutOf(h).bvTree);
    for (int i = 0; i < h.bvNodeCount; ++i) {
        int index = nodes[i].i;
        bool leafOk = index >= 0 && index < h.polyCount;
        // A negative index skips a subtree: it must land inside the tree (or just past it).
        bool escapeOk = index < 0 && index > -kMaxCount && i - index <= h.bvNodeCount;
        if (!leafOk && !escapeOk) {
            error = fmt::format("bounding-volume node {} points outside the tile", i);
            return false;
        }
    }
    return true;
}

bool NavTileValidator::CheckOffMesh(const unsigned char* data, std::string& error) {
    const dtMeshHeader& h = HeaderOf(data);
    Layout l = LayoutOf(h);
    const dtOffMeshConnection* cons = ArrayAt<dtOffMeshConnection>(data, l.offMesh);
    for (int i = 0; i < h.offMeshConCount; ++i) {
        if (cons[i].poly >= h.polyCount || !AllFinite(cons[i].pos, 6) || !std::isfinite(cons[i].rad)) {
            error = fmt::format("off-mesh connection {} is damaged", i);
            return false;
        }
    }
    return true;
}

}  // namespace fh
