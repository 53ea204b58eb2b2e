#include "music/NowPlaying.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/audio/MusicPlayer.h"

namespace fh {

namespace {

// Far beyond any clip, and small enough to convert: a wild time reads as a big one, not as UB.
constexpr double kMaxSeconds = 1e15;

// At least two digits, a sign in front of them.
std::string TwoDigits(int64_t n) { return fmt::format("{}{:02}", n < 0 ? "-" : "", std::llabs(n)); }

}  // namespace

std::string NowPlaying::SecondsToMS(float seconds) {
    const double s = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), -kMaxSeconds, kMaxSeconds) : 0.0;
    const auto whole = static_cast<int64_t>(std::trunc(s));
    return TwoDigits(whole / 60) + ":" + TwoDigits(whole % 60);
}

void NowPlaying::Update() {
    const MusicPlayer* player = MusicPlayer::Instance();
    const int track = player ? player->currentTrack() : -1;
    Text* text = nowPlayingText.get();
    if (track < 0) {
        if (text) text->set_text(kNoTrack);
        return;
    }
    const AudioClipPtr clip = player->currentClip();
    const float time = player->playTime();
    const float length = player->clipLength();
    if (text)
        text->set_text(std::to_string(track + 1) + ".  " + (clip ? clip->name() : std::string()) + " (" +
                       SecondsToMS(time) + "/" + SecondsToMS(length) + ")");
    if (Slider* slider = musicLength.get()) {
        slider->set_value(time);
        slider->set_maxValue(length);
    }
}

}  // namespace fh
