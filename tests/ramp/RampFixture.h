#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/LevelFixture.h"
#include "common/SceneNames.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "ramp/DeathCollider.h"
#include "ramp/FinishCollider.h"
#include "ramp/RampLevelStats.h"
#include "ramp/RampModeGameManager.h"
#include "startup/EconomyManager.h"
#include "startup/Loading.h"

namespace fh::test {

// Runs a call inside the next frame's per-frame step, as a button bound to it would.
struct FrameCall : Behaviour {
    std::function<void()> pending;
    void Update() override {
        if (!pending) return;
        auto call = std::move(pending);
        pending = nullptr;
        call();
    }
};

// Runs a call inside the next physics step, as the volumes' callbacks do.
struct StepCall : Behaviour {
    std::function<void()> pending;
    void FixedUpdate() override {
        if (!pending) return;
        auto call = std::move(pending);
        pending = nullptr;
        call();
    }
};

// Start place of course c in the fixture: each course on its own strip.
inline Vector3 CourseStart(int c) { return {c * 100.0f, 0, 0}; }
inline Vector3 CourseFinish(int c) { return {c * 100.0f, 0, 60}; }

// The ramp scene (5) with `courses` courses (course c carries animal c % 3 and pays
// 100 * (c + 1)), three decoy animals, a truck tagged "Player" on a body without
// gravity, a finish and a death volume per course, the windows, a coin wallet and
// the stand-ins of the sound manager and the ad service. Scenes 4 and 5 are
// registered so that a load can be watched.
class RampFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PhysicsWorld* world = engine().GetService<PhysicsWorld>();
        ASSERT_NE(world, nullptr);
        world->set_gravity(Vector3::zero());
        engine().RegisterScene(scenes::kLevel, scenes::kLevelName, [](Scene& s) { s.CreateGameObject("LevelMarker"); });
    }

    // `dress` runs on the built scene before anything in it wakes.
    void LoadRamp(int courses = 5, std::function<void()> dress = {}) {
        courses_ = courses;
        dress_ = std::move(dress);
        engine().RegisterScene(scenes::kRamp, scenes::kRampName, [this](Scene& s) { Build(s); });
        engine().LoadSceneNow(scenes::kRamp);
    }

    // The call inside the next frame, and that frame stepped.
    void InFrame(std::function<void()> call) {
        frame->pending = std::move(call);
        Step();
    }
    // The call inside the next physics step, and that step run.
    void InStep(std::function<void()> call) {
        step->pending = std::move(call);
        StepPhysics(1);
    }

    double Now() const { return const_cast<RampFixture*>(this)->engine().time().time; }
    // Steps frames while `shown` is still hidden, for at most `limit` seconds; the
    // scaled time it was first seen shown (or -1).
    double StepUntilShown(const Ref<GameObject>& shown, double limit) {
        const double until = Now() + limit;
        while (!shown->activeSelf() && Now() < until) Step();
        return shown->activeSelf() ? Now() : -1;
    }
    int ActiveBuildIndex() { return engine().activeScene()->buildIndex(); }
    // Frames until a scene activated after `activations`, and its first frame.
    void StepUntilReloaded(uint64_t activations) {
        for (int i = 0; i < 600 && engine().sceneActivations() == activations; ++i) Step();
        Step();
    }
    // Frames until the loader's load has switched scenes.
    void StepUntilLoaded(int buildIndex) {
        for (int i = 0; i < 600 && ActiveBuildIndex() != buildIndex; ++i) Step();
    }

    RampModeGameManager* ramp = nullptr;
    FakeSounds* sounds = nullptr;
    FakeAds* ads = nullptr;
    EconomyManager* wallet = nullptr;
    FrameCall* frame = nullptr;
    StepCall* step = nullptr;
    std::vector<RampLevelStats*> stats;
    std::vector<FinishCollider*> finishes;
    std::vector<DeathCollider*> deaths;
    GameObject* truck = nullptr;
    Loading* loading = nullptr;

private:
    GameObject* Obj(std::string name, GameObject* parent = nullptr, bool active = true, Vector3 at = {}) {
        GameObject* go = scene_->CreateGameObject(std::move(name), parent ? parent->transform() : nullptr);
        go->transform()->set_position(at);
        go->SetActive(active);
        return go;
    }

    template <class Volume>
    Volume* VolumeAt(std::string name, GameObject* course, Vector3 at) {
        GameObject* go = Obj(std::move(name), course, true, at);
        auto* box = go->AddComponent<BoxCollider>();
        box->set_size({8, 4, 8});
        box->set_isTrigger(true);
        return go->AddComponent<Volume>();
    }

    void Build(Scene& s) {
        scene_ = &s;
        stats.clear();
        finishes.clear();
        deaths.clear();
        sounds = Obj("SoundManager")->AddComponent<FakeSounds>();
        ads = Obj("AdsManager")->AddComponent<FakeAds>();
        wallet = Obj("Wallet")->AddComponent<EconomyManager>();
        frame = Obj("Frame")->AddComponent<FrameCall>();
        step = Obj("Step")->AddComponent<StepCall>();
        ramp = Obj("RampModeGameManager")->AddComponent<RampModeGameManager>();
        for (int c = 0; c < courses_; ++c) {
            GameObject* holder = Obj("Course" + std::to_string(c));
            auto* course = holder->AddComponent<RampLevelStats>();
            course->LevelObject = Obj("LevelObject", holder, false);
            course->StartingPosition = Obj("StartingPosition", holder, true, CourseStart(c));
            course->StartingPosition->transform()->set_eulerAngles({0, 10.0f * c, 0});
            course->AnimalNumber = c % 3;
            course->CoinReward = 100 * (c + 1);
            auto* finish = VolumeAt<FinishCollider>("Finish", course->LevelObject.get(), CourseFinish(c));
            finish->ColliderParticles = Obj("ColliderParticles", finish->gameObject());
            finish->VictoryParticles = Obj("VictoryParticles", finish->gameObject(), false);
            finishes.push_back(finish);
            deaths.push_back(VolumeAt<DeathCollider>("Death", course->LevelObject.get(), CourseFinish(c) + Vector3{0, 0, 30}));
            stats.push_back(course);
            ramp->LevelStats.push_back(course);
        }
        for (int a = 0; a < 3; ++a) ramp->DecoyAnimals.push_back(Obj("Animal" + std::to_string(a), nullptr, false));
        truck = Obj("TruckPlayer", nullptr, false, {-500, 0, -500});
        truck->set_tag("Player");
        truck->AddComponent<BoxCollider>()->set_size({2, 2, 4});
        truck->AddComponent<Rigidbody>();
        ramp->TruckPlayer = truck;
        for (auto [field, name] : {std::pair{&ramp->PauseWindow, "PauseWindow"},
                                   {&ramp->LevelCompleteWindow, "LevelCompleteWindow"},
                                   {&ramp->LevelFailedWindow, "LevelFailedWindow"},
                                   {&ramp->Fader, "Fader"},
                                   {&ramp->WinSound, "WinSound"},
                                   {&ramp->RewardedCoinsAddedWindow, "RewardedCoinsAddedWindow"},
                                   {&ramp->RewardedVideoNotAvailableWindow, "RewardedVideoNotAvailableWindow"},
                                   {&ramp->CelebrationParticles, "CelebrationParticles"}})
            *field = Obj(name, nullptr, false);
        ramp->LevelRewardCoinText = Obj("LevelRewardCoinText")->AddComponent<Text>();
        GameObject* loader = Obj("Loader", nullptr, false);
        loading = loader->AddComponent<Loading>();
        loading->DefaultSceneIndex = scenes::kRamp;
        loading->LoadDefaultScene = true;
        ramp->Loader = loader;
        ramp->RewardedVideoCoins = 250;
        if (dress_) dress_();
    }

    Scene* scene_ = nullptr;
    int courses_ = 5;
    std::function<void()> dress_;
};

}  // namespace fh::test
