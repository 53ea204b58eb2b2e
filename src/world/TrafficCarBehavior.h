#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace fh {

// Takes a traffic car off the road quietly, without an explosion.
class TrafficCarBehavior : public Behaviour {
public:
    int Randomizer = 0;
    Color RobotMaterialColor = Color::white();
    bool Hostile = true;

    void Start() override;
    void DeactivateCar();
};

}  // namespace fh
