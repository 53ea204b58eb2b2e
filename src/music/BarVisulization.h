#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace fh {

// Steps its own object's audio source through a list of clips, one per press.
class BarVisulization : public Behaviour {
public:
    std::vector<AudioClipPtr> clips;
    std::vector<Ref<Image>> barsSprites;  // part of the look; nothing here changes them
    Ref<Slider> musicSlider;
    float colorMultiplyer = 1;
    float s = 1, v = 1;
    int index = 0;
    float musicLength = 0;

    BarVisulization();
    void Awake() override;

    // The clip after `index` (the first after the last) on the source, played. Bound to a button.
    void ChangeSound();

private:
    Ref<AudioSource> source_;
};

}  // namespace fh
