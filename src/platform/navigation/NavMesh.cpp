/*
 * Keeps one navmesh together with the query and crowd bound to it and the list of registered
 * agents. New meshes come from an immediate bake, from a file, or from a job that a scene's load
 * task runs. All of them pass through Adopt, which takes the agents out, rebinds query and crowd,
 * and puts the agents back. A finished job waits in pending_ until AdoptFinishedBake finds its
 * scene active, so accessors and commands call that first. Each frame takes such a job and then
 * steps the crowd.
 */
#include "platform/navigation/NavMesh.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavBakeJob.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshFile.h"
#include "platform/navigation/NavMeshQuery.h"
#include "platform/navigation/NavMeshSource.h"

namespace fh {


NavMesh::NavMesh(NavMeshSettings settings)
    : settings_(settings.Checked()), query_(std::make_unique<NavMeshQuery>()), crowd_(std::make_unique<NavCrowd>()) {}

NavMesh::~NavMesh() {
    // Clears the cache only when it points here; otherwise Current() would go on returning a
    // destroyed service.
    if (CachedService().get() == this) CachedService() = nullptr;
    // Agents outliving the service must not call back into it.
    for (NavMeshAgent* agent : agents_) agent->ForgetService();
    crowd_->Reset();
}

// ---- component-facing queries -------------------------------------------------

ProcessWide<NavMesh*>& NavMesh::CachedService() {
    static ProcessWide<NavMesh*> service{nullptr};
    return service;
}

// The engine is checked before the cache, so without an engine the answer is null. A failed lookup
// is not remembered: it is tried again on the next call.
NavMesh* NavMesh::Current() {
    Engine* engine = Engine::TryGet();
    if (!engine) return nullptr;
    // A reference, so the assignment below fills the cache itself.
    NavMesh*& service = CachedService().get();
    if (!service) service = engine->GetService<NavMesh>();
    return service;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) {
    NavMesh* nav = Current();
    if (!nav) {
        // A path object that is reused must not keep the corners of an earlier search.
        path.ClearCorners();
        Debug::LogError("NavMesh.CalculatePath: this engine has no navigation service");
        return false;
    }
    return nav->query().CalculatePath(from, to, areaMask, path);
}

bool NavMesh::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask) {
    NavMesh* nav = Current();
    if (!nav) {
        hit = NavMeshHit{};
        Debug::LogError("NavMesh.SamplePosition: this engine has no navigation service");
        return false;
    }
    return nav->query().SamplePosition(position, hit, maxDistance, areaMask);
}

bool NavMesh::SetAreaCost(int area, float cost) {
    NavMesh* nav = Current();
    if (!nav) {
        Debug::LogError("NavMesh.SetAreaCost: this engine has no navigation service");
        return false;
    }
    // Costs live in the query object, which Adopt rebinds but never replaces, so no finished bake
    // has to be taken first.
    return nav->query_->SetAreaCost(area, cost);
}

float NavMesh::GetAreaCost(int area) {
    NavMesh* nav = Current();
    return nav ? nav->query_->GetAreaCost(area) : 1.0f;
}

// ---- the navmesh ---------------------------------------------------------------

void NavMesh::set_settings(const NavMeshSettings& settings) { settings_ = settings.Checked(); }

// Not const, because asking may swap in a finished bake.
bool NavMesh::hasNavMesh() {
    AdoptFinishedBake();
    return data_ != nullptr;
}

// The pointer is good only until the next Adopt, which frees the mesh. The reference from query()
// survives a swap.
const NavMeshData* NavMesh::data() {
    AdoptFinishedBake();
    return data_.get();
}

NavMeshQuery& NavMesh::query() {
    AdoptFinishedBake();
    return *query_;
}

bool NavMesh::BakeNow(Scene& scene) {
    // A finished bake waiting for the active scene would otherwise replace this later.
    AdoptFinishedBake();
    NavGeometry geometry;
    if (NavMeshSource::Gather(scene, geometry) == 0) {
        Debug::LogWarning(fmt::format("NavMesh: scene \"{}\" has no usable NavMeshSource; the navmesh is empty",
                                      scene.name()));
        // Adopting null removes the previous mesh, so an empty scene does not keep another level's
        // navmesh.
        Adopt(nullptr, &scene);
        return false;
    }
    NavMeshBuilder builder(geometry, settings_);
    auto data = builder.Build();
    NavMeshBuilder::Emit(builder.messages());
    // Must be read before the move below, which leaves `data` null.
    bool ok = data != nullptr;
    if (ok)
        Trace::Emit("nav", fmt::format("baked \"{}\": {} tiles, {} polygons", scene.name(), data->tileCount(),
                                       data->polygonCount()));
    Adopt(std::move(data), &scene);
    return ok;
}

bool NavMesh::Load(const std::filesystem::path& file) {
    std::string error;
    // The file is read before any state changes, so a failure leaves the current mesh, query and
    // agents as they were.
    auto data = NavMeshFile::Read(file, error);
    if (!data) {
        Debug::LogError(fmt::format("NavMesh: cannot load {}: {}", file.string(), error));
        return false;
    }
    AdoptFinishedBake();
    Engine* engine = Engine::TryGet();
    // The active scene becomes the owner, so unloading it removes this mesh. Without an engine
    // there is no owner, and no scene's unloading clears it.
    Adopt(std::move(data), engine ? engine->activeScene() : nullptr);
    return true;
}

bool NavMesh::Save(const std::filesystem::path& file) {
    AdoptFinishedBake();
    if (!data_) {
        Debug::LogError(fmt::format("NavMesh: nothing to save to {}; no navmesh is loaded", file.string()));
        return false;
    }
    std::string error;
    if (NavMeshFile::Write(*data_, file, error)) return true;
    Debug::LogError("NavMesh: " + error);
    return false;
}

void NavMesh::Clear() {
    // Taken first so that it is discarded too; left pending, it would bring a navmesh back at the
    // next query.
    AdoptFinishedBake();
    Adopt(nullptr, nullptr);
}

void NavMesh::SetBakedFile(std::string sceneName, std::filesystem::path file) {
    bakedFiles_[std::move(sceneName)] = std::move(file);
}

// Empty when the scene has no entry. With a data folder "data", the entry "nav/a.bin" becomes
// "data/nav/a.bin"; without an engine it stays relative.
std::filesystem::path NavMesh::BakedFileFor(const std::string& sceneName) const {
    auto it = bakedFiles_.find(sceneName);
    if (it == bakedFiles_.end()) return {};
    if (it->second.is_absolute()) return it->second;
    Engine* engine = Engine::TryGet();
    return engine ? engine->options().dataDir / it->second : it->second;
}

void NavMesh::Adopt(std::unique_ptr<NavMeshData> data, const Scene* owner) {
    // Agents leave the old crowd first: it points into the old mesh.
    for (NavMeshAgent* agent : agents_) agent->LeaveCrowd();
    crowd_->Reset();
    // The query lets go of the old mesh before the assignment below destroys it.
    query_->Bind(nullptr, settings_);
    data_ = std::move(data);
    owner_ = data_ ? owner : nullptr;
    if (!data_) return;
    if (!query_->Bind(data_.get(), settings_) || !crowd_->Init(*data_, crowdCapacity_)) return;
    // A join can grow the crowd midway, which takes agents out and puts them back. agents_ itself
    // does not change, so the loop stays valid, and JoinCrowd skips those already in.
    for (NavMeshAgent* agent : agents_) agent->JoinCrowd();
}

void NavMesh::AdoptFinishedBake() {
    if (!pending_ || !pending_->done()) return;
    Engine* engine = Engine::TryGet();
    // `scene` is a plain pointer, so it is compared with the active scene only after the job
    // confirms that the scene still exists.
    if (!pending_->SceneAlive()) {
        DropPending();  // its scene was dropped before it became active
        return;
    }
    // Not active yet: the result stays pending and the current mesh remains in use.
    if (!engine || engine->activeScene() != pending_->scene) return;
    // Emptying pending_ first makes a nested call return at once, while `job` keeps the result
    // alive until the end.
    std::shared_ptr<NavBakeJob> job = std::move(pending_);
    job->SayHeldLines();
    auto data = job->TakeResult();
    // The trace is what the run did, the same on every machine: the time it took is
    // measured by the benches.
    if (data)
        Trace::Emit("nav", fmt::format("{} navmesh of \"{}\": {} tiles, {} polygons",
                                       job->fromFile() ? "loaded" : "baked", job->scene->name(), data->tileCount(),
                                       data->polygonCount()));
    // A job without a result still gets here, and the null clears the previous mesh.
    Adopt(std::move(data), job->scene);
}

// ---- engine hooks ----------------------------------------------------------------

void NavMesh::BeginFrame() {
    AdoptFinishedBake();
    Engine* engine = Engine::TryGet();
    if (engine) UpdateAgents(engine->time().deltaTime);
}

void NavMesh::SceneBuilt(Scene& scene) {
    // The newest load wins, as in the engine: an earlier pending bake is dropped.
    DropPending();
    auto job = std::make_shared<NavBakeJob>();
    if (NavMeshSource::Gather(scene, job->geometry) == 0) return;
    // The job gets its own copy of the settings, so a later set_settings does not alter a bake
    // under way.
    job->settings = settings_;
    job->bakedFile = BakedFileFor(scene.name());
    job->scene = &scene;
    for (const auto& object : scene.objects())
        if (object->GetComponent<NavMeshSource>()) job->anchors.push_back(object->weak_from_this());
    pending_ = job;
    // The task shares ownership of the job, so DropPending can release it here while a worker is
    // still running it.
    scene.AddLoadTask([job](LoadProgress& progress) { job->Run(&progress); });
}

void NavMesh::SceneUnloading(Scene& scene) {
    if (pending_ && pending_->scene == &scene) DropPending();
    // Only the owner's unloading clears the mesh; when another scene unloads, it stays.
    if (owner_ == &scene) Adopt(nullptr, nullptr);
}

void NavMesh::DropPending() {
    if (!pending_) return;
    pending_->SayHeldLines();
    pending_.reset();
}

void NavMesh::Shutdown() {
    // Agents stay registered after this, without a crowd slot; the destructor is what makes them
    // forget the service.
    DropPending();
    Adopt(nullptr, nullptr);
}

// ---- agents ------------------------------------------------------------------------

void NavMesh::Register(NavMeshAgent& agent) {
    // Done before the agent is listed, so it joins the new mesh directly instead of being placed
    // on the old one first.
    AdoptFinishedBake();
    if (agent.registryIndex >= 0) return;
    agent.registryIndex = static_cast<int>(agents_.size());
    agents_.push_back(&agent);
    agent.JoinCrowd();
}

// Removes in constant time by moving the last agent into the gap. Taking B out of [A, B, C] leaves
// [A, C], and C's index changes from 2 to 1. An index that does not lead back to this agent is
// ignored.
void NavMesh::Unregister(NavMeshAgent& agent) {
    int i = agent.registryIndex;
    if (i < 0 || i >= static_cast<int>(agents_.size()) || agents_[static_cast<size_t>(i)] != &agent) return;
    agents_[static_cast<size_t>(i)] = agents_.back();
    agents_[static_cast<size_t>(i)]->registryIndex = i;
    agents_.pop_back();
    // Has to come last: when the agent is itself the last entry, the swap above has just written
    // its old index back.
    agent.registryIndex = -1;
}

int NavMesh::AddToCrowd(Vector3 position, const dtCrowdAgentParams& params) {
    if (!crowd_->ready()) return -1;
    if (!crowd_->full()) return crowd_->Add(position, params);
    // The bigger crowd numbers its filters anew: the slot in `params` was the old crowd's.
    const int areaMask = crowd_->MaskOfSlot(params.queryFilterType);
    GrowCrowd();
    if (!crowd_->ready()) return -1;
    dtCrowdAgentParams moved = params;
    moved.queryFilterType = static_cast<unsigned char>(crowd_->FilterSlot(areaMask));
    return crowd_->Add(position, moved);
}

void NavMesh::GrowCrowd() {
    // DetourCrowd has a fixed size: build a bigger one and put everyone back.
    std::vector<NavMeshAgent*> moved;
    // Only agents that held a slot are put back. The one AddToCrowd is serving has none yet, so it
    // is not added twice.
    for (NavMeshAgent* agent : agents_) {
        if (!agent->inCrowd()) continue;
        agent->LeaveCrowd();
        moved.push_back(agent);
    }
    // Goes from 128 to 256 and so on, and is kept for later meshes, since Adopt passes the same
    // capacity.
    crowdCapacity_ *= 2;
    if (!data_ || !crowd_->Init(*data_, crowdCapacity_)) return;
    for (NavMeshAgent* agent : moved) agent->JoinCrowd();
}

void NavMesh::UpdateAgents(float dt) {
    // Written as !(dt > 0) so that NaN is turned away along with zero and negative steps.
    if (!crowd_->ready() || agents_.empty() || !(dt > 0)) return;
    // Every agent reports outside moves before the step, so the crowd avoids neighbours where they
    // are now.
    for (NavMeshAgent* agent : agents_) agent->BeforeCrowdUpdate();
    crowd_->Update(dt);
    for (NavMeshAgent* agent : agents_) agent->AfterCrowdUpdate(dt);
}

}  // namespace fh
