#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace fh {

// The track display: the live music player's track number, name and time in a
// text, and how far into the track it is on a slider, every frame.
class NowPlaying : public Behaviour {
public:
    static constexpr const char* kNoTrack = "-----------------";

    Ref<Text> nowPlayingText;
    Ref<Slider> musicLength;

    void Update() override;

    // Whole seconds (cut toward zero) as minutes and seconds, two digits each at
    // least: 65.9 is "01:05", 3600 is "60:00".
    static std::string SecondsToMS(float seconds);
};

}  // namespace fh
