#include "platform/navigation/NavTileValidator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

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

// How far a baked coordinate may stray from where it belongs: float rounding of
// the bake's cell arithmetic, which grows with the distance from the origin.
double Slack(double v) { return 0.05 + 1e-6 * std::fabs(v); }

bool Within(double v, double lo, double hi) { return v >= lo - Slack(lo) && v <= hi + Slack(hi); }

const float* Vertex(const unsigned char* data, const Layout& l, unsigned index) {
    return ArrayAt<float>(data, l.verts) + 3 * size_t{index};
}

// Twice the signed xz area of a, b, c as Detour measures it (dtTriArea2D), in
// double so that the checks below do not round away a wrong turn.
double TriArea2D(const float* a, const float* b, const float* c) {
    double abx = double(b[0]) - a[0], abz = double(b[2]) - a[2];
    double acx = double(c[0]) - a[0], acz = double(c[2]) - a[2];
    return acx * abz - abx * acz;
}

double FlatLength(const float* a, const float* b) { return std::hypot(double(b[0]) - a[0], double(b[2]) - a[2]); }

// Detour's tile sides for portal edges: 0 is +x, 2 is +z, 4 is -x, 6 is -z.
enum Side { kPlusX = 0, kPlusZ = 2, kMinusX = 4, kMinusZ = 6 };

// True when edge a-b lies on the tile border of `side` and has length along it.
bool OnBorder(const dtMeshHeader& h, int side, const float* a, const float* b) {
    constexpr double kMinPortal = 1e-3;
    auto on = [](double v, double line) { return std::fabs(v - line) <= Slack(line); };
    switch (side) {
        case kPlusX:
            return on(a[0], h.bmax[0]) && on(b[0], h.bmax[0]) && std::fabs(double(a[2]) - b[2]) > kMinPortal;
        case kMinusX:
            return on(a[0], h.bmin[0]) && on(b[0], h.bmin[0]) && std::fabs(double(a[2]) - b[2]) > kMinPortal;
        case kPlusZ:
            return on(a[2], h.bmax[2]) && on(b[2], h.bmax[2]) && std::fabs(double(a[0]) - b[0]) > kMinPortal;
        case kMinusZ:
            return on(a[2], h.bmin[2]) && on(b[2], h.bmin[2]) && std::fabs(double(a[0]) - b[0]) > kMinPortal;
        default:
            return false;
    }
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
           CheckVertsInBounds(data, error) && CheckShapes(data, error) && CheckNeighbours(data, error) &&
           CheckPortals(data, error) && CheckDetail(data, error) && CheckTree(data, error) &&
           CheckOffMesh(data, error);
}


bool NavTileValidator::FitsCell(const unsigned char* data, const float origin[3], float tileWidth, float tileHeight,
                                std::string& error) {
    const dtMeshHeader& h = HeaderOf(data);
    double x0 = double(origin[0]) + double(h.x) * tileWidth;
    double z0 = double(origin[2]) + double(h.y) * tileHeight;
    bool ok = Within(h.bmin[0], x0, x0 + tileWidth) && Within(h.bmax[0], x0, x0 + tileWidth) &&
              Within(h.bmin[2], z0, z0 + tileHeight) && Within(h.bmax[2], z0, z0 + tileHeight);
    if (!ok)
        error = fmt::format("tile ({}, {}) lies outside its grid cell ({:.2f}..{:.2f}, {:.2f}..{:.2f})", h.x, h.y, x0,
                            x0 + tileWidth, z0, z0 + tileHeight);
    return ok;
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
    bool ok = h.walkableHeight >= 0 && h.walkableRadius >= 0 && h.walkableClimb >= 0 && h.bvQuantFactor >= 0 &&
              h.walkableHeight <= kMaxCoordinate && h.walkableRadius <= kMaxCoordinate &&
              h.walkableClimb <= kMaxCoordinate;
    for (int k = 0; k < 3 && ok; ++k) {
        float span = h.bmax[k] - h.bmin[k];
        // Query boxes are clamped into the bounds and then quantised: an inside-out
        // box or a scale past 16 bits makes an out-of-range float-to-integer cast.
        ok = span >= 0 && std::isfinite(span) && (h.bvNodeCount == 0 || h.bvQuantFactor * span <= kMaxQuantized) &&
             std::fabs(h.bmin[k]) <= kMaxCoordinate && std::fabs(h.bmax[k]) <= kMaxCoordinate;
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

// Every corner, of the polygons and of their height detail, inside the tile's
// bounds: distances between them then stay finite, which the crowd's sorted
// local boundary relies on (a NaN distance writes past its eight segments).
bool NavTileValidator::CheckVertsInBounds(const unsigned char* data, std::string& error) {
    const dtMeshHeader& h = HeaderOf(data);
    Layout l = LayoutOf(h);
    auto inside = [&h](const float* v) {
        return Within(v[0], h.bmin[0], h.bmax[0]) && Within(v[1], h.bmin[1], h.bmax[1]) &&
               Within(v[2], h.bmin[2], h.bmax[2]);
    };
    for (int i = 0; i < h.vertCount; ++i) {
        if (!inside(Vertex(data, l, static_cast<unsigned>(i)))) {
            error = fmt::format("vertex {} lies outside the tile's bounds", i);
            return false;
        }
    }
    const float* detail = ArrayAt<float>(data, l.detailVerts);
    for (int i = 0; i < h.detailVertCount; ++i) {
        if (!inside(detail + 3 * size_t(i))) {
            error = fmt::format("detail vertex {} lies outside the tile's bounds", i);
            return false;
        }
    }
    return true;
}

// Ground polygons convex, turning the way Recast builds them, with area: the
// segment-polygon test of raycasts and of the corridor assumes exactly that.
bool NavTileValidator::CheckShapes(const unsigned char* data, std::string& error) {
    const dtMeshHeader& h = HeaderOf(data);
    Layout l = LayoutOf(h);
    const dtPoly* polys = ArrayAt<dtPoly>(data, l.polys);
    for (int i = 0; i < h.offMeshBase; ++i) {
        const dtPoly& p = polys[i];
        const int n = p.vertCount;
        double area = 0;
        bool convex = true;
        for (int j = 0; j < n && convex; ++j) {
            const float* a = Vertex(data, l, p.verts[j]);
            const float* b = Vertex(data, l, p.verts[(j + 1) % n]);
            double length = FlatLength(a, b);
            double scale = std::max({std::fabs(a[0]), std::fabs(a[2]), std::fabs(b[0]), std::fabs(b[2])});
            double tolerance = length * (1e-4 + 1e-6 * scale);
            convex = length > 1e-4;
            for (int k = 0; k < n && convex; ++k)
                if (k != j && k != (j + 1) % n) convex = TriArea2D(a, b, Vertex(data, l, p.verts[k])) >= -tolerance;
            if (j >= 1 && j + 1 < n) area += TriArea2D(Vertex(data, l, p.verts[0]), a, b);
        }
        if (!convex || !(area > 1e-6)) {
            error = fmt::format("polygon {} is not convex or has no area", i);
            return false;
        }
    }
    return true;
}

// Inside a tile, a neighbour must name this polygon back across the same two
// corners; otherwise a raycast that follows the links can go round in a circle.
bool NavTileValidator::CheckNeighbours(const unsigned char* data, std::string& error) {
    const dtMeshHeader& h = HeaderOf(data);
    const dtPoly* polys = ArrayAt<dtPoly>(data, LayoutOf(h).polys);
    for (int i = 0; i < h.offMeshBase; ++i) {
        const dtPoly& p = polys[i];
        for (int j = 0; j < p.vertCount; ++j) {
            unsigned short nei = p.neis[j];
            if (nei == 0 || (nei & DT_EXT_LINK)) continue;
            int k = nei - 1;
            const dtPoly& q = polys[k];
            bool linksBack = false;
            if (k != i && k < h.offMeshBase) {
                for (int m = 0; m < q.vertCount && !linksBack; ++m)
                    linksBack = q.neis[m] == i + 1 && q.verts[m] == p.verts[(j + 1) % p.vertCount] &&
                                q.verts[(m + 1) % q.vertCount] == p.verts[j];
            }
            if (!linksBack) {
                error = fmt::format("polygon {} and its neighbour {} do not share the edge they name", i, k);
                return false;
            }
        }
    }
    return true;
}

// An edge that leads into the next tile lies on the border towards it: the
// links Detour builds across tiles, and raycasts through them, assume so.
bool NavTileValidator::CheckPortals(const unsigned char* data, std::string& error) {
    const dtMeshHeader& h = HeaderOf(data);
    Layout l = LayoutOf(h);
    const dtPoly* polys = ArrayAt<dtPoly>(data, l.polys);
    for (int i = 0; i < h.offMeshBase; ++i) {
        const dtPoly& p = polys[i];
        for (int j = 0; j < p.vertCount; ++j) {
            unsigned short nei = p.neis[j];
            if (!(nei & DT_EXT_LINK)) continue;
            const float* a = Vertex(data, l, p.verts[j]);
            const float* b = Vertex(data, l, p.verts[(j + 1) % p.vertCount]);
            if (!OnBorder(h, nei & 0xff, a, b)) {
                error = fmt::format("polygon {} has a portal edge off the tile border it leads across", i);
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
        bool boundary = false;
        for (unsigned t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = tris + 4 * (size_t{d.triBase} + t);
            if (tri[0] >= limit || tri[1] >= limit || tri[2] >= limit) {
                error = fmt::format("detail triangle of polygon {} uses a missing vertex", i);
                return false;
            }
            for (int e = 0; e < 3; ++e) boundary = boundary || (dtGetDetailTriEdgeFlags(tri[3], e) & DT_DETAIL_EDGE_BOUNDARY);
        }
        // Detour's nearest point off a polygon walks its boundary detail edges and
        // dereferences the nearest one: there must be one.
        if (!boundary) {
            error = fmt::format("polygon {} has no detail triangles on its border", i);
            return false;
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

// The game bakes no off-mesh connections, so a tile with some is not one of its
// own; Detour links them by searching around their end points, unchecked here.
bool NavTileValidator::CheckOffMesh(const unsigned char* data, std::string& error) {
    const dtMeshHeader& h = HeaderOf(data);
    if (h.offMeshConCount == 0) return true;
    error = fmt::format("tile has {} off-mesh connections; baked navmeshes have none", h.offMeshConCount);
    return false;
}

}  // namespace fh
