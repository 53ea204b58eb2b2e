/*
 * Runs small physics scenes for a counted number of fixed steps and compares positions,
 * velocities, contacts and ray hits with values worked out by hand. Scenes are built with the
 * fixture's helpers, and a body enters the simulation at the first step after it is made, which is
 * why many tests step once before acting on it. Changes to shapes, layers and destroyed objects
 * likewise show up after a step, while a velocity-change push or a switch to kinematic is visible
 * at once. Collision callbacks are gathered by recorder components attached before the contact
 * happens.
 */
#include <cmath>
#include <functional>
#include <string>

#include "PhysicsFixture.h"
#include "platform/physics/Physics.h"

namespace fh::test {
namespace {

// Seconds per physics step, used in the expected values below; it has to equal the step that
// Steps() advances by, so 50 steps are one second.
constexpr float kStep = 0.02f;

TEST_F(PhysicsTest, ADynamicBodyFallsAndLandsOnABox) {
    // The box is 1 high and centred at -0.5, so its top is at y = 0 and a crate one metre high
    // comes to rest with its centre at 0.5.
    Wall("Table", Vector3(0, -0.5f, 0), Vector3(4, 1, 4));
    Rigidbody* crate = Crate("Crate", Vector3(0, 3, 0));
    Recorder* crateLog = Record(crate->gameObject());
    Recorder* tableLog = Record(GameObject::Find("Table"));

    // After 0.2 s of free fall the speed is about 1.96, well past the 1.0 asked for below.
    Steps(10);
    EXPECT_LT(crate->transform()->position().y, 3.0f);
    EXPECT_LT(crate->velocity().y, -1.0f);
    // The 2.5 m drop takes about 0.71 s, or 36 steps, so over 100 steps of the 150 are left for
    // settling and for the Stay callbacks.
    Steps(140);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(crate->velocity().magnitude(), 0.0f, 0.05f);
    EXPECT_NEAR(crate->transform()->position().x, 0.0f, 0.01f);

    EXPECT_EQ(crateLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(tableLog->Count("CollisionEnter"), 1);
    EXPECT_GT(crateLog->Count("CollisionStay"), 50);
    EXPECT_EQ(crateLog->Count("CollisionExit"), 0);

    // What the crate heard: the table below, moving up relative to it, pushing up.
    const Collision& hit = crateLog->collisions.front();
    EXPECT_EQ(hit.gameObject->name(), "Table");
    EXPECT_EQ(hit.rigidbody, nullptr);
    // Relative velocity is the other object's minus the listener's own: the table's 0 minus the
    // crate's -7 or so gives about +7 here, and about -7 for the table.
    EXPECT_GT(hit.relativeVelocity.y, 5.0f);
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_GT(hit.GetContact(0).normal.y, 0.9f);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.1f);  // it sank in a little on the first step
    // The table heard the same touch from its side.
    const Collision& seen = tableLog->collisions.front();
    EXPECT_EQ(seen.rigidbody, crate);
    EXPECT_LT(seen.relativeVelocity.y, -5.0f);
    EXPECT_LT(seen.GetContact(0).normal.y, -0.9f);
}

// Keeps the impulse of every collision callback its object hears.
struct ImpulseLog final : Component {
    std::vector<Vector3> enters, stays;
    void OnCollisionEnter(Collision& c) override { enters.push_back(c.impulse); }
    void OnCollisionStay(Collision& c) override { stays.push_back(c.impulse); }
};

TEST_F(PhysicsTest, TheCollisionCarriesTheSolversImpulseSeenFromEachSide) {
    constexpr float kMass = 10;
    Wall("Table", Vector3(0, -0.5f, 0), Vector3(4, 1, 4));
    Rigidbody* crate = Crate("Crate", Vector3(0, 0.55f, 0), kMass);
    // The crate's underside starts 0.05 above the table and moves 0.2 a step, so it hits almost at
    // once and gravity adds little to its momentum of 10 * 10 = 100.
    crate->set_velocity({0, -10, 0});
    auto* mine = crate->gameObject()->AddComponent<ImpulseLog>();
    auto* table = GameObject::Find("Table")->AddComponent<ImpulseLog>();
    // Stops at the step that brings the first Enter, so the impulse is read before later steps add
    // Stay entries; the limit of five keeps a missed contact from looping on.
    for (int i = 0; i < 5 && mine->enters.empty(); ++i) Steps(1);
    ASSERT_EQ(mine->enters.size(), 1u);
    ASSERT_EQ(table->enters.size(), 1u);
    // The hit stops the crate: about its momentum, pushed up; the table the other way.
    EXPECT_NEAR(mine->enters[0].y, kMass * 10.0f, kMass * 10.0f * 0.25f);
    EXPECT_NEAR(mine->enters[0].x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(table->enters[0].y, -mine->enters[0].y);
    // At rest the table holds up the crate's weight, step by step.
    Steps(60);
    ASSERT_FALSE(mine->stays.empty());
    // Gravity adds 10 * 9.81 * 0.02 = 1.96 of downward momentum each step, and the contact has to
    // cancel just that.
    EXPECT_NEAR(mine->stays.back().y, kMass * 9.81f * kStep, kMass * 9.81f * kStep * 0.1f);
}

TEST_F(PhysicsTest, CollisionExitWhenABodyIsLiftedOff) {
    Ground();
    Rigidbody* crate = Crate("Crate", Vector3(0, 0.5f, 0));
    Recorder* log = Record(crate->gameObject());
    Steps(5);
    ASSERT_EQ(log->Count("CollisionEnter"), 1);
    // The jump takes the crate out of contact without a collision of its own; the next step
    // notices the lost contact and reports a single Exit.
    crate->transform()->set_position(Vector3(0, 5, 0));
    Steps(1);
    EXPECT_EQ(log->Count("CollisionExit"), 1);
}

TEST_F(PhysicsTest, CodeMovingADynamicBodyTeleportsItAndItFallsOnFromThere) {
    Rigidbody* crate = Crate("Crate", Vector3(0, 10, 0));
    Steps(5);
    crate->transform()->set_position(Vector3(50, 20, 0));
    Steps(1);
    EXPECT_NEAR(crate->position().x, 50.0f, 1e-4f);
    EXPECT_LT(crate->position().y, 20.0f);
    EXPECT_GT(crate->position().y, 19.5f);
    // Six steps of falling give about -1.18. Had the move reset the velocity, the one step since
    // would give only -0.2 and fail here.
    EXPECT_LT(crate->velocity().y, -0.5f);  // kept its fall speed
}

TEST_F(PhysicsTest, KinematicBodyStopsAtOnceAndHoldsAgainstGravityAndForces) {
    Rigidbody* crate = Crate("Crate", Vector3(0, 10, 0));
    Steps(20);
    ASSERT_LT(crate->velocity().y, -2.0f);
    crate->set_isKinematic(true);
    // Checked before any further step: the switch itself clears the fall speed of about -3.9.
    EXPECT_EQ(crate->velocity(), Vector3::zero());
    Vector3 held = crate->transform()->position();
    for (int i = 0; i < 30; ++i) {
        // Pushed anew before every step because a force lasts one step only; the exact comparisons
        // below allow no drift at all from thirty pushes.
        crate->AddForce(Vector3(500, 500, 0));
        crate->AddTorque(Vector3(0, 100, 0), ForceMode::Impulse);
        Steps(1);
    }
    EXPECT_EQ(crate->transform()->position(), held);
    EXPECT_EQ(crate->transform()->rotation(), Quaternion::identity());

    // It stays where its transform puts it, and rays find it there.
    crate->transform()->set_position(Vector3(5, 2, 0));
    Steps(1);
    EXPECT_EQ(crate->transform()->position(), Vector3(5, 2, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(5, 10, 0), Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody, crate);
    // The crate's centre is at y = 2 and its half height is 0.5, so the ray from above meets the
    // top at 2.5.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);

    crate->set_isKinematic(false);
    Steps(10);
    EXPECT_LT(crate->transform()->position().y, 2.0f);
}

TEST_F(PhysicsTest, KinematicMovePositionPushesADynamicBody) {
    Ground();
    Rigidbody* crate = Crate("Crate", Vector3(0, 0.5f, 0));
    GameObject* go = At("Pusher", Vector3(-2, 0.5f, 0));
    AddBox(go, Vector3(1, 1, 1));
    Rigidbody* pusher = Body(go, 1.0f, true);
    Steps(5);
    for (int i = 0; i < 50; ++i) {
        // Each step moves the pusher 4 * 0.02 = 0.08, so 50 steps carry it 4 m, from -2 to 2. The
        // target is built from the current position, so every call needs its own step before the
        // next one.
        pusher->MovePosition(pusher->position() + Vector3(4 * kStep, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(go->transform()->position().x, 2.0f, 1e-3f);
    // The pusher's front face ends at x = 2.5, which puts a crate shoved ahead of it at about 3;
    // the bound leaves room for some overlap.
    EXPECT_GT(crate->transform()->position().x, 2.4f);
}

// One step of each force mode on a 2 kg body without gravity.
struct ForceCase {
    ForceMode mode;
    float expectedVelocity;  // along x after one step of a push of 10
};

// Runs the same scene once for each ForceCase in the Modes list below.
class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityByMassAndStepAsTheModeSays) {
    Rigidbody* rb = Crate("Crate", Vector3::zero(), 2.0f);
    rb->set_useGravity(false);
    // Builds the body into the world first, so the push acts on a body already simulated and
    // exactly one step follows it.
    Steps(1);
    rb->AddForce(Vector3(10, 0, 0), GetParam().mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedVelocity, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
    Steps(1);  // forces last one step only
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedVelocity, 1e-4f);
}

// For a push of 10 on 2 kg: Force gives 10 / 2 * 0.02 = 0.1, Acceleration ignores mass and gives
// 0.2, Impulse ignores the step and gives 5, VelocityChange ignores both and gives 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2.0f * kStep},
                                           ForceCase{ForceMode::Acceleration, 10.0f * kStep},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(PhysicsTest, RelativeForceAndTorqueFollowTheBodysAxes) {
    Rigidbody* rb = Crate("Crate", Vector3::zero());
    rb->set_useGravity(false);
    rb->transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // forward is now +x
    Steps(1);
    rb->AddRelativeForce(Vector3(0, 0, 3), ForceMode::VelocityChange);
    // No step runs between the push and this check, since a velocity change applies at once. Local
    // +z has become world +x, so the whole 3 shows up on x.
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-4f);
    rb->AddRelativeTorque(Vector3(0, 0, 2), ForceMode::VelocityChange);
    EXPECT_NEAR(rb->angularVelocity().x, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, DragSlowsABodyDown) {
    Rigidbody* rb = Crate("Crate", Vector3::zero());
    rb->set_useGravity(false);
    rb->set_drag(1.0f);
    rb->set_velocity(Vector3(10, 0, 0));
    Steps(50);  // one second
    // Drag divides the velocity by 1 + drag * step each step, leaving about 3.72 after 50.
    // Multiplying by 1 - drag * step instead would leave 3.64, outside the tolerance.
    float expected = 10.0f * std::pow(1.0f / (1.0f + kStep), 50.0f);
    EXPECT_NEAR(rb->velocity().x, expected, 0.05f);
}

struct ConstraintCase {
    const char* name;
    RigidbodyConstraints constraints;
    bool falls;   // under gravity
    bool spins;   // under a torque about y
};

// Runs one scene per ConstraintCase; each flag says whether that motion must happen, so a
// constraint that freezes too much fails just like one that freezes too little.
class ConstraintTest : public PhysicsTest, public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(ConstraintTest, FrozenAxesHold) {
    Rigidbody* rb = Crate("Crate", Vector3(0, 10, 0));
    rb->set_constraints(GetParam().constraints);
    for (int i = 0; i < 20; ++i) {
        rb->AddTorque(Vector3(0, 50, 0));
        Steps(1);
    }
    // A free body drops about 0.8 in these 20 steps, so 9.9 clearly separates falling from held.
    EXPECT_EQ(rb->transform()->position().y < 9.9f, GetParam().falls) << GetParam().name;
    EXPECT_EQ(std::fabs(rb->angularVelocity().y) > 1.0f, GetParam().spins) << GetParam().name;
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores. The combined case freezes x but not y, so the body must still fall.
INSTANTIATE_TEST_SUITE_P(
    Constraints, ConstraintTest,
    ::testing::Values(ConstraintCase{"none", RigidbodyConstraints::None, true, true},
                      ConstraintCase{"freeze_y", RigidbodyConstraints::FreezePositionY, false, true},
                      ConstraintCase{"freeze_rotation", RigidbodyConstraints::FreezeRotation, true, false},
                      ConstraintCase{"freeze_rotation_y_and_x_position",
                                     RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezePositionX, true,
                                     false},
                      ConstraintCase{"freeze_all", RigidbodyConstraints::FreezeAll, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SettingConstraintsReplacesTheEarlierOnes) {
    Rigidbody* rb = Crate("Crate", Vector3(0, 10, 0));
    rb->set_constraints(RigidbodyConstraints::FreezePositionY);
    Steps(10);
    EXPECT_EQ(rb->transform()->position().y, 10.0f);
    // If the new flags were added to the old ones, y would stay frozen and the body would still be
    // at 10; released, it drops about 0.2 in ten steps.
    rb->set_constraints(RigidbodyConstraints::FreezePositionX);
    Steps(10);
    EXPECT_LT(rb->transform()->position().y, 9.9f);
}

TEST_F(PhysicsTest, ExplosionPushesAwayFromTheCentreFallingOffLinearly) {
    // Without gravity the explosion is the only thing that gives these bodies a velocity.
    auto floating = [&](const char* name, Vector3 p) {
        Rigidbody* rb = Crate(name, p);
        rb->set_useGravity(false);
        return rb;
    };
    Rigidbody* near = floating("Near", Vector3(2, 0, 0));
    Rigidbody* side = floating("Side", Vector3(0, 0, -3));
    Rigidbody* far = floating("Far", Vector3(6, 0, 0));
    Rigidbody* lifted = floating("Lifted", Vector3(-2, 0, 0));
    Steps(1);
    // The push is 10 * (1 - distance / 4), measured to the body's centre: 5 for Near at 2, 2.5 for
    // Side at 3, and nothing for Far at 6.
    for (Rigidbody* rb : {near, side, far}) rb->AddExplosionForce(10, Vector3::zero(), 4, 0, ForceMode::VelocityChange);
    lifted->AddExplosionForce(10, Vector3::zero(), 4, 2, ForceMode::VelocityChange);

    EXPECT_NEAR(near->velocity().x, 5.0f, 1e-4f);  // half way out: half the push
    EXPECT_NEAR(near->velocity().y, 0.0f, 1e-5f);
    EXPECT_NEAR(side->velocity().z, -2.5f, 1e-4f);
    EXPECT_EQ(far->velocity(), Vector3::zero());   // beyond the radius
    // The upwards modifier lowers the centre for the direction only.
    EXPECT_NEAR(lifted->velocity().magnitude(), 5.0f, 1e-4f);
    // With the centre lowered by 2, the direction to (-2, 0, 0) is (-2, 2, 0), half left and half
    // up. The strength still uses the true distance of 2, so the length stays 5.
    EXPECT_NEAR(lifted->velocity().x, -5.0f / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(lifted->velocity().y, 5.0f / std::sqrt(2.0f), 1e-3f);
}

TEST_F(PhysicsTest, ExplosionWithForceModeUsesMass) {
    Rigidbody* heavy = Crate("Heavy", Vector3(1, 0, 0), 4.0f);
    heavy->set_useGravity(false);
    Steps(1);
    heavy->AddExplosionForce(100, Vector3::zero(), 2, 0, ForceMode::Impulse);
    // Half way out the impulse is 50, and dividing by 4 kg gives 12.5.
    EXPECT_NEAR(heavy->velocity().x, 100.0f * 0.5f / 4.0f, 1e-3f);
}

TEST_F(PhysicsTest, SleepingBodyHoldsUntilWokenUp) {
    Rigidbody* rb = Crate("Crate", Vector3(0, 10, 0));
    Steps(1);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    // Awake, the body would drop about 0.8 in this time; the small tolerance below only covers the
    // step it took before falling asleep.
    Steps(20);
    EXPECT_NEAR(rb->transform()->position().y, 10.0f, 0.01f);
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    Steps(20);
    EXPECT_LT(rb->transform()->position().y, 9.5f);
}

// Put to sleep as it is made (before any step has built it into the world), a
// body stays asleep through its build and through later rebuilds, until
// something touches it.
TEST_F(PhysicsTest, ABodyPutToSleepBeforeItsFirstStepStaysAsleepUntilSomethingHitsIt) {
    Rigidbody* rb = Crate("Crate", Vector3(0, 10, 0));
    rb->Sleep();
    Steps(20);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_NEAR(rb->transform()->position().y, 10.0f, 1e-4f);
    // The added box reaches up to y = 10 + 1 + 0.25 = 11.25, so it is this new part that the
    // falling crate strikes first.
    AddBox(rb->gameObject(), Vector3(0.5f, 0.5f, 0.5f))->set_center({0, 1, 0});  // a rebuild of its shape
    Steps(5);
    EXPECT_TRUE(rb->IsSleeping());
    Rigidbody* falling = Crate("Falling", Vector3(0, 13, 0));
    // The other crate's underside starts at 12.5 and falls 1.25 m in about 25 steps, which leaves
    // some 35 for the woken body to drop below 9.5.
    Steps(60);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(rb->transform()->position().y, 9.5f);
    (void)falling;
}

TEST_F(PhysicsTest, AForceWakesASleepingBody) {
    Rigidbody* rb = Crate("Crate", Vector3(0, 10, 0));
    rb->set_useGravity(false);
    Steps(1);
    rb->Sleep();
    rb->AddForce(Vector3(0, 0, 1), ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    Steps(10);
    // Moving at 1 m/s for ten steps covers 0.2 m, so the push not only woke the body but was kept.
    EXPECT_GT(rb->transform()->position().z, 0.1f);
}

TEST_F(PhysicsTest, IgnoredLayersFallThroughEachOther) {
    GameObject* ground = Ground();
    ground->set_layer(8);
    Rigidbody* ghost = Crate("Ghost", Vector3(0, 2, 0));
    ghost->gameObject()->set_layer(9);
    Rigidbody* solid = Crate("Solid", Vector3(5, 2, 0));
    world().IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, because ignoring a pair has to hold in both orders; layer 8
    // against itself stays unaffected.
    EXPECT_TRUE(world().GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(world().GetIgnoreLayerCollision(8, 8));
    Steps(75);
    EXPECT_LT(ghost->transform()->position().y, -2.0f);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.05f);

    // Changing an object's layer later takes effect at the next step.
    solid->gameObject()->set_layer(9);
    Steps(50);
    EXPECT_LT(solid->transform()->position().y, -1.0f);
}

TEST_F(PhysicsTest, CompoundBodyOfChildCollidersLandsAndReportsToBothObjects) {
    Ground();
    GameObject* cart = At("Cart", Vector3(0, 2, 0));
    // The only Rigidbody sits on the parent, so the boxes of both children become parts of this
    // one body.
    Rigidbody* rb = Body(cart, 10.0f);
    GameObject* left = Create("LeftBlock", cart->transform());
    left->transform()->set_localPosition(Vector3(-1, 0, 0));
    AddBox(left, Vector3::one());
    GameObject* right = Create("RightBlock", cart->transform());
    right->transform()->set_localPosition(Vector3(1, 0, 0));
    AddBox(right, Vector3::one());
    Recorder* cartLog = Record(cart);
    Recorder* leftLog = Record(left);
    Steps(100);
    EXPECT_NEAR(cart->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(left->transform()->position().x, -1.0f, 0.05f);  // children ride along
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0.0f, 1e-3f);
    EXPECT_EQ(leftLog->Count("CollisionEnter"), 1);
    // The parent hears the contacts of all its blocks, while LeftBlock hears just its own.
    EXPECT_EQ(cartLog->Count("CollisionEnter"), 2);  // one per block
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 5, 0), Vector3::down(), hit));
    // A hit names the object of the collider that was struck, but its rigidbody and transform are
    // those of the body that owns it.
    EXPECT_EQ(hit.gameObject, right);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, cart->transform());
}

TEST_F(PhysicsTest, ABodyWhoseOnlyColliderWasDestroyedCanStillBeChangedBeforeTheNextStep) {
    struct Case {
        const char* what;
        std::function<void(Rigidbody&)> change;
    };
    const Case cases[] = {
        {"mass", [](Rigidbody& rb) { rb.set_mass(3.0f); }},
        {"kinematic and back", [](Rigidbody& rb) { rb.set_isKinematic(true); rb.set_isKinematic(false); }},
    };
    Ground();
    for (const Case& c : cases) {
        Rigidbody* rb = Crate(std::string("Crate ") + c.what, Vector3(0, 0.5f, 0));
        Steps(5);
        ASSERT_NEAR(rb->transform()->position().y, 0.5f, 0.05f) << c.what;
        Object::Destroy(rb->GetComponent<BoxCollider>());
        Steps(1);  // gone at the end of this frame; the body still holds the old shape
        c.change(*rb);
        // Ten steps of free fall lower the crate about 0.22, from 0.5 to roughly 0.28, just under
        // the bound.
        Steps(10);
        // Without a collider nothing holds the body up.
        EXPECT_LT(rb->transform()->position().y, 0.3f) << c.what;
        // The next case builds its crate at the same spot, so this one has to be gone first; the
        // step completes the destruction.
        Object::Destroy(rb->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsTest, ScaleOfTheTransformScalesTheShape) {
    GameObject* wall = Wall("Wall", Vector3::zero(), Vector3::one());
    wall->transform()->set_localScale(Vector3(4, 2, 1));
    Steps(1);
    Bounds b = wall->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.size().x, 4.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
    RaycastHit hit;
    // x = 1.9 lies inside the scaled half width of 2 but far outside the unscaled 0.5, so the
    // query shape must have been scaled too, not just the reported bounds.
    EXPECT_TRUE(Physics::Raycast(Vector3(1.9f, 5, 0), Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, EqualBoxesShareAShapeAndAChangedOneGetsItsOwn) {
    // Traffic: many cars of one size. Resizing one car or removing another must
    // leave the rest with the shape they had.
    const size_t before = world().shapes().size();
    GameObject* a = Wall("A", Vector3(0, 0, 0), Vector3(2, 1, 4));
    GameObject* b = Wall("B", Vector3(10, 0, 0), Vector3(2, 1, 4));
    GameObject* c = Wall("C", Vector3(20, 0, 0), Vector3(2, 1, 4));
    Steps(1);
    // Three equal boxes add a single shape to the world's store.
    EXPECT_EQ(world().shapes().size(), before + 1);

    b->GetComponent<BoxCollider>()->set_size(Vector3(6, 1, 4));
    Object::Destroy(c);
    Steps(1);
    // A still holds the old shape, although C is gone, and B now has one of its own, hence two
    // more than at the start.
    EXPECT_EQ(world().shapes().size(), before + 2);
    EXPECT_NEAR(a->GetComponent<BoxCollider>()->bounds().size().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b->GetComponent<BoxCollider>()->bounds().size().x, 6.0f, 1e-4f);
    RaycastHit hit;
    // Exactly on the edge of the unchanged box, and just inside the grown one's.
    EXPECT_TRUE(Physics::Raycast(Vector3(0.999f, 5, 0), Vector3::down(), hit));
    EXPECT_FALSE(Physics::Raycast(Vector3(1.01f, 5, 0), Vector3::down(), hit));
    // B is centred at 10 with a half width of 3, so its edge is at 13.
    EXPECT_TRUE(Physics::Raycast(Vector3(12.99f, 5, 0), Vector3::down(), hit));
}

}  // namespace
}  // namespace fh::test
