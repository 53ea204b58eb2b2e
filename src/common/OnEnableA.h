#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// Mirrors its own object's visibility onto another object: shown with it, hidden
// with it. Until its object is first shown the other keeps what the scene set.
class OnEnableA : public Behaviour {
public:
    Ref<GameObject> isvectory;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace fh
