#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// Hides its own object LifeTime seconds after each showing (a notice). Whatever
// changes LifeTime while it is shown lasts only until it is hidden: hiding puts
// back the value it had at creation.
class DeactiveDelay : public Behaviour {
public:
    DeactiveDelay();

    float LifeTime = 3;    // seconds of scaled time
    float _LifeTime = 0;   // LifeTime as it was at creation

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Deactivate();
};

}  // namespace fh
