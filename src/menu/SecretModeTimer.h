#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

namespace fh {

class ModeUnlockTimer;

// The menu label showing the secret mode's countdown as minutes and seconds.
class SecretModeTimer : public Behaviour {
public:
    SecretModeTimer();

    Ref<Text> TimeText;
    bool GetTime = false;
    bool Once = false;

    void Start() override;
    void Update() override;

    // "MM:SS" of a remaining time: minutes 0-59 (hours are not shown) and whole seconds.
    static std::string Format(float seconds);

private:
    void ShowRemaining(const ModeUnlockTimer& timer);
};

}  // namespace fh
