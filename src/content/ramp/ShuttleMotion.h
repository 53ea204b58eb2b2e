#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace fh::content {

// A moving obstacle of the stunt courses: a kinematic body swung to and fro along
// `axis` about where it was placed, `amplitude` metres each way, once per
// `period` seconds, on the physics clock (so a pause holds it). `phase` (0..1 of
// a period) staggers obstacles that share a course.
class ShuttleMotion : public Behaviour {
public:
    Vector3 axis{1, 0, 0};
    float amplitude = 4.0f;
    float period = 4.0f;
    float phase = 0.0f;

    void Start() override;
    void FixedUpdate() override;

private:
    Vector3 origin_;
    float time_ = 0;
};

}  // namespace fh::content
