/*
 * Answers path and nearest-point questions on one bound navmesh through a single reused Detour
 * query. A path request snaps both ends onto the mesh, asks Detour for a corridor of polygons
 * between them, then pulls that corridor tight into corners. The shared filter is set from the
 * caller's area mask before a search, and the snapping helpers use it as it stands, so the mask
 * has to be applied first. Binding a mesh must precede any search: it sizes the buffers, and the
 * helpers use the mesh pointer without testing it.
 */
#include "platform/navigation/NavMeshQuery.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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

// Detour's own nearest-polygon rule (dtFindNearestPolyQuery) measured from the
// caller's point, for polygons found in a smaller box than the one around it.
class NearestQuery final : public dtPolyQuery {
public:
    NearestQuery(const dtNavMeshQuery& query, const float* center) : query_(query), center_(center) {}

    // Detour hands over the polygons near the search box in batches; the best one is kept across
    // batches. A polygon whose closest point cannot be computed is passed over without ending the
    // search.
    void process(const dtMeshTile* tile, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            bool over = false;
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, &over))) continue;
            float diff[3] = {center_[0] - closest[0], center_[1] - closest[1], center_[2] - closest[2]};
            float d = 0;
            if (over) {
                // Standing over a polygon within climb height beats a nearer edge.
                d = std::fabs(diff[1]) - tile->header->walkableClimb;
                // With a climb of 0.4, a point 0.3 above the surface scores 0 and one 0.9 above
                // scores 0.5 * 0.5 = 0.25. Squaring keeps this comparable with the squared
                // distance of the other branch.
                d = d > 0 ? d * d : 0;
            } else {
                d = diff[0] * diff[0] + diff[1] * diff[1] + diff[2] * diff[2];
            }
            if (d >= best_) continue;
            best_ = d;
            ref_ = refs[i];
            std::copy(closest, closest + 3, nearest_);
        }
    }

    dtPolyRef ref() const { return ref_; }
    const float* nearest() const { return nearest_; }

private:
    const dtNavMeshQuery& query_;
    const float* center_;
    float best_ = std::numeric_limits<float>::max();
    dtPolyRef ref_ = 0;
    float nearest_[3] = {0, 0, 0};
};

}  // namespace

NavMeshQuery::NavMeshQuery() = default;
NavMeshQuery::~NavMeshQuery() = default;

// Unbinds first, so a failure further down leaves the object unbound, not half set up. The cached
// ends are dropped because their polygon references belong to the old mesh, and the mask is marked
// unset because its flags come from the mesh data. Only the pointer to the mesh is kept, so the
// mesh must outlive the binding. maxPathPolygons must be positive, as it is cast to an unsigned
// size.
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
    // Three floats for each corner: a limit of 4096 polygons gives 4098 corners and 12294 floats.
    straight_.assign((maxPath + 2) * 3, 0.0f);
    straightFlags_.assign(maxPath + 2, 0);
    ToFloats(settings.queryExtents, extents_);
    climb_ = settings.agentMaxClimb;
    data_ = data;
    return true;
}

// Warns once per unbound spell, so queries made every frame do not flood the log; Bind rearms the
// warning.
bool NavMeshQuery::Ready() {
    if (data_) return true;
    if (!warnedUnbound_) {
        Debug::LogWarning("NavMesh: no navmesh is baked or loaded; path and position queries fail");
        warnedUnbound_ = true;
    }
    return false;
}

// Turns the area mask into Detour polygon flags, redone only when the mask changes or Bind has
// reset it. Include flags of 0 match no polygon, which is why the queries give up on 0 before
// searching. The result refers to the shared filter, so a later call with another mask changes it
// under the holder.
const dtQueryFilter& NavMeshQuery::FilterFor(int areaMask) {
    if (!filterSet_ || filterMask_ != areaMask) {
        filter_.setIncludeFlags(data_ ? data_->FlagsForMask(areaMask) : 0);
        filter_.setExcludeFlags(0);
        filterMask_ = areaMask;
        filterSet_ = true;
    }
    return filter_;
}

namespace {
// Guards the filter's cost table, which Detour indexes without a bounds check.
bool ValidArea(int area, const char* what) {
    if (area >= 0 && area < NavMeshData::kAreaCount) return true;
    Debug::LogError(fmt::format("NavMesh.{}: there is no area {}; areas are 0..{}", what, area,
                                NavMeshData::kAreaCount - 1));
    return false;
}
}  // namespace

bool NavMeshQuery::SetAreaCost(int area, float cost) {
    if (!ValidArea(area, "SetAreaCost")) return false;
    // NaN compares false with everything, so the test against 1 alone would let it through.
    if (!std::isfinite(cost) || cost < 1.0f) {
        Debug::LogError(fmt::format("NavMesh.SetAreaCost: cost {} of area {} is not a number of at least 1; kept {}",
                                    cost, area, filter_.getAreaCost(area)));
        return false;
    }
    // The filter is kept across meshes and masks: the cost holds for every later search.
    filter_.setAreaCost(area, cost);
    return true;
}

float NavMeshQuery::GetAreaCost(int area) const {
    if (!ValidArea(area, "GetAreaCost")) return 1.0f;
    return filter_.getAreaCost(area);
}

// Cheap retry of the polygon an end was last found on. The reference must still exist and pass the
// current filter, so a polygon shut out by a new mask is refused; the height lookup fails once the
// point has left the outline seen from above. On success x and z stay and only the height is taken
// from the mesh.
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

bool NavMeshQuery::Nearest(const float* center, const float* halfExtents, dtPolyRef& ref, float* nearest) {
    ref = 0;
    const float* mbmin = data_->bmin();
    const float* mbmax = data_->bmax();
    float clipCenter[3], clipHalf[3];
    for (int k = 0; k < 3; ++k) {
        // In double: a point near the float limit plus its extent must not become infinite.
        double lo = std::max(double(center[k]) - halfExtents[k], double(mbmin[k]));
        double hi = std::min(double(center[k]) + halfExtents[k], double(mbmax[k]));
        // Written as a negation so that NaN is refused along with a box that misses the mesh on
        // this axis.
        if (!(lo <= hi)) return false;
        // On an axis where the mesh spans 0 to 100, a box from -3 to 1 is cut to 0..1: centre 0.5,
        // half size 0.5.
        clipCenter[k] = static_cast<float>((lo + hi) * 0.5);
        // A hair wider, so rounding the centre never drops the box's edge.
        clipHalf[k] = static_cast<float>((hi - lo) * 0.5) * 1.0001f + 1e-6f;
    }
    ++meshSearches_;
    NearestQuery search(*query_, center);
    // Detour reports success for a box without matching polygons too; the reference still being 0
    // reveals it.
    if (dtStatusFailed(query_->queryPolygons(clipCenter, clipHalf, &filter_, &search)) || !search.ref()) return false;
    ref = search.ref();
    std::copy(search.nearest(), search.nearest() + 3, nearest);
    return true;
}

// Tries three ways of rising cost: the stored answer, the polygon found last time, a full search.
// FilterFor must already have run for this query, since filterMask_ is part of the comparison. A
// miss is stored with reference 0, which neither shortcut accepts, so a point off the mesh is
// searched for again on each call.
bool NavMeshQuery::Locate(const float* pos, EndCache& cache, dtPolyRef& ref, float* onMesh) {
    // Compares bits, so 0.0 and -0.0 count as different points and merely take the slower way.
    bool samePoint = cache.ref && cache.mask == filterMask_ && std::memcmp(cache.pos, pos, sizeof(cache.pos)) == 0;
    if (samePoint) {
        ref = cache.ref;
        std::memcpy(onMesh, cache.onMesh, sizeof(cache.onMesh));
        return true;
    }
    ref = StillOver(cache.ref, pos, onMesh) ? cache.ref : 0;
    if (!ref) Nearest(pos, extents_, ref, onMesh);
    cache.ref = ref;
    cache.mask = filterMask_;
    std::memcpy(cache.pos, pos, sizeof(cache.pos));
    std::memcpy(cache.onMesh, onMesh, sizeof(cache.onMesh));
    return ref != 0;
}

// The path is cleared first and filled only after the last check, so a false return leaves it
// empty and PathInvalid. Start and end have separate caches, because sharing one would make them
// evict each other.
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
    // Detour also reports success when the goal is out of reach, the node pool runs dry or the
    // buffer is full, so only the last polygon tells whether the path arrives.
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
    // Infinity becomes 10000, and 0 becomes a millimetre so the box is not empty. The caller's own
    // limit is still applied to the result below.
    float reach = std::clamp(maxDistance, 1e-3f, kLongestSearch);
    float p[3], ext[3] = {reach, reach, reach}, nearest[3];
    ToFloats(position, p);
    dtPolyRef ref = 0;
    if (!Nearest(p, ext, ref, nearest)) return false;
    Vector3 onMesh = FromFloats(nearest);
    float distance = Vector3::Distance(position, onMesh);
    // The box reaches further than the radius: with a half size of 5 its corners lie about 8.66
    // away.
    if (distance > maxDistance) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(data_->mesh()->getTileAndPolyByRef(ref, &tile, &poly))) return false;
    hit.hit = true;
    hit.position = onMesh;
    hit.distance = distance;
    // Area 3 gives 8. The unsigned 1 keeps the shift by 31 well defined, and masking with 31 keeps
    // the shift below the width of the type.
    hit.mask = static_cast<int>(1u << (poly->getArea() & 31u));
    return true;
}

// Unlike SamplePosition it fails without a log line and limits the result by the box alone, with
// no check of the distance. On failure ref is 0 and nearest keeps its old value.
bool NavMeshQuery::FindNearest(Vector3 position, Vector3 halfExtents, int areaMask, dtPolyRef& ref, Vector3& nearest) {
    ref = 0;
    if (!data_ || !position.IsFinite() || !halfExtents.IsFinite()) return false;
    FilterFor(areaMask);
    if (filter_.getIncludeFlags() == 0) return false;
    float p[3], ext[3], out[3];
    ToFloats(position, p);
    ToFloats(halfExtents, ext);
    if (!Nearest(p, ext, ref, out)) return false;
    nearest = FromFloats(out);
    return true;
}

}  // namespace fh
