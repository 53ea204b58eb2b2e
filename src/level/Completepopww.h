#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Text.h"

namespace fh {

// The completion panel's count: five frames, then the continue control, or for
// the quests past the first nine the end-of-sequence control.
class Completepopww : public Behaviour {
public:
    Ref<Text> isnumber;
    Ref<GameObject> continuebutton, continuebuttonaaa;

    void OnEnable() override;
    void OnDisable() override;

private:
    Sequence Count();
    void ShowControls();
};

}  // namespace fh
