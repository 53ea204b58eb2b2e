#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/HelicopterController.h"
#include "platform/physics/PhysicsFixture.h"
#include "world/HeliPropeller.h"
#include "world/HeliSounds.h"

namespace fh::test {
namespace {

// A helicopter hovering high above nothing, its engine force held where the test
// puts it; an engine sound on a child, and a main and a tail rotor.
class HelicopterSoundsTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        GameObject* world = Create("Level");  // the helicopter is nested, as in the level
        heli = Create("Helicopter", world->transform());
        heli->transform()->set_position({0, 200, 0});
        AddBox(heli, {2, 2, 6});
        Body(heli, 2000);
        kit = heli->AddComponent<HelicopterController>();
        kit->MaxEngineForce = 20000;
        kit->engineForceFall = 0;
        GameObject* engine = Create("EngineSound", heli->transform());
        sound = engine->AddComponent<AudioSource>();
        sound->set_clip(AudioClip::Tone("rotor", 20, 1.0));
        sound->set_loop(true);
        sound->Play();
        sounds = engine->AddComponent<HeliSounds>();
        mainRotor = Rotor("Rotor", 0);
        tailRotor = Rotor("TailRotor", 1);
    }
    HeliPropeller* Rotor(const char* name, int type) {
        GameObject* blades = Create(name, heli->transform());
        auto* rotor = blades->AddComponent<HeliPropeller>();
        rotor->RotorType = type;
        rotor->HeliBlades = blades;
        return rotor;
    }
    static float Degrees(const HeliPropeller* rotor, Vector3 axis, float expected) {
        Quaternion turned = rotor->HeliBlades->transform()->localRotation();
        return Quaternion::Angle(turned, Quaternion::AngleAxis(expected, axis));
    }
    GameObject* heli = nullptr;
    HelicopterController* kit = nullptr;
    AudioSource* sound = nullptr;
    HeliSounds* sounds = nullptr;
    HeliPropeller* mainRotor = nullptr;
    HeliPropeller* tailRotor = nullptr;
};

TEST_F(HelicopterSoundsTest, TheEngineSoundsVolumeAndPitchFollowTheEngineForce) {
    struct Case {
        float force, volume, pitch;
    };
    for (Case c : {Case{0, 0, 0.1f}, Case{5000, 0.25f, 0.35f}, Case{20000, 1, 1.1f}}) {
        kit->set_EngineForce(c.force);
        Step();
        EXPECT_FLOAT_EQ(sound->volume(), c.volume) << c.force;
        EXPECT_FLOAT_EQ(sound->pitch(), c.pitch) << c.force;
        EXPECT_FLOAT_EQ(sounds->_heliEngineForceValue, c.volume) << c.force;
    }
    EXPECT_EQ(sounds->_heli.get(), heli);
    // A kit with no engine to speak of reads as standing, not as a division by zero.
    kit->MaxEngineForce = 0;
    Step();
    EXPECT_EQ(sound->volume(), 0.0f);
    EXPECT_FLOAT_EQ(sound->pitch(), 0.1f);
}

TEST_F(HelicopterSoundsTest, WithTheDefaultsTheMainRotorTurns300DegreesASecondAboutYWhateverTheEngineForce) {
    EXPECT_EQ(mainRotor->_heli->name(), "Level");  // the root of its hierarchy
    for (float force : {0.0f, 20000.0f}) {
        mainRotor->HeliBlades->transform()->set_localRotation(Quaternion::identity());
        tailRotor->HeliBlades->transform()->set_localRotation(Quaternion::identity());
        kit->set_EngineForce(force);
        StepPhysics(25);  // half a second
        EXPECT_LT(Degrees(mainRotor, Vector3::up(), 150), 0.05f) << force;
        EXPECT_LT(Degrees(tailRotor, Vector3::right(), 150), 0.05f) << force;
        StepPhysics(25);
        EXPECT_LT(Degrees(mainRotor, Vector3::up(), 300), 0.05f) << force;
        EXPECT_LT(Degrees(tailRotor, Vector3::right(), 300), 0.05f) << force;
    }
}

TEST_F(HelicopterSoundsTest, AHitSpinsTheHelicopterWhileItsForceLastsAndDrainsTheEngineDownToThreeQuarters) {
    mainRotor->_hitForce = 3;  // 6 a second: gone after half a second
    StepPhysics(10);
    EXPECT_GT(std::fabs(heli->GetComponent<Rigidbody>()->angularVelocity().y), 0.0f);
    EXPECT_NEAR(mainRotor->_hitForce, 3 - 6 * 0.2f, 1e-4f);
    StepPhysics(20);
    EXPECT_LE(mainRotor->_hitForce, 0.0f);

    kit->set_EngineForce(20000);
    tailRotor->_hit = true;
    StepPhysics(1);  // 0.6 × 20000 a second for 0.02 s
    EXPECT_NEAR(kit->EngineForce(), 20000 - 240, 1);
    StepPhysics(50);
    EXPECT_LE(kit->EngineForce(), 15000.0f);
    EXPECT_GT(kit->EngineForce(), 15000.0f - 240.0f - 1);
    // At exactly three quarters it drains no further.
    kit->set_EngineForce(15000);
    StepPhysics(5);
    EXPECT_FLOAT_EQ(kit->EngineForce(), 15000.0f);
}

}  // namespace
}  // namespace fh::test
