/*
 * Checks how keys, buttons, axes, the pointer and touches read from game code once they have been
 * fed to the input system. Fed input is collected between frames and shows when the next step
 * begins, so most tests feed, step and then read. Presses and releases show for one frame, while
 * held state lasts until a release. Scripts feed the same kind of actions by time, and the trace
 * records only the larger axis moves.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "HeadlessFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

using namespace fh;

namespace {

class InputTest : public test::HeadlessFixture {
protected:
    InputSystem& input() { return *engine().GetService<InputSystem>(); }
    // Lists the phases in touch order, so one comparison checks both the number of touches and the
    // phase of each.
    std::vector<TouchPhase> Phases() {
        std::vector<TouchPhase> out;
        for (int i = 0; i < Input::touchCount(); ++i) out.push_back(Input::GetTouch(i).phase);
        return out;
    }
};

}  // namespace

TEST_F(InputTest, DownAndUpHoldForExactlyOneFrame) {
    // The press is fed before the step and becomes readable with it; the second step clears the
    // down mark but leaves the key held.
    input().PressKey(KeyCode::Space);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    input().ReleaseKey(KeyCode::Space);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

namespace {
// Presses or releases every key from inside its own Update, as game code would.
struct KeyFeeder : Component {
    InputSystem* input = nullptr;
    bool press = false;
    bool armed = false;
    void Update() override {
        if (!armed) return;
        armed = false;
        for (int k = static_cast<int>(KeyCode::A); k < static_cast<int>(KeyCode::Count); ++k)
            press ? input->PressKey(static_cast<KeyCode>(k)) : input->ReleaseKey(static_cast<KeyCode>(k));
    }
};

// Takes one of the static key readers as a function pointer, so the same loop counts down, held
// and up keys. It covers A up to but not including Count, the same range the feeder uses.
int CountKeys(bool (*read)(KeyCode)) {
    int n = 0;
    for (int k = static_cast<int>(KeyCode::A); k < static_cast<int>(KeyCode::Count); ++k) n += read(static_cast<KeyCode>(k));
    return n;
}
}  // namespace

TEST_F(InputTest, EveryKeyFedDuringAFrameShowsInTheNextAndClearsAfterIt) {
    auto* feeder = Create("Feeder")->AddComponent<KeyFeeder>();
    feeder->input = &input();
    const int all = static_cast<int>(KeyCode::Count) - static_cast<int>(KeyCode::A);
    Step();
    feeder->press = feeder->armed = true;
    Step();  // pressed during this frame's Update
    EXPECT_EQ(CountKeys(Input::GetKeyDown), 0) << "a press shows from the next frame on";
    Step();
    EXPECT_EQ(CountKeys(Input::GetKeyDown), all);
    EXPECT_EQ(CountKeys(Input::GetKey), all);
    Step(3);
    EXPECT_EQ(CountKeys(Input::GetKeyDown), 0);
    EXPECT_EQ(CountKeys(Input::GetKey), all) << "held keys stay held while nothing is fed";
    feeder->press = false;
    feeder->armed = true;
    // The first of the two steps runs the Update that releases the keys, the second one shows the
    // releases.
    Step(2);
    EXPECT_EQ(CountKeys(Input::GetKeyUp), all);
    EXPECT_EQ(CountKeys(Input::GetKey), 0);
    Step();
    EXPECT_EQ(CountKeys(Input::GetKeyUp), 0);
}

TEST_F(InputTest, AKeyFedAgainWhileItsDownStillShowsClearsNextFrame) {
    input().PressKey(KeyCode::Space);
    Step();
    ASSERT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // Released and pressed again before the frame that clears its down.
    input().ReleaseKey(KeyCode::Space);
    input().PressKey(KeyCode::Space);
    Step();
    // Both marks show in the same frame because a release and a press were fed, while the held
    // state follows the last action, the press.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // Feeding a key whose mark is still showing must not make that mark last a frame longer than
    // usual.
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    input().ReleaseKey(KeyCode::Space);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, ATapBetweenTwoFramesIsStillSeen) {
    input().PressButton("Horn");
    input().ReleaseButton("Horn");
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Horn"));
    EXPECT_TRUE(Input::GetButtonUp("Horn"));
    // The button is already up again, but it reads as held for this one frame, so code that polls
    // only the held state does not miss the tap.
    EXPECT_TRUE(Input::GetButton("Horn"));
    Step();
    EXPECT_FALSE(Input::GetButton("Horn"));
    EXPECT_FALSE(Input::GetButtonDown("Horn"));
}

TEST_F(InputTest, KeyAxesEaseTowardTheirTargetWhileRawJumps) {
    input().PressKey(KeyCode::D);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // The axis eases by 3 per second, which is 0.05 in a frame of 1/60 s. After 20 frames in all
    // it reaches 20 * 0.05 = 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60.0f, 1e-4f);
    Step(19);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 1e-4f);
    input().ReleaseKey(KeyCode::D);
    input().PressKey(KeyCode::LeftArrow);  // reversing goes through zero at once
    Step();
    // The eased value drops from 1 to 0 and takes its first step the other way within the same
    // frame. Easing down from 1 would still read 0.95 here.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.0f / 60.0f, 1e-4f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, JoystickAxesAddToKeysAndAreClamped) {
    struct Case {
        float joystick;
        bool keyW;
        float expected;
    };
    // The key case comes last because W is not released again. The sums are 0.4, then -2 clamped
    // to -1, then 0.8 + 1 clamped to 1.
    for (Case c : {Case{0.4f, false, 0.4f}, Case{-2.0f, false, -1.0f}, Case{0.8f, true, 1.0f}}) {
        input().SetAxis("Vertical", c.joystick);
        if (c.keyW) input().PressKey(KeyCode::W);
        // Thirty frames give the part that comes from the key time to ease in fully.
        Step(30);
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.expected, 1e-4f) << c.joystick;
    }
    // A NaN would spread through every later sum, so it is refused and the stored 0.8 stays; with
    // W held the axis still reads 1.
    input().SetAxis("Vertical", std::numeric_limits<float>::quiet_NaN());
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-4f);
    EXPECT_TRUE(Logged("Input: axis \"Vertical\" is not a number; kept"));
}

TEST_F(InputTest, AnUnknownAxisReadsZeroAndIsReportedOnce) {
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    auto lines = LogLines();
    // Two reads but one line: code that polls a missing axis in each frame does not flood the log.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Input: axis \"Throttle\" is not set up; it reads 0"), 1);
}

TEST_F(InputTest, PointerAxesReadThisFramesMovement) {
    input().DefinePointerAxis("Mouse XX", InputSystem::PointerAxis::X, 0.5f);
    // The first move only sets the starting point, so the next frame's movement is exactly (20,
    // -10).
    input().PointerMove({100, 100});
    Step();
    input().PointerMove({120, 90});
    Step();
    // 20 px times the factor 0.5 gives 10. The -10 px along y reads as -1 on the axes that are set
    // up from the start.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse XX"), 10.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse YY"), -1.0f) << "the map drag's pair is set up from the start";
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse XX"), 0.0f);
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesFrameByFrame) {
    input().TouchBegin(7, {10, 10});
    Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Began}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the first finger is the primary pointer";
    Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Stationary}));
    input().TouchMove(7, {15, 12});
    input().TouchBegin(8, {50, 50});
    Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Moved, TouchPhase::Began}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, 2}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 8);
    input().TouchEnd(7, {15, 12});
    // Ended and cancelled touches stay in the list for one more frame so that game code can see
    // them; in the frame after that the list is empty.
    input().TouchCancel(8);
    Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Canceled}));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    Input::GetTouch(0);
    EXPECT_TRUE(Logged("Input: touch index 0 out of range (0 touches)"));
}

TEST_F(InputTest, AFingerDownAndUpBetweenFramesShowsBeganThenEnded) {
    input().TouchBegin(1, {5, 5});
    input().TouchEnd(1, {5, 5});
    Step();
    // A touch has one phase per frame, so the end waits for the next frame. A tapped button
    // differs: its down and up show together.
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Began}));
    Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Ended}));
}

TEST_F(InputTest, ScriptsFeedActionsOnTheUnscaledClock) {
    InputScript script;
    script.TapKey(0.1, KeyCode::Return, 0.2).SetAxis(0.5, "Horizontal", 1.0f);
    input().Run(std::move(script));
    Time::set_timeScale(0);  // a paused game still takes the player's input
    std::vector<long long> downFrames, heldFrames;
    for (int frame = 1; frame <= 40; ++frame) {
        Step();
        if (Input::GetKeyDown(KeyCode::Return)) downFrames.push_back(frame);
        if (Input::GetKey(KeyCode::Return)) heldFrames.push_back(frame);
    }
    // At 60 frames per second 0.1 s is frame 6, and holding for 0.2 s makes 12 frames. The axis
    // action at 0.5 s falls on frame 30, well inside the 40 frames run here.
    EXPECT_EQ(downFrames, (std::vector<long long>{6}));
    EXPECT_EQ(heldFrames.size(), 12u);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_TRUE(input().scriptsDone());
}

namespace {

// A stick eased a little every frame would write a trace line a frame.
TEST_F(InputTest, TheTraceSaysAnAxisOnlyWhenItMovesByAHundredth) {
    // Counts all matching trace lines so far; the test subtracts the count from before its own
    // changes.
    auto said = [&] {
        int n = 0;
        for (const std::string& line : TraceLines("input")) n += line.find("axis Horizontal") != std::string::npos;
        return n;
    };
    const int before = said();
    for (float v : {0.5f, 0.501f, 0.502f, 0.503f, 0.52f, 0.521f, 0.0f, -0.004f}) {
        input().SetAxis("Horizontal", v);
        Step();
    }
    // 0.501 to 0.503 lie within a hundredth of the traced 0.50, 0.521 is close to 0.52, and -0.004
    // is close to 0.
    EXPECT_EQ(said() - before, 3) << "0.50, 0.52 and 0.00";
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.004f) << "the axis itself keeps every value";
}

}  // namespace
