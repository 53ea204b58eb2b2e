#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// On a window the top banner must not cover: the banner goes while the window is shown
// and comes back when it closes.
class BAnnershowhide : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace fh
