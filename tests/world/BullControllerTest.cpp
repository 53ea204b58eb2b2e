/*
 * Drives a BullController in a small physics scene and checks what it does to its body, animator
 * and log. A test sets the input axes through Stick, runs fixed steps of 0.02 s, then reads
 * velocity, heading and the animator's "Speed", so a stick value must be in place before the steps
 * that should feel it. The second fixture puts a NearbyControls on top, which decides from the
 * active player and the distance whether the bull listens at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "level/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "world/BullController.h"
#include "world/NearbyControls.h"

namespace fh::test {
namespace {

// Runs an action inside the next frame's Update, as a button's click does.
struct InFrame final : Behaviour {
    std::function<void()> action;
    void Update() override {
        if (!action) return;
        auto run = std::move(action);
        // Cleared before the call, so the action runs once and may itself queue another for the
        // next frame.
        action = nullptr;
        run();
    }
};

// A bull floating without gravity (nothing but its own steering moves it),
// steered by the input axes unless a test gives it a stick.
class BullTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The parent gives the bull a path; the test of the bull without a body looks for
        // "Farm/LameBull" in the log.
        GameObject* farm = Create("Farm");
        bull = Create("Bull", farm->transform());
        bull->transform()->set_position({0, 10, 0});
        AddBox(bull, {1, 1.4f, 2.2f});
        body = Body(bull, 600);
        body->set_useGravity(false);
        anim = bull->AddComponent<Animator>();
        controller = bull->AddComponent<BullController>();
        caller = Create("Caller")->AddComponent<InFrame>();
    }
    InputSystem& input() { return *engine().GetService<InputSystem>(); }
    // The tests set the axes once and then run many steps, relying on the values to hold until the
    // next call.
    void Stick(float x, float y) {
        input().SetAxis("Horizontal", x);
        input().SetAxis("Vertical", y);
    }
    float HorizontalSpeed() const {
        Vector3 v = body->velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
    // Degrees `who` turned about up since `from`, signed (positive turns right).
    static float Turned(const GameObject* who, Quaternion from) {
        // Brings the present forward into the starting frame, where an unturned bull looks along
        // +z: atan2(0, 1) gives 0, and facing +x gives 90. The result wraps at half a turn, so a
        // test must turn less than 180 degrees.
        Vector3 f = Quaternion::Inverse(from) * who->transform()->forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }
    float Turned(Quaternion from) const { return Turned(bull, from); }

    GameObject* bull = nullptr;
    Rigidbody* body = nullptr;
    Animator* anim = nullptr;
    BullController* controller = nullptr;
    InFrame* caller = nullptr;
};

TEST_F(BullTest, TheSpeedParameterFollowsTheSticksDeflectionBandByBand) {
    struct Case {
        float x, y, speed;
        const char* line;
    };
    // Deflections from 0.1 to 0.4 give 1 and 0.8 gives 1.9, while 0.09, 0.45 and 0.5 all count as
    // standing. The 0.3 on x shows that sideways deflection counts too.
    const Case cases[] = {
        {0, 0.3f, 1, "input0.3"},  {0, 0.45f, 0, "input0.45"}, {0, 0.8f, 1.9f, "input0.8"},
        {0, 0.1f, 1, "input0.1"},  {0, 0.4f, 1, "input0.4"},   {0, 0.5f, 0, "input0.5"},
        {0, 0.09f, 0, "input0.09"}, {0.3f, 0, 1, "input0.3"},  {0, 0, 0, "input0"},
    };
    for (const Case& c : cases) {
        // A value the controller would not leave by chance: still 0.5 afterwards means it did not
        // touch the playback speed.
        anim->set_speed(0.5f);
        Stick(c.x, c.y);
        // 0.3 comes up twice, so without clearing, the line of an earlier case could pass for this
        // one.
        engine().log().ClearCaptured();
        StepPhysics(1);
        EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), c.speed) << c.x << "," << c.y;
        EXPECT_TRUE(Logged(c.line)) << c.line;
        // Only the standing band puts the playback speed back to normal.
        EXPECT_FLOAT_EQ(anim->speed(), c.speed == 0 ? 1.0f : 0.5f) << c.x << "," << c.y;
    }
}

TEST_F(BullTest, AHardTurnWithLittleForwardStickWalksAsIfPushedHalfAStickFurther) {
    controller->turnSpeed = 0.01f;  // barely turning: the walk is measured along one heading
    struct Case {
        float x, y, walk;  // metres per second at speed 5
    };
    // Walk is 5 × forward stick, with 0.5 added when the sideways push is hard and forward is
    // small: (0.2 + 0.5) × 5 = 3.5. At 0.7 sideways, or with 0.5 forward, nothing is added, giving
    // 1.0 and 2.5.
    for (Case c : {Case{0.8f, 0.2f, 3.5f}, Case{-0.8f, 0.2f, 3.5f}, Case{0, 0.7f, 3.5f}, Case{0.7f, 0.2f, 1.0f},
                   Case{0.8f, 0.5f, 2.5f}, Case{1, 0, 2.5f}}) {
        // Each case must start from rest, or the first step would close a gap other than the full
        // walk speed.
        body->set_velocity(Vector3::zero());
        Stick(c.x, c.y);
        StepPhysics(1);
        // The first step closes 0.02 × 20 of the gap.
        EXPECT_NEAR(HorizontalSpeed(), c.walk * 0.4f, 1e-3f) << c.x << "," << c.y;
        // Each step leaves 0.6 of the gap, so after 41 steps almost nothing of it remains.
        StepPhysics(40);
        EXPECT_NEAR(HorizontalSpeed(), c.walk, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(body->velocity().y, 0, 1e-5f);
    }
}

TEST_F(BullTest, PulledFullyBackItSpinsOnTheSpotAtAHundredTimesTurnSpeed) {
    controller->turnSpeed = 0.9f;  // 90 degrees a second
    struct Case {
        float x, y, degrees;  // turned in half a second
    };
    // Half a second at 90 degrees a second gives 45. Sideways stick adds its own share, 0.5 × 45 =
    // 22.5, hence 67.5, and the spin takes the sign of x. At -0.95 there is no spin yet, so 0.4
    // sideways at half back turns only 0.4 × 45 = 18.
    for (Case c : {Case{0, -1, 45}, Case{0.5f, -1, 67.5f}, Case{-0.5f, -1, -67.5f}, Case{0, -0.95f, 0},
                   Case{0.4f, -0.5f, 18}}) {
        // The heading carries over from case to case, so each turn is measured from where the last
        // one ended.
        const Quaternion start = bull->transform()->rotation();
        const Vector3 at = bull->transform()->position();
        Stick(c.x, c.y);
        StepPhysics(25);
        EXPECT_NEAR(Turned(start), c.degrees, 0.05f) << c.x << "," << c.y;
        EXPECT_LT(Vector3::Distance(bull->transform()->position(), at), 1e-4f) << "backwards it only spins";
        EXPECT_EQ(HorizontalSpeed(), 0.0f);
    }
}

TEST_F(BullTest, TheActionButtonStopsTheBullAndPlaysTheActionWhileIsActionHoldsItStill) {
    Stick(0, 1);
    StepPhysics(20);
    ASSERT_GT(HorizontalSpeed(), 4.0f);
    Vector3 atPress;
    // The velocity is read right after the call, before a physics step can speed the bull up again
    // under the stick that is still held forward.
    caller->action = [&] {
        ASSERT_TRUE(controller->Call("AttackBullBtn"));
        atPress = body->velocity();
    };
    Step();
    EXPECT_EQ(atPress, Vector3::zero());
    EXPECT_TRUE(anim->GetTrigger("Action"));

    // Cleared so that finding it set below proves the held steps set it, not the button press.
    anim->ResetTrigger("Action");
    controller->IsAction = true;
    const Vector3 at = bull->transform()->position();
    const Quaternion facing = bull->transform()->rotation();
    // Both axes pushed fully would walk and turn a free bull, so standing still here is the work
    // of IsAction.
    Stick(1, 1);
    StepPhysics(10);
    EXPECT_LT(Vector3::Distance(bull->transform()->position(), at), 1e-4f);
    EXPECT_EQ(bull->transform()->rotation(), facing);
    EXPECT_TRUE(anim->GetTrigger("Action")) << "set again every step while acting";
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 1.9f) << "the animation still follows the stick";
}

TEST_F(BullTest, HealthCountsDownUntilTheBullIsDeadAndDyingIsTheAnimationsTrigger) {
    controller->Health = 30;
    // maxhealth takes its value from Health when the frame runs, so Health has to be set first.
    Step();
    EXPECT_FLOAT_EQ(controller->maxhealth, 30);
    controller->TakeDamage(12.5f);
    EXPECT_FLOAT_EQ(controller->Health, 17.5f);
    // 17.5 - 20 = -2.5: health is not clamped at zero.
    controller->TakeDamage(20);
    EXPECT_FLOAT_EQ(controller->Health, -2.5f) << "reaching zero does nothing more";
    controller->set_IsDead(true);
    // Once IsDead is set, damage no longer changes Health.
    controller->TakeDamage(5);
    EXPECT_FLOAT_EQ(controller->Health, -2.5f);
    ASSERT_TRUE(controller->Call("Die"));
    EXPECT_TRUE(anim->GetTrigger("Death"));
    controller->Kill();
    EXPECT_TRUE(Logged("sss"));
}

TEST_F(BullTest, ABullWithoutItsRigidBodyIsNamedInAnErrorAndStillTurns) {
    GameObject* lame = Create("LameBull", bull->transform()->parent());
    lame->AddComponent<Animator>();
    auto* c = lame->AddComponent<BullController>();
    c->turnSpeed = 0.9f;
    Stick(1, 1);
    // 50 steps make one second, and full sideways stick at turnSpeed 0.9 turns 90 degrees in it.
    StepPhysics(50);
    EXPECT_TRUE(LoggedError("Farm/LameBull"));
    EXPECT_NEAR(Turned(lame, Quaternion::identity()), 90.0f, 0.1f);
    EXPECT_FLOAT_EQ(lame->GetComponent<Animator>()->GetFloat("Speed"), 1.9f);
}

// The farm's bull has its own stick, which sets no input axis: the player on
// foot beside it does not walk off while the bull runs.
TEST_F(BullTest, ItsOwnStickSteersItWithoutMovingTheAxesOfThePlayerOnFoot) {
    GameObject* canvasObject = Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* stickObject = Create("BullStick", canvasObject->transform());
    auto* rect = stickObject->AddComponent<RectTransform>();
    // Anchors and pivot in the bottom left corner make the stick cover 100 to 300 on both axes,
    // with its centre at (200, 200).
    rect->set_anchorMin({0, 0});
    rect->set_anchorMax({0, 0});
    rect->set_pivot({0, 0});
    rect->set_anchoredPosition({100, 100});
    rect->set_sizeDelta({200, 200});
    stickObject->AddComponent<Image>();
    auto* stick = stickObject->AddComponent<OnScreenJoystick>();
    stick->movementRange = 100;
    // With empty axis names the stick writes no axis; the controller reads it through its joystick
    // field instead.
    stick->horizontalAxis.clear();
    stick->verticalAxis.clear();
    controller->joystick = stick;
    Step();

    input().TouchBegin(1, {200, 280});  // 80 of 100 up from the centre
    Step();
    StepPhysics(1);
    EXPECT_NEAR(controller->input.y, 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 1.9f);
    EXPECT_EQ(input().GetAxisRaw("Vertical"), 0.0f);
    StepPhysics(30);
    // 0.8 of the stick × speed 5.
    EXPECT_NEAR(HorizontalSpeed(), 4.0f, 1e-3f);
}

// ---- its controls on screen, near the bull only

class BullControlsTest : public BullTest {
protected:
    void SetUp() override {
        BullTest::SetUp();
        owner = At("FarmOwner", {0, 10, 0});
        driver = At("Driver", {0, 10, 0});
        game = Create("GameManager")->AddComponent<GameManager>();
        game->ActivePlayer = owner;
        kit = Create("BullKit");
        controls = Create("BullControls")->AddComponent<NearbyControls>();
        controls->kit = kit;
        // Only the owner is listed, so the driver gets no controls even when standing beside the
        // bull.
        controls->players = {owner};
        controls->near = bull->transform();
        controls->distance = 15;
        controls->steered = controller;
        // Starts switched off, so a bull found enabled later was enabled by NearbyControls.
        controller->set_enabled(false);
    }
    GameObject* owner = nullptr;
    GameObject* driver = nullptr;
    GameManager* game = nullptr;
    GameObject* kit = nullptr;
    NearbyControls* controls = nullptr;
};

TEST_F(BullControlsTest, TheKitShowsAndTheBullListensOnlyForTheOwnerWithinReach) {
    struct Case {
        GameObject* who;
        float away;
        bool shown;
    };
    // The reach of 15 m is inclusive. In the last two cases the owner still stands 3 m away, so it
    // is the active player that decides, not who happens to be near.
    for (Case c : {Case{owner, 15, true}, Case{owner, 15.01f, false}, Case{owner, 3, true}, Case{driver, 3, false},
                   Case{nullptr, 3, false}}) {
        if (c.who) c.who->transform()->set_position({c.away, 10, 0});
        game->ActivePlayer = c.who;
        Step();
        EXPECT_EQ(kit->activeSelf(), c.shown) << c.away;
        EXPECT_EQ(controller->enabled(), c.shown) << c.away;
    }
    // The level's controls hidden (a cutscene): the kit goes with them and the bull is out of play.
    game->ActivePlayer = owner;
    owner->transform()->set_position({3, 10, 0});
    Step();
    ASSERT_TRUE(kit->activeSelf());
    // The kit is not a child of this object, so it does not vanish with it by itself;
    // NearbyControls has to hide it.
    controls->gameObject()->SetActive(false);
    Step();
    EXPECT_FALSE(kit->activeSelf());
    EXPECT_FALSE(controller->enabled());
}

TEST_F(BullControlsTest, WalkingOutOfReachStopsTheRunningBullAndItsAnimation) {
    Stick(0, 1);
    StepPhysics(20);
    ASSERT_GT(HorizontalSpeed(), 4.0f);
    // The stick stays forward, so what stops the bull is going out of play, not a released stick.
    owner->transform()->set_position({40, 10, 0});
    StepPhysics(1);
    EXPECT_FALSE(controller->enabled());
    EXPECT_EQ(HorizontalSpeed(), 0.0f);
    EXPECT_EQ(anim->GetFloat("Speed"), 0.0f);
    // The run above wrote input lines of its own, which would otherwise be found below.
    engine().log().ClearCaptured();
    StepPhysics(5);
    EXPECT_FALSE(Logged("input")) << "out of play it neither moves nor writes its input";
    EXPECT_EQ(HorizontalSpeed(), 0.0f);
}

}  // namespace
}  // namespace fh::test
