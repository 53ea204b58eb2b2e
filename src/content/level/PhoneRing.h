#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace fh::content::level {

// The phone as it rings: each time it comes up the call is on top again (the last
// call left the board or the caller's words up), and the caller's words are the
// quest's own.
class PhoneRing : public Behaviour {
public:
    Ref<GameObject> CallScreen, DialogueScreen, JobScreen;
    Ref<Text> CallerWords;

    void OnEnable() override;
};

}  // namespace fh::content::level
