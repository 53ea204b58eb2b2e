/*
 * Takes one traffic car through damage, death, spin-out, removal and reset, and reads the outcome
 * from its child objects, its components and the spawner's loss count. The car comes from a
 * spawner, so that a death has somewhere to be reported and a double report can be seen. Frames
 * drive the car, its sensor and the timed removal; physics steps drive the tumbling and the
 * collisions. The last test makes no direct damage calls, but rams the car with bodies and checks
 * how contact impulses become damage.
 */
#include <gtest/gtest.h>

#include "TrafficFixture.h"
#include "world/TrafficCarCrash.h"

namespace fh::test {
namespace {

// One car of a spawner on a long lane, over flat ground.
class CarHealthTest : public TrafficTest {
protected:
    void SetUp() override {
        TrafficTest::SetUp();
        Ground(2000);
    }
    CarParts SpawnedCar(bool police = false) {
        GameObject* root = Create("Spawner");
        Lane({{0, 0, 0}, {0, 0, 400}, {0, 0, 800}}, false, root->transform());
        spawner = root->AddComponent<LifeSpawner>();
        spawner->NumberToSpawn = 1;
        spawner->Traffic = {CarTemplate(police)};
        // The spawner has to run before the car can be found by its tag. The fixture keeps the
        // spawner for the tests that count losses.
        Step(2);
        GameObject* car = GameObject::FindWithTag("TrafficCar");
        return CarParts::Of(car);
    }
    // Reads the child's own switch, so the answer also holds when the whole car has been
    // deactivated, as after the quiet removal.
    bool Shown(const CarParts& car, const char* child) const { return car.Child(child)->activeSelf(); }
    // Counts over the whole scene, so an officer from the car's earlier life is still included.
    int Officers() const { return static_cast<int>(GameObject::FindGameObjectsWithTag("Police").size()); }

    LifeSpawner* spawner = nullptr;
};

TEST_F(CarHealthTest, SmokeTurnsLightThenHeavyAtAThirdAndTheCarDiesBelowOne) {
    struct Case {
        int damage, health;
        bool light, heavy, dead;
    };
    CarParts car = SpawnedCar();
    ASSERT_EQ(car.health->LowHealth, 3);
    // From 10 the health runs 7, 4, 3, 1, 0, -5. Light smoke shows above LowHealth, heavy smoke
    // from 3 down to 1, and neither once the car is dead. Damage after death still lowers the
    // number.
    for (Case c : {Case{3, 7, true, false, false}, Case{3, 4, true, false, false}, Case{1, 3, false, true, false},
                   Case{2, 1, false, true, false}, Case{1, 0, false, false, true}, Case{5, -5, false, false, true}}) {
        car.health->DealDamage(c.damage);
        EXPECT_EQ(car.health->Health, c.health);
        EXPECT_EQ(Shown(car, "LightSmoke"), c.light) << c.health;
        EXPECT_EQ(Shown(car, "HeavySmoke"), c.heavy) << c.health;
        EXPECT_EQ(car.health->IsDead, c.dead) << c.health;
    }
    // Dead twice is still one loss.
    EXPECT_EQ(spawner->TrafficLoss, 1);
    // Damage exactly equal to what is left kills; one less leaves one.
    car.health->ResetCar();
    car.health->DealDamage(9);
    EXPECT_FALSE(car.health->IsDead);
    car.health->DealDamage(1);
    EXPECT_TRUE(car.health->IsDead);
    // Absurd damage neither overflows nor revives.
    car.health->ResetCar();
    // 10 minus INT_MIN does not fit into an int, and neither does taking INT_MAX away twice, so a
    // plain subtraction would wrap round to a wrong sign.
    car.health->DealDamage(INT_MIN);
    car.health->DealDamage(INT_MAX);
    car.health->DealDamage(INT_MAX);
    EXPECT_LE(car.health->Health, 0);
}

TEST_F(CarHealthTest, TheExplosionBurnsThePushesTheWreckReportsItAndTakesItOffAfterThreeSeconds) {
    CarParts car = SpawnedCar();
    Step(30);
    // Two metres ahead of the sensor makes the car brake, so its brake lights are on when it dies
    // and the death has something to switch off.
    PlayerAt(car.sensor->transform()->position() + Vector3(0, 0, 2));
    Step();
    ASSERT_TRUE(Shown(car, "BrakeLights"));
    // No step lies between this reading and the fatal damage, so it is the exact time of death.
    const double died = engine().time().time;
    car.health->DealDamage(10);
    EXPECT_TRUE(Shown(car, "Explosion"));
    EXPECT_FALSE(Shown(car, "BrakeLights"));
    EXPECT_EQ(car.health->BodyMesh->material().name, "burnt");
    for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) EXPECT_FALSE(Shown(car, wheel));
    EXPECT_FALSE(car.controller->enabled());
    EXPECT_FALSE(car.navigator->enabled());
    EXPECT_FALSE(car.root->GetComponent<Animator>()->enabled());
    EXPECT_TRUE(car.sensor->IsWrecked);
    // The player is still in front of the sensor, so the death itself has to clear the flag.
    EXPECT_FALSE(car.sensor->Stop);
    EXPECT_EQ(spawner->TrafficLoss, 1);
    ASSERT_EQ(spawner->PoolContainerList.size(), 1u);
    EXPECT_EQ(spawner->PoolContainerList[0].get(), car.root);
    // The wreck is thrown up, and the player beside it lights no brake lights.
    const float startY = car.root->transform()->position().y;
    Step(10);
    EXPECT_GT(car.root->transform()->position().y, startY + 0.1f);
    EXPECT_FALSE(Shown(car, "BrakeLights"));
    while (engine().time().time + 1.0 / 60 < died + TrafficCarHealth::kRemoveAfter - 1e-6) Step();
    // The loop ended where one more frame would reach the three seconds: the wreck must still be
    // here now and be gone after the next step.
    EXPECT_TRUE(car.root->activeSelf());
    Step();
    EXPECT_FALSE(car.root->activeSelf());
}

TEST_F(CarHealthTest, APoliceCarLetsOneOfficerOutAtItsFirstHitAndStandsStill) {
    CarParts car = SpawnedCar(true);
    Step(10);
    car.health->DealDamage(1);
    ASSERT_EQ(Officers(), 1);
    GameObject* officer = GameObject::FindWithTag("Police");
    EXPECT_LT(Vector3::Distance(officer->transform()->position(), car.Child("OfficerSpot")->transform()->position()), 1e-4f);
    EXPECT_FALSE(car.controller->EngineRunning);
    EXPECT_TRUE(car.health->Hit);
    const Vector3 at = car.root->transform()->position();
    // The second hit must neither let out another officer nor set the car moving again.
    car.health->DealDamage(1);
    Step(30);
    EXPECT_EQ(Officers(), 1);
    EXPECT_EQ(car.root->transform()->position(), at);
    // A new life, a new officer at the next hit.
    car.health->ResetCar();
    EXPECT_FALSE(car.health->Hit);
    EXPECT_FALSE(car.health->PoliceOut);
    EXPECT_EQ(car.root->transform()->localScale(), Vector3::one() * 0.75f);
    car.health->DealDamage(1);
    // The officer of the first life is still in the scene, so a new one makes two.
    EXPECT_EQ(Officers(), 2);
}

TEST_F(CarHealthTest, ASpinOutTumblesTheCarForOneSecondUnderRandomTorque) {
    CarParts car = SpawnedCar();
    Step(10);
    car.health->TurnOnForceCollision();
    EXPECT_TRUE(car.health->ForceCollision);
    EXPECT_GE(car.health->Turn, 25.0f);
    EXPECT_LE(car.health->Turn, 50.0f);
    EXPECT_GE(car.health->TurnMultiplier, 25.0f);
    EXPECT_LE(car.health->TurnMultiplier, 50.0f);
    EXPECT_GE(car.health->Randomizer, 0);
    EXPECT_LE(car.health->Randomizer, 2);
    engine().log().ClearCaptured();
    StepPhysics(10);
    // Each physics step of the tumble logs one message, so the number of messages is the number of
    // steps it lasted.
    EXPECT_EQ(LogLines().size(), 10u);
    for (const std::string& line : LogLines()) EXPECT_EQ(line, "PHYSICS");
    EXPECT_GT(car.root->GetComponent<Rigidbody>()->angularVelocity().magnitude(), 0.5f);
    // With the ten before, these make 50 steps of 0.02 s, the full second.
    StepPhysics(40);
    EXPECT_FALSE(car.health->ForceCollision);
    EXPECT_TRUE(car.root->GetComponent<Rigidbody>()->isKinematic()) << "back on its lane under its controller";
    engine().log().ClearCaptured();
    StepPhysics(5);
    EXPECT_TRUE(LogLines().empty());
    // A second spin-out tumbles it again.
    car.health->TurnOnForceCollision();
    engine().log().ClearCaptured();
    StepPhysics(3);
    EXPECT_EQ(LogLines().size(), 3u);
}

TEST_F(CarHealthTest, TheResetterRestoresEveryPartTheDeathChanged) {
    CarParts car = SpawnedCar();
    auto* body = car.root->GetComponent<Rigidbody>();
    // Constraints and scale are set to values the reset does not leave behind. Otherwise the
    // checks for them below could pass without anything having been restored.
    body->set_constraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezePositionY);
    car.root->transform()->set_localScale(Vector3::one());
    car.health->DealDamage(3);
    // Started between two hits, 10 - 3 - 7 = 0, so the car dies while it is spinning and the reset
    // has to undo both states.
    car.health->TurnOnForceCollision();
    car.health->DealDamage(7);
    ASSERT_TRUE(car.health->IsDead);
    // Five frames are far less than the three seconds, so the removal is still pending when the
    // car is reset.
    Step(5);
    car.root->GetComponent<Resetter>()->ResetToOriginalState();
    EXPECT_FALSE(car.health->IsDead);
    EXPECT_EQ(car.health->Health, 10);
    EXPECT_EQ(car.health->BodyMesh->material().name, "paint");
    for (const char* part : {"LightSmoke", "HeavySmoke", "Explosion", "BrakeLights"}) EXPECT_FALSE(Shown(car, part)) << part;
    for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) EXPECT_TRUE(Shown(car, wheel));
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotationZ);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(car.root->transform()->localScale(), Vector3::one() * 0.75f);
    EXPECT_TRUE(car.controller->enabled());
    EXPECT_TRUE(car.controller->EngineRunning);
    EXPECT_FALSE(car.controller->HurdleAhead);
    EXPECT_FALSE(car.controller->Stopped);
    EXPECT_EQ(car.controller->StopToMaxSpeedAccelaerationDelay, kSlowFrames);
    EXPECT_TRUE(car.navigator->enabled());
    EXPECT_TRUE(car.sensor->enabled());
    EXPECT_FALSE(car.root->GetComponent<Animator>()->enabled());
    // The removal due from the last life does not take the new one off the road.
    Advance(4);
    EXPECT_TRUE(car.root->activeSelf());
    // Only traffic cars are reset this way.
    car.root->set_tag("Untagged");
    car.health->DealDamage(20);
    car.root->GetComponent<Resetter>()->ResetToOriginalState();
    EXPECT_TRUE(car.health->IsDead);
}

TEST_F(CarHealthTest, TheQuietRemovalReportsTheLossAndLeavesBodyAndWheelsAsTheyWere) {
    CarParts car = SpawnedCar();
    car.root->GetComponent<TrafficCarBehavior>()->DeactivateCar();
    EXPECT_FALSE(car.root->activeSelf());
    EXPECT_TRUE(car.health->IsDead);
    EXPECT_EQ(spawner->TrafficLoss, 1);
    EXPECT_EQ(car.health->BodyMesh->material().name, "paint");
    EXPECT_TRUE(car.Child("WheelFL")->activeSelf());
    EXPECT_FALSE(car.Child("Explosion")->activeSelf());
    EXPECT_FALSE(car.controller->enabled());
    EXPECT_TRUE(car.sensor->IsWrecked);
    // A second quiet death, or an explosive one, reports nothing more.
    car.health->DeadWithoutExplosion();
    // An explosive death after a quiet one must not burn the body either, which the material check
    // below shows.
    car.health->Dead();
    EXPECT_EQ(spawner->TrafficLoss, 1);
    EXPECT_EQ(car.health->BodyMesh->material().name, "paint");
}

// The player's truck, a dynamic body, driven into a car standing on the lane.
TEST_F(CarHealthTest, ThePlayersHitDamagesTheCarByItsImpulseAndOtherHitsDoNot) {
    CarParts car = SpawnedCar();
    auto* crash = car.root->AddComponent<TrafficCarCrash>();
    crash->ImpulsePerDamage = 1000;
    crash->MinimumImpulse = 2000;
    // Without power, and with a stopping distance of 0, the car neither drives off nor reacts to
    // the truck, so the damage depends on the blow alone.
    car.controller->KillPower();
    car.sensor->StoppingDistance = 0;
    Step(2);
    const Vector3 at = car.root->transform()->position();
    auto Ram = [&](GameObject* truck, float speed) {
        // The truck's box is 2 high, so a centre at 1.01 leaves a centimetre above the ground.
        truck->transform()->set_position(at + Vector3(0, 1.01f, -4));  // half a metre short
        auto* body = truck->GetComponent<Rigidbody>();
        body->set_velocity({0, 0, speed});
        body->set_angularVelocity({});
        const int before = car.health->Health;
        StepPhysics(40);
        // Parked 50 metres aside for two steps, so the contact has ended before the health is read
        // and the next run begins.
        truck->transform()->set_position(at + Vector3(50, 1, 0));
        StepPhysics(2);
        return before - car.health->Health;
    };
    AddBox(player, {2, 2, 4});
    Body(player, 1500);
    EXPECT_EQ(Ram(player, 1), 0) << "a nudge";
    const int hard = Ram(player, 6);
    // 1500 x 6 is 9000 N s, which at 1000 a point is 9 points at full speed. Friction on the way
    // takes a share, hence the wide range.
    EXPECT_GE(hard, 5);  // about 1500 kg x 6 m/s
    EXPECT_LE(hard, 10);
    GameObject* other = At("Lorry", at + Vector3(50, 1, 0));
    AddBox(other, {2, 2, 4});
    Body(other, 1500);
    // The same box, mass and speed as the hard hit, so the one difference is who is driving into
    // the car.
    EXPECT_EQ(Ram(other, 6), 0) << "not the player";
    // A vehicle that keeps pushing wears the held car down: 10 kN against
    // 1000 N s a point is ten points a second. (Weightless, so no friction takes a share.)
    struct Push final : Component {
        void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce({0, 0, 10000}); }
    };
    car.health->ResetCar();
    car.controller->KillPower();
    car.root->transform()->SetPositionAndRotation(at, Quaternion::identity());
    auto* truck = player->GetComponent<Rigidbody>();
    truck->set_useGravity(false);
    // At -4 the gap was half a metre, so at -3.55 it is 5 cm. The push speeds the truck up by
    // about 6.7 m/s², which covers that well within the ten steps.
    player->transform()->SetPositionAndRotation(at + Vector3(0, 1.01f, -3.55f), Quaternion::identity());
    truck->set_velocity({});
    StepPhysics(2);
    player->AddComponent<Push>();
    StepPhysics(10);  // closes the gap and leans on the car
    const int before = car.health->Health;
    StepPhysics(25);
    // 25 steps are half a second: 10000 N x 0.5 s = 5000 N s, or 5 points. One step brings just
    // 200 N s, below the minimum of 2000, so the impulses of a lasting contact have to add up.
    EXPECT_NEAR(before - car.health->Health, 5, 1);
    // Another 1.5 s is worth 15 points, more than the car has in all.
    StepPhysics(75);
    EXPECT_TRUE(car.health->IsDead);
    EXPECT_EQ(crash->DamageOf(1999.9f), 0);
    // The minimum itself counts, and from there the whole impulse is charged: 2000 / 1000 = 2.
    EXPECT_EQ(crash->DamageOf(2000), 2);
    // 1e27 points do not fit into an int, so the result is held at the largest one.
    EXPECT_EQ(crash->DamageOf(1e30f), INT_MAX);
}

}  // namespace
}  // namespace fh::test
