#include "menu/SecretModeTimer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "common/Placement.h"
#include "menu/ModeUnlockTimer.h"
#include "platform/core/GameObject.h"

namespace fh {

SecretModeTimer::SecretModeTimer() = default;

void SecretModeTimer::Start() {
    if (!ModeUnlockTimer::Instance()) {
        Place::Show(gameObject(), false);
        return;
    }
    GetTime = true;
    ShowRemaining(*ModeUnlockTimer::Instance());  // the label reads right from its first frame
}

void SecretModeTimer::Update() {
    if (!GetTime) return;
    ModeUnlockTimer* timer = ModeUnlockTimer::Instance();
    if (!timer) {  // the countdown was removed: nothing left to show
        GetTime = false;
        Place::Show(gameObject(), false);
        return;
    }
    ShowRemaining(*timer);
    if (timer->TimeToUnlock > 0 || Once) return;
    GetTime = false;
    Place::Show(gameObject(), false);
    Once = true;
}

void SecretModeTimer::ShowRemaining(const ModeUnlockTimer& timer) {
    if (Text* text = TimeText.get()) text->set_text(Format(timer.TimeToUnlock));
}

// A time that has run out (or is not a number) shows as 00:00.
std::string SecretModeTimer::Format(float seconds) {
    if (!(seconds > 0)) return "00:00";
    // Far beyond any countdown, and small enough for the whole milliseconds below.
    constexpr double kLongest = 1.0e12;
    const auto ms = static_cast<long long>(std::llround(std::min<double>(seconds, kLongest) * 1000.0));
    const long long wholeSeconds = ms / 1000;
    return fmt::format("{:02}:{:02}", (wholeSeconds / 60) % 60, wholeSeconds % 60);
}

}  // namespace fh
