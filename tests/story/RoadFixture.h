#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "HeadlessFixture.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"

namespace fh::test {

// A game controller whose active player is a truck (tagged "Player", with its
// vehicle kit), a cow tagged "Animal" that wanders through the same volumes, and
// the driving controls. No gravity and no ground: what is put somewhere stays
// there, and a truck given a speed keeps it. Zones are trigger boxes 8 m wide
// on a row of their own; everything else waits far away.
class RoadFixture : public HeadlessFixture {
protected:
    static constexpr Vector3 kFar{-500, 0, -500};

    void SetUp() override {
        HeadlessFixture::SetUp();
        auto* world = engine().GetService<PhysicsWorld>();
        ASSERT_NE(world, nullptr);
        world->set_gravity(Vector3::zero());
        game = Create("GameManager")->AddComponent<GameManager>();
        game->AllControls = Create("AllControls");
        truck = Mover("Truck", "Player", kFar);
        kit = truck->AddComponent<VehicleController>();
        cow = Mover("Cow", "Animal", kFar + Vector3{0, 0, 30});
        game->ActivePlayer = truck;
    }

    GameObject* Mover(std::string name, std::string tag, Vector3 at) {
        GameObject* go = Create(std::move(name));
        go->set_tag(std::move(tag));
        go->transform()->set_position(at);
        go->AddComponent<BoxCollider>()->set_size({2, 2, 4});
        go->AddComponent<Rigidbody>();
        return go;
    }

    // A trigger volume at `at` with a component of type T.
    template <class T>
    T* Zone(std::string name, Vector3 at) {
        GameObject* go = Create(std::move(name));
        go->transform()->set_position(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->set_size({8, 4, 8});
        box->set_isTrigger(true);
        return go->AddComponent<T>();
    }

    // Moves `who` into (or out of) a volume; the engine reports it in the next physics step.
    void EnterWith(GameObject* who, const Component* zone) {
        who->transform()->set_position(zone->transform()->position());
        StepPhysics(1);
    }
    void Leave(GameObject* who) {
        who->transform()->set_position(who == cow ? kFar + Vector3{0, 0, 30} : kFar);
        StepPhysics(1);
    }

    // Whole 1/60 s frames until the scaled time reaches `t` (boundaries included).
    void RunTo(double t) {
        while (engine().time().time + 1e-6 < t) Step();
    }
    double Now() const { return const_cast<RoadFixture*>(this)->engine().time().time; }

    int Count(std::string_view line) const {
        auto lines = LogLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // The debug lines written since the last call.
    std::vector<std::string> NewLines() {
        auto lines = LogLines();
        std::vector<std::string> fresh(lines.begin() + static_cast<long>(std::min(seen_, lines.size())), lines.end());
        seen_ = lines.size();
        return fresh;
    }
    bool LoggedError(std::string_view text) {
        for (auto& r : engine().log().Captured())
            if (r.level == LogLevel::Error && r.text.find(text) != std::string::npos) return true;
        return false;
    }

    GameManager* game = nullptr;
    GameObject* truck = nullptr;
    VehicleController* kit = nullptr;
    GameObject* cow = nullptr;

private:
    size_t seen_ = 0;
};

}  // namespace fh::test
