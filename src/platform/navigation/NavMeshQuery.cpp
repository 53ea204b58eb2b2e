#include "platform/navigation/NavMeshQuery.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <DetourStatus.h>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshData.h"

namespace fh {

namespace {

// Beyond this a nearest-point search would cover any city; larger (or infinite)
// distances mean "anywhere".
constexpr float kLongestSearch = 10000.0f;

void ToFloats(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

Vector3 FromFloats(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace

NavMeshQuery::NavMeshQuery() = default;
NavMeshQuery::~NavMeshQuery() = default;

bool NavMeshQuery::Bind(const NavMeshData* data, const NavMeshSettings& settings) {
    data_ = nullptr;
    lastStart_ = lastEnd_ = EndCache{};
    filterSet_ = false;
    warnedUnbound_ = false;
    if (!data) return true;
    if (!query_) query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(data->mesh(), settings.maxSearchNodes))) {
        Debug::LogError("NavMesh: cannot set up path queries on the new navmesh");
        return false;
    }
    size_t maxPath = static_cast<size_t>(settings.maxPathPolygons);
    polys_.assign(maxPath, 0);
    straight_.assign((maxPath + 2) * 3, 0.0f);
    straightFlags_.assign(maxPath + 2, 0);
    ToFloats(settings.queryExtents, extents_);
    climb_ = settings.agentMaxClimb;
    data_ = data;
    return true;
}

bool NavMeshQuery::Ready() {
    if (data_) return true;
    if (!warnedUnbound_) {
        Debug::LogWarning("NavMesh: no navmesh is baked or loaded; path and position queries fail");
        warnedUnbound_ = true;
    }
    return false;
}

const dtQueryFilter& NavMeshQuery::FilterFor(int areaMask) {
    if (!filterSet_ || filterMask_ != areaMask) {
        filter_.setIncludeFlags(data_ ? data_->FlagsForMask(areaMask) : 0);
        filter_.setExcludeFlags(0);
        filterMask_ = areaMask;
        filterSet_ = true;
    }
    return filter_;
}

bool NavMeshQuery::StillOver(dtPolyRef ref, const float* pos, float* onMesh) const {
    if (!ref || !query_->isValidPolyRef(ref, &filter_)) return false;
    float h = 0;
    if (dtStatusFailed(query_->getPolyHeight(ref, pos, &h))) return false;
    // Within climb height the full search would also settle on this polygon.
    if (std::fabs(h - pos[1]) > climb_) return false;
    onMesh[0] = pos[0];
    onMesh[1] = h;
    onMesh[2] = pos[2];
    return true;
}

bool NavMeshQuery::Locate(const float* pos, EndCache& cache, dtPolyRef& ref, float* onMesh) {
    bool samePoint = cache.ref && cache.mask == filterMask_ && std::memcmp(cache.pos, pos, sizeof(cache.pos)) == 0;
    if (samePoint) {
        ref = cache.ref;
        std::memcpy(onMesh, cache.onMesh, sizeof(cache.onMesh));
        return true;
    }
    ref = StillOver(cache.ref, pos, onMesh) ? cache.ref : 0;
    if (!ref) query_->findNearestPoly(pos, extents_, &filter_, &ref, onMesh);
    cache.ref = ref;
    cache.mask = filterMask_;
    std::memcpy(cache.pos, pos, sizeof(cache.pos));
    std::memcpy(cache.onMesh, onMesh, sizeof(cache.onMesh));
    return ref != 0;
}

bool NavMeshQuery::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    if (!Ready()) return false;
    if (!from.IsFinite() || !to.IsFinite()) {
        Debug::LogError(fmt::format("NavMesh.CalculatePath: a non-finite point ({}, {}, {}) -> ({}, {}, {})", from.x,
                                    from.y, from.z, to.x, to.y, to.z));
        return false;
    }
    FilterFor(areaMask);
    if (filter_.getIncludeFlags() == 0) return false;
    float s[3], e[3], sp[3], ep[3];
    ToFloats(from, s);
    ToFloats(to, e);
    dtPolyRef startRef = 0, endRef = 0;
    if (!Locate(s, lastStart_, startRef, sp) || !Locate(e, lastEnd_, endRef, ep)) return false;

    int count = 0;
    const int maxPath = static_cast<int>(polys_.size());
    dtStatus status = query_->findPath(startRef, endRef, sp, ep, &filter_, polys_.data(), &count, maxPath);
    if (dtStatusFailed(status) || count <= 0) return false;
    bool partial = polys_[static_cast<size_t>(count - 1)] != endRef;
    // A partial corridor ends short of the goal: aim at its nearest point.
    if (partial) query_->closestPointOnPoly(polys_[static_cast<size_t>(count - 1)], e, ep, nullptr);

    int corners = 0;
    const int maxCorners = static_cast<int>(straightFlags_.size());
    status = query_->findStraightPath(sp, ep, polys_.data(), count, straight_.data(), straightFlags_.data(), nullptr,
                                      &corners, maxCorners);
    if (dtStatusFailed(status) || corners <= 0) return false;
    path.corners.resize(static_cast<size_t>(corners));
    for (int i = 0; i < corners; ++i) path.corners[static_cast<size_t>(i)] = FromFloats(&straight_[3 * static_cast<size_t>(i)]);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMeshQuery::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    if (!Ready()) return false;
    if (!position.IsFinite() || std::isnan(maxDistance) || maxDistance < 0) {
        Debug::LogError(fmt::format("NavMesh.SamplePosition: bad input ({}, {}, {}) within {}", position.x, position.y,
                                    position.z, maxDistance));
        return false;
    }
    FilterFor(areaMask);
    if (filter_.getIncludeFlags() == 0) return false;
    float reach = std::clamp(maxDistance, 1e-3f, kLongestSearch);
    float p[3], ext[3] = {reach, reach, reach}, nearest[3];
    ToFloats(position, p);
    dtPolyRef ref = 0;
    query_->findNearestPoly(p, ext, &filter_, &ref, nearest);
    if (!ref) return false;
    Vector3 onMesh = FromFloats(nearest);
    float distance = Vector3::Distance(position, onMesh);
    if (distance > maxDistance) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(data_->mesh()->getTileAndPolyByRef(ref, &tile, &poly))) return false;
    hit.hit = true;
    hit.position = onMesh;
    hit.distance = distance;
    hit.mask = static_cast<int>(1u << (poly->getArea() & 31u));
    return true;
}

bool NavMeshQuery::FindNearest(Vector3 position, Vector3 halfExtents, int areaMask, dtPolyRef& ref, Vector3& nearest) {
    ref = 0;
    if (!data_ || !position.IsFinite() || !halfExtents.IsFinite()) return false;
    FilterFor(areaMask);
    if (filter_.getIncludeFlags() == 0) return false;
    float p[3], ext[3], out[3];
    ToFloats(position, p);
    ToFloats(halfExtents, ext);
    query_->findNearestPoly(p, ext, &filter_, &ref, out);
    if (!ref) return false;
    nearest = FromFloats(out);
    return true;
}

}  // namespace fh
