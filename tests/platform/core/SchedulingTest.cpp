/*
 * Steps a headless engine frame by frame and checks when deferred work runs: operations invoked by
 * name after a delay, and coroutines that wait on time, frames or conditions. A Timed component
 * writes each mark with the frame number it happened in, so the tests compare frames instead of
 * guessing from elapsed time. SetUp gives each test a fresh component that has already lived
 * through one frame. The expected numbers rest on steps of 1/60 s, so half a second is 30 frames.
 * Other tests cover what cancels or drops pending work: hiding, destroying, scene changes and
 * exceptions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace fh;

namespace {

struct Timed : Behaviour {
    std::vector<std::string> events;
    // Finds the first event of that name and returns the frame after the "@", or -1 if there is
    // none. Matching on e + "@" keeps "Ping" from matching a longer name that starts the same way;
    // "Ping@12" gives 12. Later events of the same name are not looked at, so repeats have to be
    // counted through events.size().
    long long frameOf(const std::string& e) const {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].rfind(e + "@", 0) == 0) return std::stoll(events[i].substr(e.size() + 1));
        return -1;
    }
    void Mark(const std::string& what) { events.push_back(what + "@" + std::to_string(Time::frameCount())); }
    // Registered in the constructor so that the name is known as soon as the component exists and
    // a test can invoke it straight away.
    Timed() {
        Operation("Ping", [this] { Mark("Ping"); });
    }
};

class SchedulingTest : public test::HeadlessFixture {
protected:
    Timed* timed = nullptr;
    // The base SetUp has to come first, since Create and Step work on the engine it prepares. The
    // extra Step puts the component's first frame behind it before a test takes its starting
    // frame.
    void SetUp() override {
        HeadlessFixture::SetUp();
        timed = Create("T")->AddComponent<Timed>();
        Step();
    }
    long long frame() { return engine().time().frameCount; }
};

TEST_F(SchedulingTest, ZeroSecondInvokeRunsOnTheNextFrameNeverTheCurrent) {
    // The current frame is read before the call, so that "next" means exactly one more than the
    // frame in which Invoke was made.
    long long now = frame();
    timed->Invoke("Ping", 0);
    EXPECT_TRUE(timed->IsInvoking("Ping"));
    Step();
    EXPECT_EQ(timed->frameOf("Ping"), now + 1);
    EXPECT_FALSE(timed->IsInvoking());
}

// Asks for a 0 s invoke from inside the frame: from Update, from FixedUpdate or from a
// trigger callback (which the physics step delivers), once.
struct Requester : Timed {
    enum class From { Update, FixedUpdate, Trigger };
    From from = From::Update;
    // Update and FixedUpdate come round again and again, so this flag limits each arming to one
    // request. It also keeps the settling steps before arming from asking for anything.
    bool armed = false;
    long long requestedAt = -1;
    void Request() {
        if (!armed) return;
        armed = false;
        // The frame is recorded at the moment of asking, because the test cannot know from outside
        // in which callback it happened; the operation is then expected at requestedAt + 1.
        requestedAt = Time::frameCount();
        Invoke("Ping", 0);
    }
    void Update() override {
        if (from == From::Update) Request();
    }
    void FixedUpdate() override {
        if (from == From::FixedUpdate) Request();
    }
    void OnTriggerEnter(Collider&) override {
        if (from == From::Trigger) Request();
    }
};

TEST_F(SchedulingTest, ZeroSecondInvokeRequestedInsideAFrameRunsInTheNextFrame) {
    for (auto from : {Requester::From::Update, Requester::From::FixedUpdate, Requester::From::Trigger}) {
        SCOPED_TRACE(static_cast<int>(from));
        GameObject* go = Create("R");
        auto* r = go->AddComponent<Requester>();
        r->from = from;
        GameObject* zone = nullptr;
        if (from == Requester::From::Trigger) {
            // A trigger zone the requester's kinematic sphere is parked far from.
            go->transform()->set_position(Vector3(20, 0, 0));
            go->AddComponent<SphereCollider>()->set_radius(0.5f);
            go->AddComponent<Rigidbody>()->set_isKinematic(true);
            zone = Create("Zone");
            auto* box = zone->AddComponent<BoxCollider>();
            // The box reaches 1 unit each way from its centre, so a sphere of radius 0.5 parked at
            // x = 20 is well clear of it, and one moved to the origin lies inside.
            box->set_size(Vector3(2, 2, 2));
            box->set_isTrigger(true);
        }
        // Run while still disarmed, so the new bodies have been through physics apart from each
        // other before the overlap that should count as an entry.
        StepPhysics(2);
        r->armed = true;
        if (zone) go->transform()->set_position(Vector3::zero());
        StepPhysics(1);  // one frame of exactly one physics step: the request happens in it
        ASSERT_GT(r->requestedAt, 0) << "the request was made";
        // frameOf gives -1 for an operation that has not run, so this fails if a zero delay is
        // honoured within the requesting frame.
        EXPECT_EQ(r->frameOf("Ping"), -1) << "ran in the frame that asked for it";
        StepPhysics(1);
        EXPECT_EQ(r->frameOf("Ping"), r->requestedAt + 1);
        Object::Destroy(go);
        if (zone) Object::Destroy(zone);
        // Destroy takes effect during a frame, so this step clears the old requester and zone
        // before the next round builds its own at the same place.
        Step();
    }
}

TEST_F(SchedulingTest, InvokeAfterSecondsOfScaledTime) {
    double start = engine().time().time;
    timed->Invoke("Ping", 1.0f);
    // 59 steps of 1/60 s reach about 0.983 s, just short of the delay; the single step after them
    // reaches 1 s. Sixty rounded additions may not sum to exactly 1, and the operation still has
    // to run on that frame.
    Step(59);
    EXPECT_TRUE(timed->events.empty());
    Step();
    ASSERT_EQ(timed->events.size(), 1u) << "due exactly at 1 s, not a frame late";
    EXPECT_NEAR(engine().time().time - start, 1.0, 1e-6);
}

TEST_F(SchedulingTest, CancelAndUnknownNames) {
    timed->Invoke("Ping", 0.1f);
    timed->CancelInvoke("Ping");
    Advance(0.5);
    EXPECT_TRUE(timed->events.empty());
    // An unknown name is reported in the log and leaves nothing pending, which is why IsInvoking
    // is false even without a step.
    timed->Invoke("Nope", 0);
    EXPECT_TRUE(Logged("has no operation \"Nope\""));
    EXPECT_FALSE(timed->IsInvoking());
}

TEST_F(SchedulingTest, InvokeRunsWhileHiddenAndIsDroppedWithItsComponent) {
    timed->Invoke("Ping", 0.1f);
    timed->gameObject()->SetActive(false);
    Advance(0.2);
    EXPECT_EQ(timed->events.size(), 1u) << "a pending operation still runs while its object is hidden";

    // One kept alive by a handle, so its record can be read; one freed with its object.
    auto* kept = Create("K")->AddComponent<Timed>();
    // The shared handle keeps the component's memory alive after its object is destroyed, so
    // kept->events and the scheduler query by pointer remain valid below. The other component has
    // no such handle and must not be touched again.
    auto keep = kept->shared_from_this();
    kept->Invoke("Ping", 0.1f);
    auto* freed = Create("O")->AddComponent<Timed>();
    freed->Invoke("Ping", 0.1f);
    Object::Destroy(kept->gameObject());
    Object::Destroy(freed->gameObject());
    Step();
    EXPECT_FALSE(engine().scheduler().IsInvoking(kept));
    Advance(0.5);  // would touch freed memory under ASan if it ran
    EXPECT_TRUE(kept->events.empty()) << "the operation of a destroyed component ran";
}

TEST_F(SchedulingTest, APendingInvokeRunsTheOperationAsDefinedWhenItIsDue) {
    timed->InvokeRepeating("Ping", 0.1f, 0.1f);
    // Many more operations after it was scheduled: the table grows under it.
    for (int i = 0; i < 64; ++i) timed->Operation("Extra" + std::to_string(i), [] {});
    Advance(0.11);
    ASSERT_EQ(timed->events.size(), 1u);
    // The first run came at 0.1 s and the next is due at 0.2 s. Replacing the body between the two
    // shows that it is looked up when due and not copied when scheduled: the second run writes
    // "Pong".
    timed->Operation("Ping", [this] { timed->Mark("Pong"); });
    Advance(0.1);
    EXPECT_GE(timed->frameOf("Pong"), 0) << "a redefinition applies to what is pending";
    EXPECT_TRUE(timed->IsInvoking("Ping"));
    timed->CancelInvoke("Ping");
    EXPECT_FALSE(timed->IsInvoking("Ping"));
}

TEST_F(SchedulingTest, AnOperationThatRedefinesItselfFinishesTheOldDefinition) {
    std::string trail;
    // Replacing an operation from inside itself must not destroy the running lambda, since the
    // line after the replacement still uses its captured trail. The first invoke therefore adds
    // "old-end;" and only the second reaches the new body and adds "new;".
    timed->Operation("Once", [this, &trail] {
        timed->Operation("Once", [&trail] { trail += "new;"; });
        trail += "old-end;";  // still inside the definition it just replaced
    });
    timed->Invoke("Once", 0);
    Step();
    timed->Invoke("Once", 0);
    Step();
    EXPECT_EQ(trail, "old-end;new;");
}

TEST_F(SchedulingTest, AnInvokedOperationThatUnloadsItsSceneAndThrowsIsReportedByName) {
    timed->Operation("Leave", [this] {
        engine().CreateEmptyScene("Elsewhere");  // its component goes with the old scene at once
        throw std::runtime_error("left");
    });
    timed->Invoke("Leave", 0);
    Step();
    // By the time the exception is caught the component is gone, so the operation and object names
    // in this message cannot be read from it then. The test itself also leaves timed alone from
    // here on and asks only the engine.
    EXPECT_TRUE(Logged("Exception in Leave of \"T\": left"));
    EXPECT_EQ(engine().activeScene()->name(), "Elsewhere");
}

TEST_F(SchedulingTest, RepeatingInvoke) {
    timed->InvokeRepeating("Ping", 0.5f, 0.25f);
    Advance(1.01);
    EXPECT_EQ(timed->events.size(), 3u);  // 0.5, 0.75, 1.0
    // Without a name, CancelInvoke drops whatever the component has pending, so another full
    // second adds no events.
    timed->CancelInvoke();
    Advance(1);
    EXPECT_EQ(timed->events.size(), 3u);
}

TEST_F(SchedulingTest, TimeValuesFromGameCodeNeverStopTheFrameOrPoisonTheClocks) {
    struct Case {
        float scale;
        // What must be read back: values in range stay, negative ones and NaN become 0, and
        // anything above 100, infinity included, becomes 100.
        float stored;
    };
    for (Case c : {Case{2.5f, 2.5f}, Case{-1.0f, 0.0f}, Case{NAN, 0.0f}, Case{1e9f, 100.0f}, Case{INFINITY, 100.0f}}) {
        SCOPED_TRACE(c.scale);
        Time::set_timeScale(c.scale);
        ASSERT_EQ(Time::timeScale(), c.stored);  // before stepping: an endless scale never ends its frame
    }
    // The same values written straight into the clocks, and frame times from a window's timer.
    engine().time().timeScale = INFINITY;
    Step();
    EXPECT_EQ(engine().time().timeScale, 100.0f);
    EXPECT_TRUE(std::isfinite(engine().time().time));
    engine().time().timeScale = 1;
    const double before = engine().time().unscaledTime;
    engine().Step(INFINITY);
    engine().Step(NAN);
    engine().Step(-1);
    // Compared exactly, not within a tolerance: an infinite, NaN or negative frame time must add
    // nothing at all to the clock.
    EXPECT_EQ(engine().time().unscaledTime, before);
    // A physics step of zero would never use up the frame's time.
    for (float fixed : {0.0f, -0.02f, NAN}) {
        engine().time().fixedDeltaTime = fixed;
        Step();
    }
    // Back to a usable step, to show that the bad ones left no NaN or infinity behind in the fixed
    // clock.
    engine().time().fixedDeltaTime = 0.02f;
    Step();
    EXPECT_TRUE(std::isfinite(engine().time().fixedTime));
}

// Passes once through each kind of wait and marks the frame after it. Both parameters are
// references held across suspensions, so the component and the flag must outlive the sequence.
// Started in frame N, the marks fall in N, N + 30, N + 60, N + 61 and again N + 61.
Sequence Script(Timed& t, bool& finished) {
    t.Mark("begin");
    co_await Wait(0.5);
    t.Mark("scaled");
    co_await WaitRealtime(0.5);
    t.Mark("realtime");
    co_await NextFrame();
    t.Mark("next");
    co_await EndOfFrame();
    t.Mark("eof");
    finished = true;
}

TEST_F(SchedulingTest, SequenceRunsToFirstWaitAtOnceThenResumesInOrder) {
    bool finished = false;
    long long start = frame();
    timed->StartCoroutine(Script(*timed, finished));
    // Checked before any step: StartCoroutine itself runs the body up to its first co_await.
    EXPECT_EQ(timed->frameOf("begin"), start);
    Advance(2);
    EXPECT_TRUE(finished);
    EXPECT_EQ(timed->frameOf("scaled"), start + 30);
    EXPECT_EQ(timed->frameOf("realtime"), start + 60);
    EXPECT_EQ(timed->frameOf("next"), start + 61);
    EXPECT_EQ(timed->frameOf("eof"), start + 61) << "end-of-frame waits resume in the same frame";
}

TEST_F(SchedulingTest, TimeScaleZeroHoldsScaledWaitsButNotRealtimeWaitsOrFrames) {
    int frames = 0;
    struct FrameCounter : Behaviour {
        int* n;
        explicit FrameCounter(int* c) : n(c) {}
        void Update() override { ++*n; }
    };
    Create("F")->AddComponent<FrameCounter>(&frames);
    bool scaledDone = false, realDone = false;
    // The lambda is kept in a local variable because a coroutine reaches its captures through the
    // closure object; a temporary closure would be gone by the time the sequence resumed.
    auto scaled = [&]() -> Sequence {
        co_await Wait(0.25);
        scaledDone = true;
    };
    auto real = [&]() -> Sequence {
        co_await WaitRealtime(0.25);
        realDone = true;
    };
    timed->StartCoroutine(scaled());
    timed->StartCoroutine(real());
    timed->Invoke("Ping", 0.25f);
    engine().time().timeScale = 0;
    Advance(1);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(timed->events.empty());
    EXPECT_TRUE(realDone);
    // Update goes on at scale 0, so one second of frames counts at least 60.
    EXPECT_GE(frames, 60);
    engine().time().timeScale = 1;
    // The scaled delays made no progress while the scale was 0, so the whole 0.25 s still had to
    // pass; 0.3 s covers it.
    Advance(0.3);
    EXPECT_TRUE(scaledDone);
    EXPECT_EQ(timed->events.size(), 1u);
}

TEST_F(SchedulingTest, HidingTheObjectDropsPendingStepsButStartingWhileHiddenDoesNothing) {
    int steps = 0;
    auto loop = [&]() -> Sequence {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    };
    timed->StartCoroutine(loop());
    Step(3);
    // One step from the start itself and one from each of the three frames.
    EXPECT_EQ(steps, 4);
    timed->gameObject()->SetActive(false);
    timed->gameObject()->SetActive(true);
    Step(3);
    EXPECT_EQ(steps, 4) << "shown again, the dropped sequence does not come back";

    timed->gameObject()->SetActive(false);
    // Calling loop() only creates the sequence and does not enter its body, so a refused start
    // leaves steps at 4. The refusal shows as id 0.
    EXPECT_EQ(timed->StartCoroutine(loop()), 0u);
    EXPECT_TRUE(Logged("Coroutine couldn't be started"));
    EXPECT_EQ(steps, 4);
}

TEST_F(SchedulingTest, StopAllFromInsideFinishesTheRunningStepOnly) {
    std::vector<int> seen;
    auto body = [&]() -> Sequence {
        seen.push_back(1);
        co_await NextFrame();
        seen.push_back(2);
        // The stop arrives while this very sequence is running, so its state has to stay alive
        // until the next co_await, or the push of 3 would use freed memory. After that wait it is
        // not resumed and 4 is missing.
        timed->StopAllCoroutines();
        seen.push_back(3);  // the running step goes on to its next wait
        co_await NextFrame();
        seen.push_back(4);
    };
    timed->StartCoroutine(body());
    Step(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(SchedulingTest, UntilAndNestedSequences) {
    bool open = false;
    std::vector<std::string> order;
    auto inner = [&]() -> Sequence {
        order.push_back("inner start");
        co_await Until([&] { return open; });
        order.push_back("inner end");
    };
    auto outer = [&]() -> Sequence {
        order.push_back("outer start");
        co_await inner();
        order.push_back("outer end");
    };
    timed->StartCoroutine(outer());
    Step(5);
    // The inner sequence starts as part of the outer one's start, without a frame in between, and
    // then both are held by the condition.
    EXPECT_EQ(order, (std::vector<std::string>{"outer start", "inner start"}));
    open = true;
    Step();
    // One step is enough for both ends: when the inner sequence finishes, the outer one continues
    // in the same frame.
    EXPECT_EQ(order, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(SchedulingTest, AThrowingConditionIsLoggedAndEndsOnlyItsOwnSequence) {
    int ticks = 0;
    bool after = false;
    auto faulty = [&]() -> Sequence {
        co_await Until([]() -> bool { throw std::runtime_error("no such panel"); });
        after = true;
    };
    auto ticker = [&]() -> Sequence {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    timed->StartCoroutine(faulty());
    timed->StartCoroutine(ticker());
    // The exception must stop at the sequence that raised it; leaving Step, it would take the rest
    // of the frame's work with it.
    EXPECT_NO_THROW(Step(3));
    EXPECT_TRUE(Logged("no such panel"));
    EXPECT_FALSE(after);
    EXPECT_EQ(ticks, 4) << "the other sequence goes on every frame";
    EXPECT_EQ(engine().scheduler().SequenceCount(timed), 1u) << "the faulty one is dropped";
}

TEST_F(SchedulingTest, DestroyingTheOwnerDropsItsSequences) {
    int steps = 0;
    auto loop = [&]() -> Sequence {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    };
    timed->StartCoroutine(loop());
    Object::Destroy(timed->gameObject());
    // Destroy is deferred, so the loop still gets its step in the first of these frames and none
    // in the other two. timed no longer points to a live component afterwards.
    Step(3);
    EXPECT_EQ(steps, 2);  // the start, then the frame of the destroy
}

}  // namespace
