/*
 * Checks how simulated time relates to the real clock: held back while a service or a load task
 * has real-world work pending, and running flat out otherwise. A service with a set real duration
 * records both clocks on its frames and logs the calls it gets at quit. Async loads with sleeping
 * or cancellable worker tasks cover the other source of pending work. These tests measure real
 * time, so their bounds leave slack and their polling loops have a limit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "HeadlessFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EngineService.h"
#include "platform/core/GameObject.h"

using namespace fh;
using Clock = std::chrono::steady_clock;

namespace {

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A service out in the real world for a set real time from its creation. While it
// is, each frame notes how far both clocks have come since then.
class RealWorldWait : public EngineService {
public:
    // Both values are seconds counted from the creation of the service, so they can be compared
    // directly.
    struct Sample {
        double real;
        double simulated;
    };

    RealWorldWait(std::chrono::milliseconds length, const TimeState& time)
        : time_(time), start_(Clock::now()), until_(start_ + length), simStart_(time.unscaledTime) {}

    // A length of zero makes until_ equal to start_, so such a wait is never pending.
    bool RealWorldWorkPending() const override { return Clock::now() < until_; }
    void BeginFrame() override {
        // The frame's clocks are already advanced here: a sample shows the frame as run.
        if (RealWorldWorkPending()) samples.push_back({SecondsSince(start_), time_.unscaledTime - simStart_});
    }
    void SaveState() override { calls.push_back("SaveState"); }
    // Returns without waiting and notes the moment of the call, so a test can work out how much of
    // the grace was left on arrival.
    void Drain(Clock::time_point deadline) override {
        calls.push_back("Drain");
        drainDeadline = deadline;
        drainCalledAt = Clock::now();
    }
    void Shutdown() override { calls.push_back("Shutdown"); }

    std::vector<Sample> samples;
    std::vector<std::string> calls;
    Clock::time_point drainDeadline{};
    Clock::time_point drainCalledAt{};

private:
    // Held by reference to read the current time each frame, so the TimeState must outlive the
    // service.
    const TimeState& time_;
    // Must stay declared before until_, which the constructor computes from it: members are
    // initialized in declaration order.
    Clock::time_point start_;
    Clock::time_point until_;
    double simStart_;
};

// Runs an action once from inside a frame, as game code would.
struct FrameAction : Behaviour {
    std::function<void()> act;
    void Update() override {
        // The exchange empties act before the call, so the action runs once and a new one may be
        // assigned later.
        if (act) std::exchange(act, {})();
    }
};

class RealTimeTest : public test::HeadlessFixture {
protected:
    // The engine takes ownership. The quit test reads the returned references after Shutdown, so
    // it relies on services outliving that call.
    RealWorldWait& AddWait(std::chrono::milliseconds length) {
        return engine().AddService(std::make_unique<RealWorldWait>(length, engine().time()));
    }
    double frame() { return engine().options().frameTime; }
};

TEST_F(RealTimeTest, SimulatedTimeNeverRunsAheadOfPendingRealWorldWorkThenRunsFlatOut) {
    RealWorldWait& wait = AddWait(std::chrono::milliseconds(150));
    const double simStart = engine().time().unscaledTime;
    const auto start = Clock::now();
    // Covers both phases in one run: about 150 ms paced by the pending wait, then the rest of the
    // 600 simulated seconds with nothing to hold it back.
    engine().RunFor(600);
    const double wall = SecondsSince(start);

    // Without samples the loop below would pass having checked nothing.
    ASSERT_GE(wait.samples.size(), 3u) << "frames ran while the work was pending";
    // One frame of lead is allowed because a sample is taken after the clocks advance but before
    // the frame has been lived through. The 1e-6 absorbs rounding.
    for (const auto& s : wait.samples)
        ASSERT_LE(s.simulated, s.real + frame() + 1e-6) << "simulated time ran ahead of the real world";
    EXPECT_FALSE(engine().RealWorldWorkPending());
    EXPECT_NEAR(engine().time().unscaledTime - simStart, 600, frame());
    EXPECT_LT(wall, 60.0) << "600 simulated seconds with nothing pending must not follow the real clock";
}

TEST_F(RealTimeTest, AnAsyncLoadWhoseWorkerTakes50MsLastsAboutAsLongInSimulatedTime) {
    engine().RegisterScene(4, "Level", [](Scene& s) {
        s.CreateGameObject("World");
        // The sleep takes real time on a worker, which the simulated clock knows nothing about
        // unless the engine paces its frames.
        s.AddLoadTask([](LoadProgress&) { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
    });
    engine().CreateEmptyScene("Menu");
    auto* trigger = Create("Trigger")->AddComponent<FrameAction>();
    std::shared_ptr<AsyncOperation> op;
    trigger->act = [&op] { op = SceneManager::LoadSceneAsync(4); };
    Step();  // requests the load
    ASSERT_TRUE(op);
    const double requested = engine().time().unscaledTime;
    Step();  // builds the scene and starts its task
    EXPECT_TRUE(engine().RealWorldWorkPending()) << "a load task on a worker thread is real-world work";
    // The limit turns a load that never completes into a failure at the assertion below instead of
    // a hang.
    for (int i = 0; i < 100000 && !op->isDone(); ++i) Step();
    ASSERT_TRUE(op->isDone());
    // About 0.05 simulated seconds are expected. The bound of 1.0 leaves room for a slow machine,
    // yet still catches frames that race ahead during the sleep.
    EXPECT_LT(engine().time().unscaledTime - requested, 1.0);
    EXPECT_FALSE(engine().RealWorldWorkPending());
}

TEST_F(RealTimeTest, QuitGivesServicesOneSharedRealTimeGraceAfterSavingAndBeforeStopping) {
    struct Case {
        const char* name;
        double grace;
    };
    for (Case c : {Case{"default", 2.0}, Case{"shortened", 0.25}}) {
        SCOPED_TRACE(c.name);
        // A grace equal to the default is tested on the engine as it stands. Another value goes
        // into the options and needs a restart to take effect.
        if (c.grace != EngineOptions{}.quitGraceSeconds) {
            options.engine.quitGraceSeconds = c.grace;
            Restart();
        }
        // Zero-length waits have nothing pending, so the quit has no reason to use up the grace
        // and the calls come quickly.
        RealWorldWait& first = AddWait(std::chrono::milliseconds(0));
        RealWorldWait& second = AddWait(std::chrono::milliseconds(0));
        Step();
        engine().Shutdown();
        EXPECT_EQ(first.calls, (std::vector<std::string>{"SaveState", "Drain", "Shutdown"}));
        EXPECT_EQ(first.drainDeadline, second.drainDeadline) << "one deadline for the whole quit";
        // The deadline is fixed before Drain is called, so what is left is at most the grace. With
        // 0.2 s of slack, the default must leave more than 1.8 s and the shortened one more than
        // 0.05 s.
        const double ahead = std::chrono::duration<double>(first.drainDeadline - first.drainCalledAt).count();
        EXPECT_LE(ahead, c.grace);
        EXPECT_GT(ahead, c.grace - 0.2);
    }
}

// A load task that works until it is told to stop (or gives up after a while).
struct CancellableTask {
    // Both flags are shared so that the copies held by the worker stay valid whatever happens to
    // this struct.
    std::shared_ptr<std::atomic<bool>> running = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> sawCancel = std::make_shared<std::atomic<bool>>(false);
    Scene::LoadTask task() const {
        return [running = running, sawCancel = sawCancel](LoadProgress& p) {
            *running = true;
            // The two-second limit lets an uncancelled task end by itself. sawCancel then stays
            // false and the test fails instead of hanging.
            const auto giveUp = Clock::now() + std::chrono::seconds(2);
            while (!p.cancelled() && Clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            *sawCancel = p.cancelled();
        };
    }
};

TEST_F(RealTimeTest, TasksOfAReplacedLoadAndOfALoadPendingAtQuitAreCancelled) {
    for (bool atQuit : {false, true}) {
        SCOPED_TRACE(atQuit ? "engine quits" : "replaced by a newer load");
        // Each pass needs a fresh engine, with no scenes or loads left from the pass before.
        Restart();
        CancellableTask bake;
        engine().RegisterScene(4, "Level", [&bake](Scene& s) {
            s.CreateGameObject("World");
            s.AddLoadTask(bake.task());
        });
        engine().RegisterScene(3, "Menu", [](Scene& s) { s.CreateGameObject("Canvas"); });
        engine().CreateEmptyScene("Splash");
        auto* trigger = Create("Trigger")->AddComponent<FrameAction>();
        trigger->act = [] { SceneManager::LoadSceneAsync(4); };
        Step(2);  // requests the load, then starts its task
        // Cancelling before the task has started would prove nothing, so this waits up to about
        // five seconds for the worker to report in.
        for (int i = 0; i < 5000 && !*bake.running; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(*bake.running);
        if (atQuit) {
            engine().Shutdown();  // waits for the task
        } else {
            // The first action was used up when it ran, so the same trigger can take a second one.
            // Its scene is still active because the pending load has not switched.
            trigger->act = [] { SceneManager::LoadSceneAsync(3); };
            Step();
            // The worker notices the cancel in its own time, so the flag is polled. The limit is
            // longer than the task's own two seconds.
            for (int i = 0; i < 5000 && !*bake.sawCancel; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(*bake.sawCancel);
    }
}

}  // namespace
