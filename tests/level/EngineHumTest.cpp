/*
 * Checks how the truck's engine sound follows speed, throttle and who is driving. The pitch and
 * volume formulas are tested directly through PitchAt and VolumeAt, then the running component is
 * compared with them while a simulated truck accelerates. Volume moves towards its target over
 * several steps, so those checks wait before reading it. Without a GameManager the truck hums;
 * once there is one, its ActivePlayer decides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "level/EngineHum.h"
#include "level/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/VehicleController.h"

namespace fh::test {
namespace {

// A one-tonne truck with a 60 km/h top speed on flat ground, settled, its hum looping.
class EngineHumTest : public PhysicsTest {
protected:
    // The truck is dropped from a height of 1 and given 75 steps to come to rest, since leftover
    // movement would raise the idle pitch. The base SetUp has to run before anything is created.
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground(1000);
        truck = At("Truck", Vector3(0, 1.0f, 0));
        AddBox(truck, Vector3(1.8f, 0.8f, 4.0f))->set_center(Vector3(0, 0.4f, 0));
        Body(truck, 1000.0f);
        vehicle = truck->AddComponent<VehicleController>();
        vehicle->topSpeed = 60;
        sound = truck->AddComponent<AudioSource>();
        sound->set_clip(AudioClip::Tone("hum", 50, 1.0));
        sound->set_loop(true);
        sound->Play();
        hum = truck->AddComponent<EngineHum>();
        Steps(75);
    }
    GameObject* truck = nullptr;
    VehicleController* vehicle = nullptr;
    AudioSource* sound = nullptr;
    EngineHum* hum = nullptr;
};

TEST_F(EngineHumTest, PitchRisesFromIdleAtAStandstillToTopAtTopSpeedAndNoFurther) {
    struct Case {
        float speed, topSpeed, pitch;
    };
    // Pitch goes in a straight line from 0.7 to 1.8: 30 of 60 km/h gives 0.7 + 1.1 * 0.5 = 1.25.
    // Direction does not matter, 90 is held at the top, and a top speed of 0 or a speed that is
    // not a number falls back to idle.
    for (Case c : {Case{0, 60, 0.7f}, Case{30, 60, 1.25f}, Case{60, 60, 1.8f}, Case{90, 60, 1.8f}, Case{-30, 60, 1.25f},
                   Case{40, 0, 0.7f}, Case{NAN, 60, 0.7f}})
        EXPECT_FLOAT_EQ(hum->PitchAt(c.speed, c.topSpeed), c.pitch) << c.speed << " km/h of " << c.topSpeed;
    EXPECT_FLOAT_EQ(hum->VolumeAt(0, 60, 0), hum->idleVolume);
    EXPECT_FLOAT_EQ(hum->VolumeAt(0, 60, -1), hum->fullVolume);  // reversing hard is full load too
    // Full speed without throttle is as loud as full throttle at a standstill, so either one is
    // enough.
    EXPECT_FLOAT_EQ(hum->VolumeAt(60, 60, 0), hum->fullVolume);
}

TEST_F(EngineHumTest, InEachFrameTheHumFollowsTheTrucksSpeedAndThrottle) {
    Step();
    EXPECT_NEAR(sound->pitch(), hum->idlePitch, 0.01f);  // still rocking a little on its springs
    Step(30);
    EXPECT_NEAR(sound->volume(), hum->idleVolume, 0.01f);

    // Full throttle for 20 rounds of 15 steps; the 0.01 allowance on the pitch lets small dips in
    // speed pass.
    vehicle->SetInput(1, 0, 0);
    float lastPitch = sound->pitch();
    for (int i = 0; i < 20; ++i) {
        Step(15);
        EXPECT_FLOAT_EQ(sound->pitch(), hum->PitchAt(vehicle->CurrentSpeed(), vehicle->topSpeed));
        EXPECT_GE(sound->pitch(), lastPitch - 0.01f);
        lastPitch = sound->pitch();
    }
    EXPECT_GT(vehicle->CurrentSpeed(), 50.0f);
    // Above 50 km/h the formula gives more than 0.7 + 1.1 * 50 / 60, about 1.617, so 1.6 follows
    // from the speed check.
    EXPECT_GT(sound->pitch(), 1.6f);
    EXPECT_NEAR(sound->volume(), hum->fullVolume, 0.01f);
}

TEST_F(EngineHumTest, ATruckNobodyDrivesIsSilentAndHumsAgainWhenItIsDriven) {
    GameObject* farmer = Create("Farmer");
    auto* game = Create("GameManager")->AddComponent<GameManager>();
    // Another object is the active player, so the truck counts as undriven; its volume must reach
    // exactly 0 while the source keeps running.
    game->ActivePlayer = farmer;
    Step(5);
    EXPECT_EQ(sound->volume(), 0.0f);
    EXPECT_TRUE(sound->isPlaying());  // it keeps its place in the loop

    game->ActivePlayer = truck;
    Step();
    EXPECT_GT(sound->volume(), 0.0f);
    EXPECT_LT(sound->volume(), hum->idleVolume);  // it comes up, it does not jump
    Step(60);
    EXPECT_NEAR(sound->volume(), hum->idleVolume, 0.01f);
}

}  // namespace
}  // namespace fh::test
