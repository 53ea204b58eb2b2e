#pragma once
#include "platform/core/Behaviour.h"

namespace fh::content::level {

// The thrown web: a line from where it was thrown along its forward direction
// to the first thing it meets within `reach` (or `reach` out into the air),
// gone after `lifeTime`. The thrower turns the copy to its aim before it starts.
class WebStrand : public Behaviour {
public:
    float reach = 40.0f;
    float lifeTime = 0.6f;  // seconds of scaled time

    // Its length, once it has started.
    float length() const { return length_; }

    void Start() override;

private:
    float length_ = 0;
};

}  // namespace fh::content::level
