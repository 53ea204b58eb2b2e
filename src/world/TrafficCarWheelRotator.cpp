/*
 * Turns up to four wheels by one shared rotation per frame, unless the stop flag is set or the
 * main camera is too far away.
 */
#include "world/TrafficCarWheelRotator.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"

namespace fh {

void TrafficCarWheelRotator::Awake() {
    if (Wheels.size() < kWheelCount)
        Debug::LogError("TrafficCarWheelRotator on " + HierarchyPath() + ": " + std::to_string(Wheels.size()) +
                        " wheels given, four needed; only those given turn");
}

void TrafficCarWheelRotator::Update() {
    if (WheelStop) return;
    if (const Camera* camera = Camera::main()) {
        const Vector3 away = camera->transform()->position() - transform()->position();
        // Squared lengths are compared, so no root is needed: the limit is 150 * 150 = 22500.
        // Without a main camera this test is skipped and the wheels turn.
        if (away.sqrMagnitude() > kSpinDistance * kSpinDistance) return;
    }
    // One turn for all four: every car does this every frame.
    const Quaternion turn = Quaternion::AngleAxis(CarWheelSpeed * Time::deltaTime(), Vector3::right());
    const size_t count = Wheels.size() < kWheelCount ? Wheels.size() : kWheelCount;
    // Multiplying on the right turns the wheel about its own X axis, whatever its present
    // rotation.
    for (size_t i = 0; i < count; ++i)
        if (Transform* wheel = Wheels[i].get()) wheel->set_localRotation(wheel->localRotation() * turn);
}

}  // namespace fh
