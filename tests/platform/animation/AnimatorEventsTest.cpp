#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HeadlessFixture.h"
#include "platform/AllocationCount.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"

using namespace fh;

namespace {

// Frames of 1/64 s: every time below is a sum of whole frames in binary, so an
// event can sit exactly on a frame's end.
constexpr double kFrame = 1.0 / 64.0;

// Writes down "frame:operation" for each operation it answers, called from
// inside the frame by the controller; an optional action runs inside the call.
struct Listener final : Behaviour {
    std::vector<std::string> calls;
    const int* frame = nullptr;
    void Answer(const std::string& op, std::function<void()> action = {}) {
        Operation(op, [this, op, action] {
            calls.push_back(std::to_string(*frame) + ":" + op);
            if (action) action();
        });
    }
};

class AnimatorEventsTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        options.engine.frameTime = kFrame;
        HeadlessFixture::SetUp();
        Walker("Walker");
    }
    // An object with a controller and a listener, which the test then works on.
    void Walker(std::string name) {
        go = Create(std::move(name));
        anim = go->AddComponent<Animator>();
        listener = go->AddComponent<Listener>();
        listener->frame = &frame;
    }
    // Steps `n` frames, numbered from 1 for the whole test.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            Step();
        }
    }
    int Warnings(const std::string& text) {
        int n = 0;
        for (auto& r : engine().log().Captured())
            n += r.level == LogLevel::Warning && r.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    GameObject* go = nullptr;
    Animator* anim = nullptr;
    Listener* listener = nullptr;
    int frame = 0;
};

struct TimingCase {
    const char* what;
    float clipLength;
    bool loop;
    std::vector<std::pair<float, std::string>> events;  // added in this order
    float speed;
    int frames;
    std::vector<std::string> expected;  // "frame:operation"
    float clipTimeAtEnd;
};

}  // namespace

TEST_F(AnimatorEventsTest, EventsFireOnceEachTimePlaybackPassesThem) {
    const float f = static_cast<float>(kFrame);
    const std::vector<TimingCase> cases = {
        {"an event at a frame's end fires in that frame, not again in the next", 0.25f, false, {{4 * f, "A"}}, 1, 8,
         {"4:A"}, 8 * f},
        {"an event at 0 fires with the first frame of the state, once", 0.25f, false, {{0, "A"}}, 1, 20, {"1:A"}, 0.25f},
        {"a played-once clip fires nothing after its end", 0.125f, false, {{0.125f, "End"}}, 1, 30, {"8:End"}, 0.125f},
        {"a loop fires again every loop", 8 * f, true, {{2 * f, "A"}}, 1, 20, {"2:A", "10:A", "18:A"}, 4 * f},
        {"an event at a loop's end fires as each loop ends, not at the start", 8 * f, true, {{8 * f, "End"}}, 1, 17,
         {"8:End", "16:End"}, 1 * f},
        {"a frame that passes several events fires them in time order, equal times as added", 0.25f, false,
         {{0.2f, "C"}, {0.05f, "A"}, {0.2f, "D"}, {0.1f, "B"}}, 8, 3, {"1:A", "1:B", "2:C", "2:D"}, 0.25f},
        {"a frame across a loop's end fires the end of one loop, then the start of the next", 0.125f, true,
         {{0.1f, "A"}, {0.01f, "B"}}, 6, 3, {"1:B", "2:A", "2:B", "3:A", "3:B"}, 0.03125f},
        {"a frame across three loops fires every loop's events", 4 * f, true, {{0, "Start"}, {2 * f, "Mid"}}, 12, 1,
         {"1:Start", "1:Mid", "1:Start", "1:Mid", "1:Start", "1:Mid", "1:Start"}, 0},
        {"speed 0 fires nothing, not even the start", 0.25f, true, {{0, "A"}, {4 * f, "B"}}, 0, 10, {}, 0},
        {"playing backwards fires nothing", 0.25f, true, {{0, "A"}, {0.2f, "B"}}, -1, 10, {}, 0.25f - 10 * f},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.what);
        Walker(c.what);  // the walkers of earlier cases play on beside it, on their own
        frame = 0;
        anim->AddState("Walk", c.clipLength, c.loop);
        for (auto& [time, op] : c.events) {
            anim->AddEvent("Walk", time, op);
            listener->Answer(op);
        }
        anim->set_speed(c.speed);
        Frames(c.frames);
        EXPECT_EQ(listener->calls, c.expected);
        EXPECT_NEAR(anim->clipTime(), c.clipTimeAtEnd, 1e-6f);
        EXPECT_NEAR(anim->stateTime(), c.frames * kFrame * c.speed, 1e-5) << "the state time never wraps";
        EXPECT_TRUE(LogLines().empty()) << LogLines().front();
    }
}

TEST_F(AnimatorEventsTest, LeavingTheStateMidFrameFiresOnlyWhatTheOldStatePassed) {
    // Frames of 0.125 s of clip: the first passes both of Walk's events.
    anim->AddState("Walk", 0.5f, false);
    anim->AddState("Run", 0.5f, true);
    anim->AddTriggerTransition("Walk", "Run", "Run");
    anim->AddEvent("Walk", 0.05f, "A");
    anim->AddEvent("Walk", 0.1f, "B");
    anim->AddEvent("Run", 0, "R");
    anim->set_speed(8);
    listener->Answer("B");
    listener->Answer("R");

    // A trigger set by an event: the frame's transition comes after the events it passed.
    listener->Answer("A", [this] { anim->SetTrigger("Run"); });
    Frames(2);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"1:A", "1:B", "2:R"}));
    EXPECT_EQ(anim->currentState(), "Run");

    // Play from inside an event leaves at once: the event after it is not reached.
    listener->calls.clear();
    listener->Answer("A", [this] { anim->Play("Run"); });
    anim->Play("Walk");
    Frames(2);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"3:A", "4:R"}));
    EXPECT_EQ(anim->currentState(), "Run");
    EXPECT_NEAR(anim->clipTime(), 0.125f, 1e-6f) << "Run began in the frame after it was entered";
}

TEST_F(AnimatorEventsTest, AnEventCallsEveryBehaviourOfItsObjectThatHasTheOperationAndWarnsOnceWhenNoneHas) {
    auto* second = go->AddComponent<Listener>();
    second->frame = &frame;
    auto* silent = go->AddComponent<Listener>();  // has no operation of that name
    silent->frame = &frame;
    auto* elsewhere = Create("Bystander")->AddComponent<Listener>();
    elsewhere->frame = &frame;
    for (Listener* l : {listener, second, elsewhere}) l->Answer("LeftFootSound");
    anim->AddState("Walk", 4 * static_cast<float>(kFrame), true);
    anim->AddEvent("Walk", 0, "LeftFootSound");
    anim->AddEvent("Walk", 2 * static_cast<float>(kFrame), "RightFootSound");

    Frames(12);  // three loops; each next one starts as a frame ends
    const std::vector<std::string> each = {"1:LeftFootSound", "4:LeftFootSound", "8:LeftFootSound", "12:LeftFootSound"};
    EXPECT_EQ(listener->calls, each);
    EXPECT_EQ(second->calls, each);
    EXPECT_TRUE(silent->calls.empty());
    EXPECT_TRUE(elsewhere->calls.empty()) << "only the controller's own object hears its events";
    EXPECT_EQ(Warnings("\"Walker\": state \"Walk\" event at 0.03125 s calls \"RightFootSound\""), 1);

    // Given the operation later, the event reaches it.
    silent->Answer("RightFootSound");
    Frames(4);
    EXPECT_EQ(silent->calls, (std::vector<std::string>{"14:RightFootSound"}));
}

TEST_F(AnimatorEventsTest, BadStatesAndEventsAreRefusedWithAClearError) {
    anim->AddState("Idle");
    anim->AddState("Walk", 0.5f, true);
    anim->AddState("Broken", -1.0f, true);
    EXPECT_TRUE(Logged("state \"Broken\" clip length -1 refused"));
    struct Bad {
        const char* state;
        float time;
        const char* op;
        const char* error;
    };
    const Bad bad[] = {
        {"Idle", 0, "Step", "state \"Idle\" needs a clip"},
        {"Broken", 0, "Step", "state \"Broken\" needs a clip"},
        {"Walk", 0.5001f, "Step", "event \"Step\" at 0.5001 s refused"},
        {"Walk", -0.001f, "Step", "event \"Step\" at -0.001 s refused"},
        {"Walk", std::nanf(""), "Step", "event \"Step\" at nan s refused"},
        {"Walk", 0.1f, "", "event \"\" at 0.1 s refused"},
        {"Fly", 0.1f, "Step", "no state \"Fly\" for the event \"Step\""},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.error);
        anim->AddEvent(b.state, b.time, b.op);
        EXPECT_TRUE(Logged(b.error));
    }
    // The clip's own end is inside it.
    listener->Answer("Step");
    anim->AddEvent("Walk", 0.5f, "Step");
    anim->Play("Walk");
    Frames(32);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"32:Step"}));
}

TEST_F(AnimatorEventsTest, FramesThatFireEventsAllocateNothing) {
    anim->AddState("Walk", 4 * static_cast<float>(kFrame), true);
    anim->AddEvent("Walk", 0, "AFootstepWithALongOperationName");
    anim->AddEvent("Walk", 2 * static_cast<float>(kFrame), "TheOtherFootstepWithALongName");
    int heard = 0;
    listener->Operation("AFootstepWithALongOperationName", [&heard] { ++heard; });
    listener->Operation("TheOtherFootstepWithALongName", [&heard] { ++heard; });
    Frames(8);
    ASSERT_EQ(heard, 5);

    const long long before = test::Allocations();
    Frames(8);
    EXPECT_EQ(test::Allocations() - before, 0);
    EXPECT_EQ(heard, 9);
}
