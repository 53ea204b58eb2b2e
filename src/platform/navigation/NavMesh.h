#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Math.h"
#include "platform/core/ProcessWide.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/navigation/NavMeshSettings.h"

struct dtCrowdAgentParams;

namespace fh {

class NavBakeJob;
class NavCrowd;
class NavMeshAgent;
class NavMeshQuery;
class NavMeshData;
class Scene;

// The navmesh of the loaded level and the crowd of agents walking it.
//
// A scene gets its navmesh when it loads: SceneBuilt copies the geometry of its
// NavMeshSource objects on the main thread and adds a load task that bakes it
// (or reads the scene's baked file) on a worker, so an asynchronous load's
// progress includes the bake. The result is swapped in on the main thread once
// that scene is the active one, before any of its components can query it.
// Tests and tools bake at once with BakeNow.
//
// Per frame (BeginFrame) the crowd moves every agent; EngineService has no hook
// between the per-frame steps, and the start of the frame lets every component
// of the frame see where the agents are.
class NavMesh final : public EngineService {
public:
    static constexpr int AllAreas = -1;

    explicit NavMesh(NavMeshSettings settings = {});
    ~NavMesh() override;

    // Component-facing queries on the current engine's navmesh.
    static NavMesh* Current();
    static bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);
    static bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask);
    // Per-area cost of path searches (NavMeshQuery::SetAreaCost); it outlives
    // bakes and loads. Agents of the crowd keep filters of their own, every area at 1.
    static bool SetAreaCost(int area, float cost);
    static float GetAreaCost(int area);

    const NavMeshSettings& settings() const { return settings_; }
    // Used from the next bake on (a loaded file keeps the settings it was baked with).
    void set_settings(const NavMeshSettings& settings);

    // Bakes the scene's sources now and makes the result current; false (with a
    // log line) when nothing walkable came out, which leaves no navmesh.
    bool BakeNow(Scene& scene);
    // Replaces the navmesh with a baked file; a bad file is an error and the
    // current navmesh stays.
    bool Load(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file);
    void Clear();
    // Scenes of this name read their navmesh from `file` (relative paths are in
    // the data folder) and bake only when it is missing, damaged or baked from
    // other geometry; the bake then rewrites it.
    void SetBakedFile(std::string sceneName, std::filesystem::path file);

    bool hasNavMesh();
    const NavMeshData* data();
    NavMeshQuery& query();
    // The query as it is, without first taking a finished bake (agents use it
    // while the service is swapping meshes).
    NavMeshQuery& boundQuery() { return *query_; }

    void BeginFrame() override;
    void SceneBuilt(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;
    void Shutdown() override;

    // Agent side.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // A crowd slot, growing the crowd when it is full; -1 when there is no navmesh.
    int AddToCrowd(Vector3 position, const dtCrowdAgentParams& params);
    NavCrowd& crowd() { return *crowd_; }
    int agentCount() const { return static_cast<int>(agents_.size()); }
    // One frame of agent movement; BeginFrame calls it with the frame's scaled time.
    void UpdateAgents(float dt);

private:
    void Adopt(std::unique_ptr<NavMeshData> data, const Scene* owner);
    void AdoptFinishedBake();
    void DropPending();
    void GrowCrowd();
    std::filesystem::path BakedFileFor(const std::string& sceneName) const;
    // The service of the current engine, remembered: the engine's lookup compares
    // type names, and components query every frame.
    static ProcessWide<NavMesh*>& CachedService();

    NavMeshSettings settings_;
    std::unique_ptr<NavMeshData> data_;
    const Scene* owner_ = nullptr;  // the scene the navmesh belongs to
    // Held by pointer so that component code including this header sees no Detour.
    std::unique_ptr<NavMeshQuery> query_;
    std::unique_ptr<NavCrowd> crowd_;
    int crowdCapacity_ = 128;
    std::vector<NavMeshAgent*> agents_;
    std::shared_ptr<NavBakeJob> pending_;
    std::map<std::string, std::filesystem::path> bakedFiles_;
};

}  // namespace fh
