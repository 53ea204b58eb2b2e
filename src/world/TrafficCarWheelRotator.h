#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

// Spins a car's four visible wheels about their own X axes while it drives. A
// car farther than kSpinDistance from the main camera keeps its wheels as they
// are: nobody sees them turn, and two hundred cars do this every frame.
class TrafficCarWheelRotator : public Behaviour {
public:
    static constexpr int kWheelCount = 4;
    static constexpr float kSpinDistance = 150.0f;

    std::vector<Ref<Transform>> Wheels;  // the first four turn
    float CarWheelSpeed = 0;             // degrees per second
    bool WheelStop = false;

    void Awake() override;
    void Update() override;

    void ToggleWheelPower(bool Switch) { WheelStop = !Switch; }
};

}  // namespace fh
