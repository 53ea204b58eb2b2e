#include "platform/core/Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Safely.h"
#include "platform/core/ProcessWide.h"

namespace fh {

namespace {

Engine*& CurrentEngine() {
    static Engine* current = nullptr;
    return current;
}

// Accumulated frame times carry rounding; a step is due when the remainder is within this.
constexpr double kStepSlack = 1e-9;

}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
    EngineGeneration::Advance();
    CurrentEngine() = this;
    log_.SetClock([this] { return time_.unscaledTime; });
    persistent_ = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
    persistent_->set_loaded(true);
}

Engine::~Engine() {
    Shutdown();
    services_.clear();
    if (CurrentEngine() == this) CurrentEngine() = nullptr;
}

Engine& Engine::Get() {
    Engine* e = CurrentEngine();
    if (!e) {
        std::fputs("fatal: no engine instance\n", stderr);
        std::abort();
    }
    return *e;
}

Engine* Engine::TryGet() { return CurrentEngine(); }

// ---- objects --------------------------------------------------------------

bool Engine::StaysAsleep(const GameObject& go) { return go.destroyed() || go.destroyPending_; }

void Engine::CollectForWake(GameObject& go, bool parentAsleep, std::unordered_set<const GameObject*>& seen,
                            std::vector<WakeEntry>& out) {
    if (!seen.insert(&go).second) return;
    // One marked for destruction before it ever woke (a failed copy) stays asleep, and
    // its subtree with it.
    bool asleep = parentAsleep || StaysAsleep(go);
    if (!asleep) {
        auto self = std::static_pointer_cast<GameObject>(go.shared_from_this());
        for (auto& c : go.components()) out.push_back(WakeEntry{c, self});
    }
    for (Transform* child : go.transform()->children()) CollectForWake(*child->gameObject(), asleep, seen, out);
}

void Engine::WakeTogether(const std::vector<GameObject*>& tops) {
    std::unordered_set<const GameObject*> seen;
    std::vector<WakeEntry> entries;
    std::vector<std::shared_ptr<GameObject>> woken;
    for (GameObject* top : tops) {
        if (seen.count(top)) continue;  // inside a subtree already collected
        CollectForWake(*top, false, seen, entries);
        if (!StaysAsleep(*top)) woken.push_back(std::static_pointer_cast<GameObject>(top->shared_from_this()));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const WakeEntry& a, const WakeEntry& b) {
        return a.component->life().executionOrder < b.component->life().executionOrder;
    });
    for (auto& e : entries) {
        // An earlier hook may have destroyed it or moved the component away.
        if (e.object->destroyed() || e.component->destroyed() || e.component->gameObject() != e.object.get()) continue;
        e.object->SyncComponent(*e.component);
    }
    // Whatever the hooks above rearranged is brought in line in hierarchy order.
    for (auto& go : woken)
        if (!StaysAsleep(*go)) go->SyncSubtree();
}

void Engine::MarkForDestroy(Object* target) {
    if (target->destroyed_ || target->destroyPending_) return;
    if (dynamic_cast<Transform*>(target)) {
        Debug::LogError("Destroying a transform is not allowed; destroy its object instead");
        return;
    }
    target->destroyPending_ = true;
    destroyQueue_.push_back(target->shared_from_this());
}

void Engine::QueueStart(Component* c) {
    if (c->life().startQueued) return;
    c->life().startQueued = true;
    startQueue_.push_back(StartEntry{c, c->weak_from_this()});
}

void Engine::HoldBack(GameObject* go) { heldBack_.push_back(go->weak_from_this()); }

void Engine::WakeHeldBack() {
    if (activationSuspended()) return;
    // In creation order, so a copy's root brings its tree in hierarchy order first; the
    // execution order of the types comes before both. Waking may copy more templates,
    // which wake their own.
    std::vector<std::shared_ptr<Object>> alive;
    std::vector<GameObject*> tops;
    for (auto& weak : std::exchange(heldBack_, {}))
        if (auto obj = weak.lock(); obj && !obj->destroyed()) {
            tops.push_back(static_cast<GameObject*>(obj.get()));
            alive.push_back(std::move(obj));
        }
    WakeTogether(tops);
}

void Engine::TearDownComponent(Component& c) {
    if (c.destroyed()) return;
    if (c.isActiveAndEnabled()) {
        c.SetEnableCalled(false);
        updates_.Remove(&c, UpdateLists::kFixed);
        updates_.Remove(&c, UpdateLists::kUpdate);
        updates_.Remove(&c, UpdateLists::kLate);
        Safely(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.life().awoken && !c.life().destroyCalled) {
        c.life().destroyCalled = true;
        Safely(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        scheduler_.CancelInvokes(b);
        scheduler_.StopSequences(b);
    }
    c.destroyed_ = true;
}

void Engine::TearDown(GameObject& go) {
    if (go.destroyed()) return;
    // Last calls may add children or components: go on until none is left awake.
    for (bool more = true; more;) {
        more = false;
        auto kids = go.transform()->children();
        for (Transform* child : kids)
            if (!child->gameObject()->destroyed()) {
                TearDown(*child->gameObject());
                more = true;
            }
        // The transform goes last: other components' last calls may still read it.
        auto comps = go.components();
        for (auto& c : comps)
            if (c.get() != go.transform() && !c->destroyed()) {
                TearDownComponent(*c);
                more = true;
            }
    }
    go.destroyed_ = true;
    for (auto& c : go.components()) c->destroyed_ = true;
}

void Engine::Orphan(GameObject& go) {
    // Components kept alive by a strong handle must not point at a freed object;
    // they keep its name for the log lines they may still write.
    for (auto& c : go.components()) {
        c->name_ = go.name();
        c->gameObject_ = nullptr;
    }
}

void Engine::DestroyObjectNow(GameObject* go) {
    if (go->destroyed()) return;
    auto keep = std::static_pointer_cast<GameObject>(go->shared_from_this());
    TearDown(*go);
    go->transform()->DetachFromParent();
    // The subtree as the last calls left it: children they added go too.
    std::vector<std::shared_ptr<GameObject>> subtree{keep};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform()->children())
            subtree.push_back(std::static_pointer_cast<GameObject>(child->gameObject()->shared_from_this()));
    for (auto& g : subtree) {
        if (Scene* scene = g->scene()) scene->Release(g.get());
        Orphan(*g);
    }
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->destroyed()) return;
    auto keep = c->shared_from_this();
    GameObject* go = c->gameObject();
    TearDownComponent(*c);
    if (go) go->RemoveComponent(c);
    c->gameObject_ = nullptr;
}

void Engine::FlushDestroyed() {
    // OnDestroy may destroy more: loop until the queue stays empty.
    while (!destroyQueue_.empty()) {
        auto batch = std::exchange(destroyQueue_, {});
        for (auto& obj : batch) {
            if (auto* go = dynamic_cast<GameObject*>(obj.get()))
                DestroyObjectNow(go);
            else if (auto* c = dynamic_cast<Component*>(obj.get()))
                DestroyComponentNow(c);
        }
    }
}

// ---- the frame loop ---------------------------------------------------------

void Engine::RunStarts() {
    while (!startQueue_.empty()) {
        auto batch = std::exchange(startQueue_, {});
        for (auto& entry : batch) {
            if (entry.alive.expired()) continue;
            Component& c = *entry.component;
            c.life().startQueued = false;
            if (c.destroyed() || c.life().started || !c.isActiveAndEnabled()) continue;
            c.life().started = true;
            Safely(c, "Start", [&] { c.Start(); });
        }
    }
}

void Engine::RunFixedSteps() {
    const double step = time_.fixedDeltaTime;
    // A step of zero (or NaN) would never consume the accumulated time.
    if (!(step > 1e-6)) {
        fixedAccumulator_ = 0;
        return;
    }
    while (fixedAccumulator_ + kStepSlack >= step) {
        fixedAccumulator_ -= step;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        updates_.Run(UpdateLists::kFixed, [](Component* c) {
            if (c->life().started) Safely(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
        });
        for (auto& s : services_) s->FixedStep(static_cast<float>(step));
        time_.inFixedStep = false;
        RunStarts();
    }
}

bool Engine::RealWorldWorkPending() const {
    for (auto& s : services_)
        if (s->RealWorldWorkPending()) return true;
    if (!pendingLoad_) return false;
    return std::any_of(pendingLoad_->tasks.begin(), pendingLoad_->tasks.end(), [](auto& f) {
        return f.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    });
}

void Engine::PaceToRealTime() {
    if (!RealWorldWorkPending()) {
        pacing_ = false;
        return;
    }
    auto now = std::chrono::steady_clock::now();
    if (!pacing_) {
        pacing_ = true;
        paceRealStart_ = now;
        paceSimStart_ = time_.unscaledTime;
        return;
    }
    std::chrono::duration<double> simulated(time_.unscaledTime - paceSimStart_);
    auto due = paceRealStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(simulated);
    if (due > now) std::this_thread::sleep_until(due);
}

void Engine::Step() {
    // Work out in the real world (a fetch, a load's worker) must not look slow to the
    // game because simulated time raced ahead of it.
    PaceToRealTime();
    Step(options_.frameTime);
}

void Engine::AdvanceClocks(double realDt) {
    // NaN, infinite or negative frame times would corrupt every clock.
    if (!std::isfinite(realDt) || realDt < 0) realDt = 0;
    // Game code may have written the scale straight into the clocks.
    time_.timeScale = SanitisedTimeScale(time_.timeScale);
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(realDt);
    time_.unscaledTime += realDt;
    // The cap is on simulated time: at a high time scale a slow frame must not
    // simulate seconds at once.
    double cap = time_.maximumDeltaTime > 0 && std::isfinite(time_.maximumDeltaTime) ? time_.maximumDeltaTime
                                                                                     : TimeState{}.maximumDeltaTime;
    double scaled = std::min<double>(realDt * time_.timeScale, cap);
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;
    fixedAccumulator_ += scaled;
}

void Engine::Step(double realDt) {
    // The frame, in the order every component relies on:
    //   clocks     frame count, unscaled and scaled time (capped), the physics backlog
    //   input      services begin the frame; input takes this frame's snapshot
    //   starts     Start of what was enabled since the last frame
    //   physics    0..n fixed steps: FixedUpdate, the world's step with its trigger and
    //              collision callbacks, then Start of what those enabled
    //   pointer    Start of what physics enabled; services' BeforeUpdate: press and
    //              drag callbacks on the collider under the pointer
    //   update     Update (what a pointer callback enabled starts next frame)
    //   scheduled  due invokes, due delayed destroys, resumed sequences
    //   late       LateUpdate
    //   draw       services draw
    //   end        end-of-frame waits resume
    //   destroy    what was destroyed during the frame goes
    //   switch     a pending scene load builds, waits or activates
    inFrame_ = true;
    AdvanceClocks(realDt);
    for (auto& s : services_) s->BeginFrame();
    RunStarts();
    RunFixedSteps();
    RunStarts();
    for (auto& s : services_) s->BeforeUpdate();
    updates_.Run(UpdateLists::kUpdate, [](Component* c) {
        if (c->life().started) Safely(*c, "Update", [&] { c->Update(); });
    });
    scheduler_.RunDueInvokes(time_);
    scheduler_.RunDueDestroys(time_);
    scheduler_.ResumeSequences(time_);
    updates_.Run(UpdateLists::kLate, [](Component* c) {
        if (c->life().started) Safely(*c, "LateUpdate", [&] { c->LateUpdate(); });
    });
    for (auto& s : services_) s->Draw();
    scheduler_.ResumeEndOfFrame();
    FlushDestroyed();
    ProcessSceneLoad();
    inFrame_ = false;
    retiredScenes_.clear();
}

void Engine::RunFor(double seconds) {
    double wanted = seconds / options_.frameTime + 0.5;
    if (!(wanted >= 1)) return;  // NaN too
    // Beyond this a frame count is meaningless and would not convert.
    constexpr double kMaxFrames = 9.0e18;
    auto frames = static_cast<long long>(std::min(wanted, kMaxFrames));
    for (long long i = 0; i < frames && !quitRequested_; ++i) Step();
}

void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (auto& s : services_) s->SaveState();
    // One shared deadline: the grace is for the whole quit, not per service.
    double grace = std::isfinite(options_.quitGraceSeconds) ? std::clamp(options_.quitGraceSeconds, 0.0, 60.0) : 0.0;
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(grace));
    // A pending load's tasks stop first: they need no grace, and they would hold a core
    // while the services drain.
    if (pendingLoad_)
        for (auto& p : pendingLoad_->progress) p->Cancel();
    for (auto& s : services_) s->Drain(deadline);
    DropPendingLoad();
    draining_.clear();  // waits for them: nothing may run past the engine
    retiredScenes_.clear();
    UnloadActiveScene();
    TearDownScene(*persistent_);
    for (auto& s : services_) s->Shutdown();
    scheduler_.Clear();
    startQueue_.clear();
    destroyQueue_.clear();
    heldBack_.clear();
}

}  // namespace fh
