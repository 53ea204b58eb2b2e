#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Text.h"

namespace fh {

// The pick-up pop-up: a short count each time it is shown.
class Pickupanimal : public Behaviour {
public:
    Ref<Text> isnumber;
    Ref<GameObject> continuebutton, continuebuttonaaa;

    void OnEnable() override;
    void OnDisable() override;

private:
    Sequence Count();
};

}  // namespace fh
