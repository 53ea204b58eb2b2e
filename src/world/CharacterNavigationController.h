#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace fh {

class Collider;

// Drives a traffic car or a lane walker without physics: turns it towards its
// destination on the ground plane and slides it forward along its own facing,
// with a slow start after each stop.
class CharacterNavigationController : public Behaviour {
public:
    float MovementSpeed = 0;  // units per second
    float StartingSpeed = 0;  // units per second, the low end of the slow start
    float RotationSpeed = 0;  // degrees per second
    float StopDistance = 0;   // arrival radius
    Vector3 Destination{};
    bool ReachedDestination = false;
    bool HurdleAhead = false;  // something blocks the way: no movement at all
    bool Stopped = false;      // slow start after a stop
    int StopToMaxSpeedAccelaerationDelay = 0;  // frames of slow start; counts down during one
    int _StopToMaxSpeedAccelerationDelay = 0;  // the designer's frame count
    bool EngineRunning = true;

    // A player's vehicle that drives into the car's volume holds it, and lets it
    // go at this speed when it leaves, whatever the car's own speed was.
    static constexpr float kSpeedAfterPlayerLeft = 5.0f;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void SetDestination(Vector3 value);
    void Brakes();
    void ResetAccelerationDelay();
    void KillPower();
    void RestartPower();

private:
    float CurrentSpeed();
};

}  // namespace fh
