#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "world/CharacterNavigationController.h"
#include "world/TrafficCarWheelRotator.h"

namespace fh {

// A traffic car's eye for the player: holds the car, brake lights on, while
// the player's active object is closer than the stopping distance.
class CarArtificialIntelligence : public Behaviour {
public:
    float StoppingDistance = 0;
    Ref<CharacterNavigationController> Controller;
    Ref<TrafficCarWheelRotator> WheelController;
    bool Stop = false;              // the sensor holds the car
    bool OtherCarDetected = false;  // holds the car as if the player were near
    bool IsWrecked = false;
    Ref<GameObject> BrakeLights;

    void Awake() override;
    void Update() override;

    void TurnOffRadar();

private:
    float DistanceToPlayer() const;
    void Hold(bool playerNear);
    void Release();
};

}  // namespace fh
