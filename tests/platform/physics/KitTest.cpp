/*
 * Drives the vehicle, helicopter and character controllers through real physics steps and checks
 * where they end up, how fast they go and what they report. The fixtures build a small scene, then
 * a test sets inputs, runs steps and compares the outcome with a band that leaves room for contact
 * and damping. One step is 0.02 s, so Steps(50) is one second, and the distances and speeds
 * expected below follow from that. Later tests feed the same controllers from InputSystem instead
 * of SetInput, and the last two check when physics queries see a changed collider or transform.
 */
#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Physics.h"
#include "platform/physics/HelicopterController.h"
#include "platform/physics/VehicleController.h"

namespace fh::test {
namespace {

// A one-tonne truck on flat ground, settled on its suspension.
class VehicleTest : public PhysicsTest {
protected:
    // The box is 0.8 high and centred 0.4 above the truck's origin, so its underside is level with
    // the origin and the suspension has room to work below it. The 75 steps give the truck 1.5 s
    // to drop from y = 1 and stop bouncing; without them the tests would start with a falling
    // truck.
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground(400);
        truck = At("Truck", Vector3(0, 1.0f, 0));
        BoxCollider* chassis = AddBox(truck, Vector3(1.8f, 0.8f, 4.0f));
        chassis->set_center(Vector3(0, 0.4f, 0));
        body = Body(truck, 1000.0f);
        vehicle = truck->AddComponent<VehicleController>();
        Steps(75);
    }
    float Z() const { return truck->transform()->position().z; }

    GameObject* truck = nullptr;
    Rigidbody* body = nullptr;
    VehicleController* vehicle = nullptr;
};

TEST_F(VehicleTest, SettlesOnItsWheels) {
    EXPECT_EQ(vehicle->WheelsOnGround(), 4);
    // Wheel centre at radius 0.4 above the road, sagging below the 0.3 m rest length.
    float mountHeight = truck->transform()->position().y;
    // With 0.4 taken off for the wheel radius, the two bounds leave a spring length between 0.05
    // and 0.3: compressed by the load, but not flattened.
    EXPECT_GT(mountHeight, 0.45f);
    EXPECT_LT(mountHeight, 0.7f);
    EXPECT_LT(vehicle->CurrentSpeed(), 0.5f);
}

TEST_F(VehicleTest, ThrottleAcceleratesForwardAndSpeedIsInKmPerHour) {
    vehicle->SetInput(1, 0, 0);
    Steps(50);
    float early = vehicle->CurrentSpeed();
    Steps(100);
    float later = vehicle->CurrentSpeed();
    EXPECT_GT(early, 5.0f);
    // The readings are taken after 1 s and 3 s, so this shows that the truck is still gaining
    // speed and did not just get one push at the start.
    EXPECT_GT(later, early + 5.0f);
    EXPECT_GT(Z(), 5.0f);
    EXPECT_NEAR(truck->transform()->position().x, 0.0f, 0.2f);
    // The factor 3.6 turns metres per second into km/h, so a body moving at 5 m/s must read 18.
    EXPECT_NEAR(later, body->velocity().magnitude() * 3.6f, 1e-3f);
    EXPECT_NEAR(vehicle->ForwardSpeed(), later, 0.5f);
}

TEST_F(VehicleTest, ReverseDrivesBackwards) {
    vehicle->SetInput(-1, 0, 0);
    Steps(100);
    EXPECT_LT(Z(), -1.0f);
    // ForwardSpeed carries a sign and goes negative in reverse, while CurrentSpeed is a magnitude
    // and stays positive, so the two checks need opposite signs.
    EXPECT_LT(vehicle->ForwardSpeed(), -3.0f);
    EXPECT_GT(vehicle->CurrentSpeed(), 3.0f);
}

TEST_F(VehicleTest, PositiveSteeringTurnsRight) {
    vehicle->SetInput(1, 1, 0);
    Steps(150);
    EXPECT_GT(truck->transform()->position().x, 2.0f);
    EXPECT_GT(truck->transform()->eulerAngles().y, 20.0f);
    // The upper bound rejects a left turn that is reported as a large positive angle, such as 340
    // for 20 degrees to the left, which would pass the lower bound alone.
    EXPECT_LT(truck->transform()->eulerAngles().y, 180.0f);
}

TEST_F(VehicleTest, BrakeBringsItToRest) {
    vehicle->SetInput(1, 0, 0);
    Steps(100);
    // Guards the final check: a truck that had not picked up speed would also be below 0.5 after
    // braking.
    ASSERT_GT(vehicle->CurrentSpeed(), 15.0f);
    vehicle->SetInput(0, 0, 1);
    Steps(100);
    EXPECT_LT(vehicle->CurrentSpeed(), 0.5f);
}

TEST_F(VehicleTest, StopsDeadWhenMadeKinematicAndDrivesAgainAfter) {
    vehicle->SetInput(1, 0, 0);
    Steps(100);
    ASSERT_GT(vehicle->CurrentSpeed(), 15.0f);
    body->set_isKinematic(true);
    // Read before any further step runs, so the speed has to drop to zero with the switch itself
    // and not at the next update.
    EXPECT_EQ(vehicle->CurrentSpeed(), 0.0f);
    Vector3 parked = truck->transform()->position();
    Steps(50);  // throttle still held
    EXPECT_EQ(truck->transform()->position(), parked);
    EXPECT_EQ(vehicle->CurrentSpeed(), 0.0f);
    EXPECT_EQ(vehicle->WheelsOnGround(), 0);

    body->set_isKinematic(false);
    // SetInput is not called again, so the throttle given before the stop has to survive the
    // kinematic period and move the truck once the body is dynamic.
    Steps(100);
    EXPECT_GT(Z(), parked.z + 2.0f);
}

TEST_F(VehicleTest, TopSpeedCutsTheDrive) {
    // The limit is in km/h, like CurrentSpeed. After 8 s of full throttle the speed may overshoot
    // 20 by up to 4, and the lower bound of 15 shows that the drive is cut near the limit and not
    // far below it.
    vehicle->topSpeed = 20.0f;
    vehicle->SetInput(1, 0, 0);
    Steps(400);
    EXPECT_LT(vehicle->CurrentSpeed(), 24.0f);
    EXPECT_GT(vehicle->CurrentSpeed(), 15.0f);
}

TEST_F(VehicleTest, WheelVisualsFollowTheWheels) {
    // The visual is a child of the truck, but the checks read its world position, so they hold
    // only if the wheel's pose is right after the parent's motion is applied.
    GameObject* wheel = Create("WheelFL", truck->transform());
    vehicle->wheelVisuals[VehicleController::FrontLeft] = wheel->transform();
    vehicle->SetInput(1, 0, 0);
    Steps(20);
    Vector3 p = wheel->transform()->position();
    EXPECT_NEAR(p.x, -0.8f, 0.05f);
    EXPECT_NEAR(p.y, 0.4f, 0.05f);  // wheel centre one radius above the road
    // The front left wheel sits 0.8 to the left of the truck's origin and 1.3 ahead of it. Z() is
    // read after the same steps, so the distance driven cancels out.
    EXPECT_NEAR(p.z, Z() + 1.3f, 0.05f);
    EXPECT_NE(wheel->transform()->localRotation(), Quaternion::identity());  // rolled
}

TEST_F(PhysicsTest, VehicleWithoutABodySaysSo) {
    // The cart has no body at all. The component must log an error and keep reporting zero speed,
    // even with the throttle held.
    GameObject* go = At("Cart", Vector3::zero());
    go->AddComponent<VehicleController>()->SetInput(1, 0, 0);
    Steps(2);
    EXPECT_TRUE(LoggedError("needs a Rigidbody"));
    EXPECT_EQ(go->GetComponent<VehicleController>()->CurrentSpeed(), 0.0f);
}

class HelicopterTest : public PhysicsTest {
protected:
    // There is no ground here, and the 50 m start height only gives the height checks a reference.
    // The maximum force of 2000 N is about twice the weight, which leaves room both to climb and
    // to sink.
    void SetUp() override {
        PhysicsTest::SetUp();
        heli = At("Helicopter", Vector3(0, 50, 0));
        AddBox(heli, Vector3(2, 2, 4));
        body = Body(heli, 100.0f);  // weighs 981 N
        kit = heli->AddComponent<HelicopterController>();
        kit->MaxEngineForce = 2000.0f;
        kit->engineForceFall = 0.0f;  // holds whatever force it is given
    }
    float Y() const { return heli->transform()->position().y; }

    GameObject* heli = nullptr;
    Rigidbody* body = nullptr;
    HelicopterController* kit = nullptr;
};

TEST_F(HelicopterTest, ClimbsAboveItsWeightAndSinksBelowIt) {
    // The surplus over the weight is 1300 - 981 = 319 N, or about 3.2 m/s² for 100 kg. One second
    // of that gives roughly 3.2 m/s and 1.6 m before damping, well above the thresholds.
    kit->set_EngineForce(1300.0f);
    Steps(50);
    EXPECT_GT(Y(), 50.5f);
    EXPECT_GT(body->velocity().y, 0.5f);
    EXPECT_NEAR(kit->EngineForce(), 1300.0f, 1e-3f);

    kit->set_EngineForce(600.0f);
    float top = Y();
    // The helicopter is still rising when the force drops. At about -3.8 m/s² it needs most of a
    // second to lose its climb speed and then more time to fall back past the height noted in top,
    // hence two seconds.
    Steps(100);
    EXPECT_LT(Y(), top);
    EXPECT_LT(body->velocity().y, -0.5f);
}

TEST_F(HelicopterTest, EngineForceRisesWithLiftToTheMaximumAndFallsWithout) {
    kit->engineForceRise = 1000.0f;
    kit->engineForceFall = 1000.0f;
    kit->SetInput(1, 0, 0);
    Steps(50);  // one second of full lift
    EXPECT_NEAR(kit->EngineForce(), 1000.0f, 1.0f);
    Steps(100);
    // Rising at 1000 N per second for three seconds would give 3000, so an exact match with the
    // maximum shows the clamp. The fall below is checked the same way against zero.
    EXPECT_EQ(kit->EngineForce(), kit->MaxEngineForce);
    kit->SetInput(0, 0, 0);
    Steps(50);
    EXPECT_NEAR(kit->EngineForce(), 1000.0f, 1.0f);
    Steps(100);
    EXPECT_EQ(kit->EngineForce(), 0.0f);
}

TEST_F(HelicopterTest, SpinTurnsItAboutItsOwnUpAxis) {
    // This force equals the weight, so the helicopter hovers while the spin is measured.
    kit->set_EngineForce(981.0f);
    kit->spinForce = 400.0f;
    Steps(25);
    EXPECT_GT(body->angularVelocity().y, 0.5f);
    EXPECT_NEAR(body->angularVelocity().x, 0.0f, 0.05f);
    EXPECT_NEAR(body->angularVelocity().z, 0.0f, 0.05f);

    // The steady spinForce is cleared first so that it does not work against the single opposite
    // push from Spin.
    kit->spinForce = 0;
    float before = body->angularVelocity().y;
    kit->Spin(-4000.0f);
    Steps(1);
    EXPECT_LT(body->angularVelocity().y, before);
}

TEST_F(HelicopterTest, PitchInputTipsTheNoseDownAndFliesForward) {
    kit->set_EngineForce(1100.0f);
    kit->SetInput(0, 1, 0);
    Steps(20);
    // A forward vector with y below -0.1 means the nose has dropped by about 6 degrees or more. A
    // positive turn rate about x is nose down here, which the next check relies on.
    EXPECT_LT((heli->transform()->rotation() * Vector3::forward()).y, -0.1f);
    EXPECT_GT(body->angularVelocity().x, 0.1f);
    EXPECT_GT(body->velocity().z, 0.2f);  // the tilted rotor pulls forward
}

TEST_F(HelicopterTest, YawInputTurnsRightAndLevellingRightsItAgain) {
    kit->set_EngineForce(981.0f);
    kit->SetInput(0, 0, 1);
    Steps(20);
    EXPECT_GT(body->angularVelocity().y, 0.1f);
    kit->SetInput(0, 0, 0);
    // Clears the turn rate left by the yaw input, so that the recovery starts from the 20 degree
    // roll alone.
    body->set_angularVelocity(Vector3::zero());
    heli->transform()->set_rotation(Quaternion::Euler(0, 0, 20));  // knocked sideways
    Steps(150);
    // The angle between the two up vectors ignores heading, so only the remaining tilt counts.
    EXPECT_LT(Vector3::Angle(heli->transform()->up(), Vector3::up()), 5.0f);
}

// A walker on open ground with a wall ahead.
class CharacterTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground();
        walker = At("Farmer", Vector3::zero());
        mover = walker->AddComponent<CharacterMover>();
        Steps(1);
    }
    GameObject* walker = nullptr;
    CharacterMover* mover = nullptr;
};

TEST_F(CharacterTest, WalksForwardOnTheGround) {
    mover->SetInput(1, 0);
    Steps(50);
    Vector3 p = walker->transform()->position();
    // One second at the walking speed of 4 m/s gives 4 m.
    EXPECT_NEAR(p.z, 4.0f, 0.1f);
    EXPECT_NEAR(p.y, 0.0f, 0.01f);
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(mover->velocity().z, 4.0f, 0.1f);
    // It made its own capsule on a kinematic body.
    ASSERT_NE(walker->GetComponent<CapsuleCollider>(), nullptr);
    EXPECT_TRUE(walker->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(CharacterTest, TurnsAtItsTurnRate) {
    mover->SetInput(0, 1);
    Steps(25);  // half a second at 120 degrees per second
    EXPECT_NEAR(walker->transform()->eulerAngles().y, 60.0f, 0.5f);
    // Turning without forward input must happen on the spot.
    EXPECT_NEAR(walker->transform()->position().z, 0.0f, 1e-4f);
}

TEST_F(CharacterTest, IsStoppedByAWall) {
    Wall("Wall", Vector3(0, 1.5f, 3.0f), Vector3(10, 3, 0.5f));  // front face at z = 2.75
    mover->SetInput(1, 0);
    Steps(100);
    float z = walker->transform()->position().z;
    // Two seconds of free walking would reach z = 8. The walker has to stop between 0.30 and 0.45
    // short of the wall face, which is the space its capsule takes up in front of its centre.
    EXPECT_LT(z, 2.75f - 0.30f);
    EXPECT_GT(z, 2.75f - 0.45f);
}

TEST_F(CharacterTest, BrokenStepAndSnapDistancesStillLeaveItSolid) {
    struct Case {
        const char* name;
        float stepOffset, groundSnap;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each case breaks one distance and leaves the other at 0.3, so a failure points to a single
    // field. NaN compares false with everything, so a plain range test can let it through.
    for (Case c : {Case{"no step", 0.0f, 0.3f}, Case{"step NaN", nan, 0.3f}, Case{"step infinite", inf, 0.3f}, Case{"snap NaN", 0.3f, nan},
                   Case{"snap infinite", 0.3f, inf}}) {
        GameObject* wall = Wall("Wall", Vector3(0, 1.5f, 3.0f), Vector3(10, 3, 0.5f));
        walker->transform()->set_position(Vector3::zero());
        mover->stepOffset = c.stepOffset;
        mover->groundSnap = c.groundSnap;
        mover->SetInput(1, 0);
        // The log keeps errors from earlier passes, so each case is measured against its own
        // starting count.
        const int errorsBefore = ErrorCount();
        Steps(100);
        Vector3 p = walker->transform()->position();
        // A position that had itself become NaN would fail this comparison too.
        EXPECT_LT(p.z, 2.75f - 0.30f) << c.name << ": the wall still stops it";
        EXPECT_NEAR(p.y, 0.0f, 0.01f) << c.name << ": it still stands on the ground";
        EXPECT_TRUE(mover->isGrounded()) << c.name;
        EXPECT_EQ(ErrorCount(), errorsBefore) << c.name << ": no query was given a broken value";
        // The wall has to be gone before the next pass puts a new one in the same place, so a step
        // is run after the destroy.
        Object::Destroy(wall);
        Steps(1);
    }
}

TEST_F(CharacterTest, SlidesAlongAWallMetAtAnAngle) {
    // The wall reaches 20 to either side, so the walker cannot get round its end in two seconds.
    Wall("Wall", Vector3(0, 1.5f, 3.0f), Vector3(40, 3, 0.5f));
    walker->transform()->set_rotation(Quaternion::Euler(0, 45, 0));
    mover->SetInput(1, 0);
    Steps(100);
    Vector3 p = walker->transform()->position();
    EXPECT_LT(p.z, 2.75f - 0.30f);
    // The sideways part of the speed is about 2.83 m/s, which gives 5.66 m in two seconds; 4.5
    // leaves room for some loss at the contact.
    EXPECT_GT(p.x, 4.5f);  // kept going along the wall, at 4 cos 45 m/s
}

TEST_F(CharacterTest, StepsUpALowLedgeAndFallsOffAnEdge) {
    Wall("Kerb", Vector3(0, 0.1f, 6), Vector3(4, 0.2f, 8));  // top at 0.2, from z = 2 to 10
    mover->SetInput(1, 0);
    Steps(50);  // at z = 4: on the kerb
    EXPECT_NEAR(walker->transform()->position().y, 0.2f, 0.01f);
    // Three seconds in total bring the walker to z = 12, which is 2 m past the end of the kerb.
    Steps(100);  // beyond z = 10 the kerb ends: back down
    EXPECT_NEAR(walker->transform()->position().y, 0.0f, 0.01f);
}

TEST_F(CharacterTest, FallsWhenThereIsNoGround) {
    // The default ground reaches 100 from the origin, so nothing lies below this point. Half a
    // second of free fall drops about 1.2 m, from 5 to below the 4.0 checked here.
    walker->transform()->set_position(Vector3(500, 5, 500));
    Steps(25);
    EXPECT_FALSE(mover->isGrounded());
    EXPECT_LT(walker->transform()->position().y, 4.0f);
}

}  // namespace
}  // namespace fh::test

namespace fh::test {
namespace {

// The kits read the player's controls when asked to.
class InputDrivenTest : public PhysicsTest {
protected:
    // An InputSystem the engine already has is reused, so that the test and the controllers share
    // one. Otherwise the engine takes ownership of a new one and the fixture keeps a plain pointer
    // to it.
    void SetUp() override {
        PhysicsTest::SetUp();
        input = engine().GetService<InputSystem>();
        if (!input) input = &engine().AddService(std::make_unique<InputSystem>());
        Ground(400);
    }
    InputSystem* input = nullptr;
};

TEST_F(InputDrivenTest, VehicleDrivesOnTheVerticalAxisAndBrakesOnSpace) {
    GameObject* truck = At("Truck", Vector3(0, 1, 0));
    AddBox(truck, Vector3(1.8f, 0.8f, 4.0f))->set_center(Vector3(0, 0.4f, 0));
    Body(truck, 1000.0f);
    auto* vehicle = truck->AddComponent<VehicleController>();
    vehicle->useInputAxes = true;
    // Lets the truck settle on its wheels before the axis is moved.
    Steps(50);
    input->SetAxis("Vertical", 1.0f);
    Steps(100);
    EXPECT_NEAR(vehicle->throttle(), 1.0f, 1e-4f);
    EXPECT_GT(vehicle->CurrentSpeed(), 15.0f);
    // The axis goes back to zero before Space is pressed, so the brake does not have to work
    // against the throttle.
    input->SetAxis("Vertical", 0.0f);
    input->PressKey(KeyCode::Space);
    Steps(100);
    EXPECT_EQ(vehicle->brake(), 1.0f);
    EXPECT_LT(vehicle->CurrentSpeed(), 0.5f);
}

TEST_F(InputDrivenTest, HelicopterClimbsOnSpaceAndLosesPowerOnShift) {
    GameObject* heli = At("Helicopter", Vector3(0, 20, 0));
    AddBox(heli, Vector3(2, 2, 4));
    Body(heli, 100.0f);
    auto* kit = heli->AddComponent<HelicopterController>();
    kit->MaxEngineForce = 2000.0f;
    kit->useInputAxes = true;
    input->PressKey(KeyCode::Space);
    Steps(100);
    // Two seconds must be enough to reach the maximum at the default rise rate. The helicopter
    // sinks until the force passes its weight of 981 N, then climbs back above its start.
    EXPECT_EQ(kit->EngineForce(), kit->MaxEngineForce);
    EXPECT_GT(heli->transform()->position().y, 20.5f);
    // Space is released first so that Shift alone decides the sign of the lift.
    input->ReleaseKey(KeyCode::Space);
    input->PressKey(KeyCode::LeftShift);
    Steps(5);
    EXPECT_LT(kit->EngineForce(), kit->MaxEngineForce);
    EXPECT_LT(kit->lift(), 0.0f);
}

TEST_F(InputDrivenTest, WalkerFollowsTheAxes) {
    GameObject* walker = At("Farmer", Vector3::zero());
    auto* mover = walker->AddComponent<CharacterMover>();
    mover->useInputAxes = true;
    input->SetAxis("Vertical", -1.0f);
    Steps(25);
    // Half a second at -4 m/s gives -2 m, so walking backwards is as fast as walking forwards.
    EXPECT_NEAR(walker->transform()->position().z, -2.0f, 0.1f);
}

TEST_F(PhysicsTest, MovingOrResizingAColliderOfABodyReshapesTheBody) {
    GameObject* cart = At("Cart", Vector3(0, 0, 0));
    // The body is on the cart and the box on its child, so moving the child changes the body's
    // shape without moving the body. Being kinematic keeps gravity from shifting the heights
    // checked below.
    Body(cart, 1.0f, true);
    GameObject* block = Create("Block", cart->transform());
    BoxCollider* box = AddBox(block, Vector3::one());
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);

    block->transform()->set_localPosition(Vector3(3, 0, 0));
    Steps(1);
    // The ray runs from y = 10 down to -10, so it would hit a shape left behind at the old place.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down(), 20.0f));
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 10, 0), Vector3::down(), hit));
    EXPECT_EQ(hit.collider, box);

    box->set_size(Vector3(1, 4, 1));
    // No step runs after the resize, so a new size must reach queries at once. A height of 4
    // centred on y = 0 puts the top at 2.
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 10, 0), Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, SyncTransformsLetsQueriesSeeMovesBeforeTheStep) {
    GameObject* wall = Wall("Wall", Vector3(0, 0, 5), Vector3(2, 2, 1));
    Steps(1);
    wall->transform()->set_position(Vector3(10, 0, 5));
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3::forward(), 20.0f));  // still where the step left it
    // Pushes the moved transform to the physics world without advancing time. After it, the old
    // place must be empty and the new one must be hit.
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3::forward(), 20.0f));
    EXPECT_TRUE(Physics::Raycast(Vector3(10, 0, 0), Vector3::forward(), 20.0f));
}

}  // namespace
}  // namespace fh::test
