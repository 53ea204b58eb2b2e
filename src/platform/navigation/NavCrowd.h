#pragma once
#include <memory>
#include <vector>

#include <DetourCrowd.h>

#include "platform/core/Math.h"

namespace fh {

class NavMeshData;

// The DetourCrowd simulation of the agents on one navmesh: slots, per-agent
// query filters (one per distinct area mask, Detour has 16), and the corner
// walk behind an agent's remaining distance.
class NavCrowd {
public:
    // Agents wider than this are clamped: the crowd sizes its neighbour grid by it.
    static constexpr float kMaxAgentRadius = 2.0f;

    NavCrowd();
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    bool Init(const NavMeshData& data, int capacity);
    void Reset();
    bool ready() const { return crowd_ != nullptr; }
    int capacity() const { return capacity_; }
    int activeCount() const { return active_; }
    bool full() const { return active_ >= capacity_; }

    // A crowd slot for an agent at `position` (already on the mesh); -1 when full.
    int Add(Vector3 position, const dtCrowdAgentParams& params);
    void Remove(int index);
    void SetParams(int index, const dtCrowdAgentParams& params);
    bool RequestMove(int index, dtPolyRef ref, Vector3 target);
    void ResetMove(int index);
    void Update(float dt);

    // Null for an index that holds no agent.
    const dtCrowdAgent* Agent(int index) const;
    // Filter slot for an area mask; all areas (slot 0) once the 16 slots are taken.
    int FilterSlot(int areaMask);
    // The area mask a filter slot stands for (all areas for an unused slot).
    int MaskOfSlot(int slot) const;
    const dtQueryFilter* Filter(int slot) const;
    // Distance along the agent's corridor to its target.
    float RemainingDistance(int index, dtNavMeshQuery& query);

    dtCrowd* detour() { return crowd_.get(); }

private:
    struct FreeCrowd {
        void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
    };
    std::unique_ptr<dtCrowd, FreeCrowd> crowd_;
    const NavMeshData* data_ = nullptr;
    int capacity_ = 0;
    int active_ = 0;
    int filterMasks_[DT_CROWD_MAX_QUERY_FILTER_TYPE] = {};
    int filtersUsed_ = 0;
    bool warnedFilters_ = false;
    std::vector<float> corners_;
    std::vector<unsigned char> cornerFlags_;
    std::vector<dtPolyRef> cornerPolys_;
};

}  // namespace fh
