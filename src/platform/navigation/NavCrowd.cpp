/*
 * Wraps a Detour crowd with checked agent slots, a table of query filters keyed by area mask, and
 * a path length query. Init must succeed before agents can be added; until then, and after Reset,
 * calls do nothing or return a fallback value. Callers get a filter slot from FilterSlot, put it
 * in the agent's parameters, add the agent and move it through Update. The crowd refers to the
 * navmesh without owning it, so the mesh must outlive the crowd or the next Reset.
 */
#include "platform/navigation/NavCrowd.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshData.h"

namespace fh {

namespace {

// Matches the corridor length DetourCrowd keeps per agent.
constexpr int kMaxCorners = 256;

bool ValidIndex(int index, int capacity) { return index >= 0 && index < capacity; }

}  // namespace

NavCrowd::NavCrowd() = default;
NavCrowd::~NavCrowd() = default;

// Resets first, so a failed call leaves no crowd and a capacity of 0, which makes full() true and
// Add return -1.
bool NavCrowd::Init(const NavMeshData& data, int capacity) {
    Reset();
    crowd_.reset(dtAllocCrowd());
    // dtCrowd keeps a non-const pointer but only reads the mesh.
    auto* nav = const_cast<dtNavMesh*>(data.mesh());
    if (!crowd_ || !crowd_->init(capacity, kMaxAgentRadius, nav)) {
        Debug::LogError(fmt::format("NavMesh: cannot set up a crowd of {} agents", capacity));
        crowd_.reset();
        return false;
    }
    data_ = &data;
    capacity_ = capacity;
    // Slot 0 is reserved for mask -1, all areas. FilterSlot falls back to it, so it must be filled
    // before any other slot.
    filterMasks_[0] = -1;
    filtersUsed_ = 1;
    dtQueryFilter* all = crowd_->getEditableFilter(0);
    all->setIncludeFlags(data.FlagsForMask(-1));
    all->setExcludeFlags(0);
    // Each corner takes three floats, so 256 corners need 768. The buffers are allocated once here
    // and reused by every RemainingDistance call.
    corners_.assign(kMaxCorners * 3, 0.0f);
    cornerFlags_.assign(kMaxCorners, 0);
    cornerPolys_.assign(kMaxCorners, 0);
    return true;
}

void NavCrowd::Reset() {
    crowd_.reset();
    data_ = nullptr;
    capacity_ = 0;
    active_ = 0;
    filtersUsed_ = 0;
    warnedFilters_ = false;
}

int NavCrowd::Add(Vector3 position, const dtCrowdAgentParams& params) {
    if (!crowd_ || full()) return -1;
    const float pos[3] = {position.x, position.y, position.z};
    int index = crowd_->addAgent(pos, &params);
    if (index >= 0) ++active_;
    return index;
}

void NavCrowd::Remove(int index) {
    // Checking for a live agent keeps active_ correct: removing the same index twice lowers the
    // count only once.
    if (!Agent(index)) return;
    crowd_->removeAgent(index);
    --active_;
}

void NavCrowd::SetParams(int index, const dtCrowdAgentParams& params) {
    if (Agent(index)) crowd_->updateAgentParameters(index, &params);
}

bool NavCrowd::RequestMove(int index, dtPolyRef ref, Vector3 target) {
    if (!Agent(index)) return false;
    const float pos[3] = {target.x, target.y, target.z};
    return crowd_->requestMoveTarget(index, ref, pos);
}

void NavCrowd::ResetMove(int index) {
    if (Agent(index)) crowd_->resetMoveTarget(index);
}

void NavCrowd::Update(float dt) {
    if (crowd_ && active_ > 0) crowd_->update(dt, nullptr);
}

const dtCrowdAgent* NavCrowd::Agent(int index) const {
    if (!crowd_ || !ValidIndex(index, capacity_)) return nullptr;
    const dtCrowdAgent* agent = crowd_->getAgent(index);
    return agent && agent->active ? agent : nullptr;
}

// Equal masks share a slot. After Init, mask 5 gets slot 1 and asking for 5 again finds slot 1,
// while -1 matches slot 0. Slots are not freed when agents leave, only by Reset.
int NavCrowd::FilterSlot(int areaMask) {
    if (!crowd_) return 0;
    for (int i = 0; i < filtersUsed_; ++i)
        if (filterMasks_[i] == areaMask) return i;
    if (filtersUsed_ >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        if (!warnedFilters_)
            Debug::LogWarning("NavMeshAgent: more than 16 different area masks; extra agents walk all areas");
        warnedFilters_ = true;
        return 0;
    }
    int slot = filtersUsed_++;
    filterMasks_[slot] = areaMask;
    dtQueryFilter* filter = crowd_->getEditableFilter(slot);
    filter->setIncludeFlags(data_->FlagsForMask(areaMask));
    filter->setExcludeFlags(0);
    return slot;
}

int NavCrowd::MaskOfSlot(int slot) const { return slot >= 0 && slot < filtersUsed_ ? filterMasks_[slot] : -1; }

const dtQueryFilter* NavCrowd::Filter(int slot) const { return crowd_ ? crowd_->getFilter(slot) : nullptr; }

// Adds up the straight segments from the agent through the corners of its corridor. From (0,0,0)
// with corners (3,0,0) and (3,0,4) the result is 3 + 4 = 7. Without an agent it is infinity, so
// that case can't pass for an arrival; with no corners found it is 0.
float NavCrowd::RemainingDistance(int index, dtNavMeshQuery& query) {
    const dtCrowdAgent* agent = Agent(index);
    if (!agent) return Mathf::Infinity;
    // findCorners only reads the corridor, but Detour declares it non-const.
    auto& corridor = const_cast<dtPathCorridor&>(agent->corridor);
    const dtQueryFilter* filter = Filter(agent->params.queryFilterType);
    int n = corridor.findCorners(corners_.data(), cornerFlags_.data(), cornerPolys_.data(), kMaxCorners, &query, filter);
    Vector3 at{agent->npos[0], agent->npos[1], agent->npos[2]};
    float total = 0;
    for (int i = 0; i < n; ++i) {
        Vector3 c{corners_[3 * i], corners_[3 * i + 1], corners_[3 * i + 2]};
        total += Vector3::Distance(at, c);
        at = c;
    }
    return total;
}

}  // namespace fh
