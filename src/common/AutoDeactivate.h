#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// Hides its own object DeactiveTime seconds after each showing, so an object
// shown again disappears again after the same time (faders, short notices).
// Hidden early and shown again, it stays its full time from the new showing.
class AutoDeactivate : public Behaviour {
public:
    AutoDeactivate();

    float DeactiveTime = 0;  // seconds of scaled time

    void OnEnable() override;
    void OnDisable() override;
    void DeactivateObject();
};

}  // namespace fh
