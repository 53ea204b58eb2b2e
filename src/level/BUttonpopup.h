#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Text.h"

namespace fh {

// The work-shop pop-up: a short count, then its continue control, and the pop-up closes.
class BUttonpopup : public Behaviour {
public:
    Ref<Text> isnumber;
    Ref<GameObject> continuebutton;

    void OnEnable() override;
    void OnDisable() override;

private:
    Sequence Count();
};

}  // namespace fh
