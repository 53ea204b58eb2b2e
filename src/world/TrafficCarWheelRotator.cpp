#include "world/TrafficCarWheelRotator.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace fh {

void TrafficCarWheelRotator::Awake() {
    if (Wheels.size() < kWheelCount)
        Debug::LogError("TrafficCarWheelRotator on " + HierarchyPath() + ": " + std::to_string(Wheels.size()) +
                        " wheels given, four needed; only those given turn");
}

void TrafficCarWheelRotator::Update() {
    if (WheelStop) return;
    const float degrees = CarWheelSpeed * Time::deltaTime();
    const size_t count = Wheels.size() < kWheelCount ? Wheels.size() : kWheelCount;
    for (size_t i = 0; i < count; ++i)
        if (Transform* wheel = Wheels[i].get()) wheel->Rotate(Vector3{degrees, 0, 0}, Space::Self);
}

}  // namespace fh
