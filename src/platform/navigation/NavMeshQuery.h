#pragma once
#include <memory>
#include <vector>

#include <DetourNavMeshQuery.h>

#include "platform/core/Math.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/navigation/NavMeshSettings.h"

namespace fh {

class NavMeshData;

// Path and nearest-point queries on one navmesh. One Detour query object and its
// buffers are set up when a mesh is bound and reused by every call, so a query
// allocates nothing but the corners it returns. Main thread only.
class NavMeshQuery {
public:
    NavMeshQuery();
    ~NavMeshQuery();
    NavMeshQuery(const NavMeshQuery&) = delete;
    NavMeshQuery& operator=(const NavMeshQuery&) = delete;

    // Binds to a mesh (null unbinds: every query then fails).
    bool Bind(const NavMeshData* data, const NavMeshSettings& settings);
    bool bound() const { return data_ != nullptr; }
    const NavMeshData* data() const { return data_; }

    // Corners from `from` to `to` over the areas of `areaMask`; true for a
    // complete or partial path. An end point off the mesh fails the query.
    bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);
    // The point of the mesh nearest to `position` within `maxDistance`.
    bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask);
    // The polygon nearest to `position` inside a box of `halfExtents`.
    bool FindNearest(Vector3 position, Vector3 halfExtents, int areaMask, dtPolyRef& ref, Vector3& nearest);

    // What crossing one metre of an area costs a path search (1 for every area at
    // first): a route over several areas takes the cheapest, not the shortest.
    // At least 1, so Detour's distance estimate never overrates the way left;
    // outside areas 0..31, below 1 or not finite: an error line, nothing changes.
    bool SetAreaCost(int area, float cost);
    // The area's cost; 1 (and an error line) for an area outside 0..31.
    float GetAreaCost(int area) const;

    dtNavMeshQuery* detour() { return query_.get(); }
    // Nearest-polygon searches handed to Detour so far (those whose box missed
    // the mesh never reach it).
    long long meshSearches() const { return meshSearches_; }
    const dtQueryFilter& FilterFor(int areaMask);

private:
    struct FreeQuery {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };
    bool Ready();
    // Where an end point was last found: reused outright for the same point and
    // mask, checked cheaply for a point that moved a little.
    struct EndCache {
        float pos[3] = {0, 0, 0};
        float onMesh[3] = {0, 0, 0};
        dtPolyRef ref = 0;
        int mask = 0;
    };
    bool Locate(const float* pos, EndCache& cache, dtPolyRef& ref, float* onMesh);
    bool StillOver(dtPolyRef ref, const float* pos, float* onMesh) const;
    // Detour's nearest polygon within `center` +- `halfExtents`, searched only in
    // the part of the box that overlaps the mesh: a box far off it (huge but
    // finite coordinates) would overflow Detour's float-to-int tile lookup, and
    // a wide one would walk every empty grid cell it covers.
    bool Nearest(const float* center, const float* halfExtents, dtPolyRef& ref, float* nearest);

    std::unique_ptr<dtNavMeshQuery, FreeQuery> query_;
    const NavMeshData* data_ = nullptr;
    dtQueryFilter filter_;
    int filterMask_ = 0;
    bool filterSet_ = false;
    std::vector<dtPolyRef> polys_;
    std::vector<float> straight_;
    std::vector<unsigned char> straightFlags_;
    float extents_[3] = {2, 4, 2};
    float climb_ = 0.4f;
    // Path ends are looked up again only when a point leaves the polygon it was
    // found on last time: a route recomputed every frame mostly stays put, and
    // its target does not move at all.
    EndCache lastStart_;
    EndCache lastEnd_;
    bool warnedUnbound_ = false;
    long long meshSearches_ = 0;
};

}  // namespace fh
