#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class GameObject;

// The way across a stunt course as its designer drives it: points to aim the
// truck at in order, each with the speed to hold toward it (fast enough for the
// jump after it, slow enough for the turn). Read by whoever drives the course
// without a player; the game's own logic does not use it.
class RampCourseLine : public Behaviour {
public:
    std::vector<Ref<GameObject>> AimPoints;
    std::vector<float> Speeds;  // km/h toward each aim point; as many as AimPoints
};

}  // namespace fh
