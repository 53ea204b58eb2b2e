#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace fh {
class VehicleController;
}

// The small trucks every scene builds the same way: a raycast vehicle on a box
// body, its chassis and wheels drawn as low-poly boxes, and the on-screen kit a
// phone player drives it with.
namespace fh::content::level {

inline constexpr float kSuspensionRest = 0.3f;

// A wheeled vehicle: its origin is where the wheels touch the road, so every
// marker on the ground suits every vehicle.
struct TruckKind {
    float mass;      // kg
    float topSpeed;  // km/h
    float grip;      // tyre friction
    float motor;     // newtons per wheel at full throttle
    Vector3 chassis;  // width, height, length
    float wheelRadius;
    float halfTrack, halfBase;  // wheel mounts from the centre line and the middle
    Color color;
};

// The farm's first truck: the level's starting truck and the stunt courses' truck.
inline constexpr TruckKind kFarmTruck{3500, 110, 1.1f, 4200, {2.2f, 1.6f, 5.0f}, 0.40f, 0.95f, 1.7f, {0.75f, 0.15f, 0.12f, 1}};

// Height of the wheels' mounts above the object's origin.
float MountHeight(const TruckKind& kind);
// Makes `go` the truck: tagged "Player" (every collider of what the player drives
// is), its body, chassis look ("Chassis") and four wheels ("WheelFrontLeft", ...).
VehicleController* MakeTruck(GameObject& go, const TruckKind& kind);
// The truck's on-screen kit under `kit`: a steering stick at the bottom left, the
// throttle and brake pedals, reverse and handbrake at the bottom right. It sets
// the same input axes the keys and the pad do; the stick only steers.
void AddTruckPedals(GameObject* kit);

}  // namespace fh::content::level
