#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshSettings.h"

namespace fh {

class LoadProgress;
class NavMeshData;
class Object;
class Scene;

// The navmesh work of one scene load. The main thread fills in the geometry and
// settings; Run (a load task on a worker) reads the baked file or bakes; the
// main thread takes the result once `done` is set. Nothing in here touches the
// scene's objects after the geometry was copied. A worker's lines wait in the job
// until the main thread hands them to the log (SayHeldLines: when it takes the
// result, or drops the job), so they come in the frame's order and not whenever the
// worker got there; lines said after that, or by a Run on the thread that made the
// job (a scene loaded at once), go to the log at once, so none is lost.
class NavBakeJob {
public:
    NavGeometry geometry;
    NavMeshSettings settings;
    std::filesystem::path bakedFile;  // empty: bake every time
    const Scene* scene = nullptr;
    // The scene's source objects: all expired once the scene is gone, so a new
    // scene at the same address can never take this job's navmesh.
    std::vector<std::weak_ptr<const Object>> anchors;
    bool SceneAlive() const;

    // Stops early, with no result, once `progress` is cancelled (the load was
    // replaced or the engine quits): nothing half-baked is handed over or kept.
    void Run(LoadProgress* progress);
    bool done() const { return done_.load(std::memory_order_acquire); }

    // Main thread, after done(): the result (null when nothing walkable).
    std::unique_ptr<NavMeshData> TakeResult();
    double milliseconds() const { return milliseconds_; }
    // Tiles voxelised; a cancelled load stops between tiles.
    int tilesBaked() const { return tilesBaked_; }
    bool fromFile() const { return fromFile_; }
    // Main thread: logs the lines said so far; later ones are logged as they come.
    void SayHeldLines();

private:
    bool TryBakedFile();
    void Say(LogLevel level, std::string text);
    void Say(std::vector<NavBakeMessage> messages);
    void Bake(LoadProgress* progress);

    std::unique_ptr<NavMeshData> result_;
    std::atomic<bool> done_{false};
    double milliseconds_ = 0;
    int tilesBaked_ = 0;
    bool fromFile_ = false;
    std::mutex linesMutex_;
    std::vector<NavBakeMessage> heldLines_;
    bool linesHandedOver_ = false;
    const std::thread::id owner_ = std::this_thread::get_id();
};

}  // namespace fh
