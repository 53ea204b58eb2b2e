#pragma once
#include <chrono>

namespace fh {

class Scene;

// A platform service with a place in the frame loop (input, physics world, audio,
// ad SDK pump, preference store). Services are called in the order they were added.
class EngineService {
public:
    virtual ~EngineService() = default;
    // First thing of a frame: read input, deliver queued callbacks of worker threads.
    virtual void BeginFrame() {}
    // One physics step of `dt` scaled seconds, after the components' FixedUpdate.
    virtual void FixedStep(float dt) {}
    // After the frame's physics steps and the starts they caused, before Update:
    // pointer callbacks on colliders.
    virtual void BeforeUpdate() {}
    // After LateUpdate: drawing, audio playback.
    virtual void Draw() {}
    // A scene is about to be unloaded (its objects still exist).
    virtual void SceneUnloading(Scene& scene) {}
    // A scene's objects are built, before their Awake; load tasks may be added here.
    virtual void SceneBuilt(Scene& scene) {}
    // Persist what must survive: at scene switches and at orderly quit.
    virtual void SaveState() {}
    // True while the service waits on the real world (a fetch, an upload): the
    // headless loop then keeps simulated time from running ahead of real time.
    virtual bool RealWorldWorkPending() const { return false; }
    // Orderly quit, before Shutdown: work out in the real world may finish until
    // `deadline` on the real clock; what cannot is abandoned with a log line.
    virtual void Drain(std::chrono::steady_clock::time_point deadline) {}
    // The engine is shutting down (after SaveState and Drain).
    virtual void Shutdown() {}
};

}  // namespace fh
