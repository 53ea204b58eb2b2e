#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {
class Animator;
}

namespace fh::content::level {

// Shows `box` while `animator`'s bool `parameter` is set: the dialogue box opens
// and closes with its "IsOpen". Sits on an object that stays shown.
class OpenWithAnimator : public Behaviour {
public:
    Ref<Animator> animator;
    Ref<GameObject> box;
    std::string parameter = "IsOpen";

    void LateUpdate() override;
};

}  // namespace fh::content::level
