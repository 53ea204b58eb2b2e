/*
 * Drives a block to and fro on a sine, measured from where it stood at Start.
 */
#include "content/ramp/ShuttleMotion.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace fh::content {

void ShuttleMotion::Start() { origin_ = transform()->position(); }

void ShuttleMotion::FixedUpdate() {
    time_ += Time::fixedDeltaTime();
    // With period 4 and phase 0.25 the swing starts at full reach and crosses the origin after one
    // second.
    const float turn = 2 * Mathf::PI * (time_ / period + phase);
    const Vector3 at = origin_ + axis * (amplitude * std::sin(turn));
    if (auto* body = GetComponent<Rigidbody>())
        body->MovePosition(at);
    else
        transform()->set_position(at);
}

}  // namespace fh::content
