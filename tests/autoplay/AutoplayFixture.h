#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/VehicleController.h"

namespace fh::test {

// The per-frame hook the game gives the built-in player: runs inside each frame.
struct FrameHook final : Component {
    std::function<void(float)> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate(Time::deltaTime());
    }
};

// How a test truck is built: a small pick-up or the heavy, slow big truck.
struct TruckBuild {
    std::string name;
    float mass;
    Vector3 chassis;       // box size; the box sits on the origin, wheels at its bottom
    float halfTrack, halfBase;
    float motorForce, brakeForce, topSpeed, steer, grip, wheelRadius;
    float strays;  // metres it may swing off a route's line at a right-angled corner
};

inline TruckBuild SmallTruck() {
    return {"SmallTruck", 1000.0f, Vector3(1.8f, 0.8f, 4.0f), 0.8f, 1.3f, 2500.0f, 6000.0f, 120.0f, 30.0f, 1.0f, 0.4f, 5.0f};
}
// A small truck on worn tyres: half the grip, so corners and stops come slower.
inline TruckBuild SlipperyTruck() {
    TruckBuild b = SmallTruck();
    b.name = "SlipperyTruck";
    b.grip = 0.5f;
    return b;
}
inline TruckBuild BigTruck() {
    return {"BigTruck", 6000.0f, Vector3(2.5f, 1.5f, 8.0f), 1.1f, 2.8f, 3500.0f, 9000.0f, 50.0f, 25.0f, 0.8f, 0.55f, 11.0f};
}

// Flat ground with room for long routes, vehicles built as the level builds its
// own, and frames stepped at the game's 1/60 s until something is done.
class AutoplayTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground(600);
    }

    // A truck standing at `at` facing +z, settled on its wheels.
    VehicleController* Truck(const TruckBuild& b, Vector3 at) {
        GameObject* go = At(b.name, at + Vector3(0, b.wheelRadius + 0.6f, 0));
        BoxCollider* box = AddBox(go, b.chassis);
        box->set_center(Vector3(0, b.chassis.y * 0.5f, 0));
        Body(go, b.mass);
        auto* v = go->AddComponent<VehicleController>();
        v->useInputAxes = true;  // as the level's control set leaves it; the driver takes the wheel
        v->maxMotorForce = b.motorForce;
        v->maxBrakeForce = b.brakeForce;
        v->topSpeed = b.topSpeed;
        v->maxSteerAngle = b.steer;
        v->frictionSlip = b.grip;
        v->wheelRadius = b.wheelRadius;
        v->wheelPositions = {Vector3(-b.halfTrack, 0, b.halfBase), Vector3(b.halfTrack, 0, b.halfBase),
                             Vector3(-b.halfTrack, 0, -b.halfBase), Vector3(b.halfTrack, 0, -b.halfBase)};
        return v;
    }

    // Calls `tick` from inside every frame from now on.
    FrameHook* Hook(std::function<void(float)> tick) {
        auto* hook = Create("Autoplay")->AddComponent<FrameHook>();
        hook->onUpdate = std::move(tick);
        return hook;
    }

    // Steps frames until `done` holds after one, for at most `limit` seconds;
    // returns the seconds it took, or -1 when time ran out.
    double RunUntil(const std::function<bool()>& done, double limit) {
        const double start = engine().time().time;
        while (engine().time().time - start < limit) {
            Step();
            if (done()) return engine().time().time - start;
        }
        return -1;
    }

    // Metres on the ground from a point to the nearest point of a polyline.
    static float OffRoute(Vector3 p, const std::vector<Vector3>& route) {
        float best = 1e30f;
        for (size_t i = 0; i + 1 < route.size(); ++i) {
            Vector3 a(route[i].x, 0, route[i].z), b(route[i + 1].x, 0, route[i + 1].z), q(p.x, 0, p.z);
            Vector3 ab = b - a;
            float t = ab.sqrMagnitude() > 0 ? Mathf::Clamp01(Vector3::Dot(q - a, ab) / ab.sqrMagnitude()) : 0.0f;
            best = std::min(best, Vector3::Distance(q, a + ab * t));
        }
        return best;
    }
};

}  // namespace fh::test
