/*
 * Sets parameters on an Animator, steps whole frames and checks which state it is in afterwards.
 * The fixture hands over a controller without states: the parameter and trigger tests use it as it
 * is, the others call AddStates first. A parameter set between frames moves the controller during
 * the next Step, while Play changes the state without one.
 */
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "platform/animation/Animator.h"

using namespace fh;

namespace {

// A bull's controller: Idle -> Action on the "Action" trigger, any state -> Death
// while the "Dead" bool is set.
class AnimatorTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        anim = Create("Bull")->AddComponent<Animator>();
    }
    void AddStates() {
        anim->AddState("Idle");
        anim->AddState("Action");
        anim->AddState("Death");
        anim->AddTriggerTransition("Idle", "Action", "Action");
        // The empty source name means any state, and the last argument is the value of "Dead" that
        // fires the transition.
        anim->AddBoolTransition("", "Death", "Dead", true);
    }
    Animator* anim = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, ParametersReadTheirDefaultUntilSetAndKeepTheirType) {
    EXPECT_FALSE(anim->GetBool("Open"));
    EXPECT_EQ(anim->GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(anim->HasParameter("Speed"));
    anim->SetFloat("Speed", 1.9f);
    anim->SetBool("Open", true);
    anim->SetInteger("Lane", 3);
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 1.9f);
    EXPECT_TRUE(anim->GetBool("Open"));
    EXPECT_EQ(anim->GetInteger("Lane"), 3);

    anim->SetBool("Speed", true);  // a float stays a float
    EXPECT_TRUE(Logged("parameter \"Speed\" is a float, not a bool"));
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 1.9f);
    EXPECT_FALSE(anim->GetBool("Speed"));
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilResetWhenNothingConsumesIt) {
    anim->SetTrigger("Honk");
    Step(5);
    EXPECT_TRUE(anim->GetTrigger("Honk"));
    anim->ResetTrigger("Honk");
    EXPECT_FALSE(anim->GetTrigger("Honk"));
}

TEST_F(AnimatorTest, ATransitionConsumesItsTriggerOnce) {
    AddStates();
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->SetTrigger("Action");
    Step();
    EXPECT_EQ(anim->currentState(), "Action");
    EXPECT_FALSE(anim->GetTrigger("Action"));

    // Idle is where the trigger transition starts, so a trigger that was still set would lead to
    // Action again in this step.
    anim->Play("Idle");
    Step();
    EXPECT_EQ(anim->currentState(), "Idle");  // consumed: no second transition
}

TEST_F(AnimatorTest, BoolTransitionFromAnyStateAndStateTimeFollowsSpeed) {
    AddStates();
    anim->set_speed(2);
    Step(30);
    // 30 frames of 1/60 s at speed 2: 0.5 s × 2 = 1 s.
    EXPECT_NEAR(anim->stateTime(), 1.0f, 1e-4f);
    anim->SetBool("Dead", true);
    Step();
    EXPECT_EQ(anim->currentState(), "Death");
    Step();
    EXPECT_EQ(anim->currentState(), "Death");  // "any state" does not re-enter itself
    // The entering frame leaves the state time at 0, so one frame at speed 2 counts. Re-entering
    // each frame would hold it at 0.
    EXPECT_NEAR(anim->stateTime(), 2.0f / 60.0f, 1e-4f);
}

TEST_F(AnimatorTest, PlayingAnUnknownStateIsRefused) {
    AddStates();
    anim->Play("Fly");
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_TRUE(Logged("no state \"Fly\""));
}
