#pragma once
#include <array>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace fh {

// Pulses two circles and colours them and a backdrop from the spectrum of what
// its own object's audio source plays, every frame. The user's three sliders set
// the hue offset, the saturation and the brightness; they are read after the
// pictures are coloured, so a change shows from the next frame.
class MusicVisulizer : public Behaviour {
public:
    static constexpr int kBins = 64;
    static constexpr int kFirstBin = 2;
    static constexpr int kLastBin = 62;
    // The backdrop stays a little darker than the circles.
    static constexpr float kBackdropDarker = 0.03f;

    Ref<Image> background, upperPanel, lowerPanel;  // part of the look; nothing here changes them
    Ref<Image> bigCircle, smallCircle;
    Ref<Image> bg;
    Ref<GameObject> bigCircleTransform, smallCircleTransform;
    float variation = 0;  // hue offset
    float speed = 1;      // gain on the spectrum
    float r = 0, g = 0, b = 0;
    float h = 0;  // the spectrum value the frame shows
    float s = 0;
    float v = 0;
    Ref<Slider> colorSlider, sValueSlider, vValueSlider;
    float size = 1;  // the circles' scale at silence

    void Awake() override;
    void Update() override;
    void Visulization();

    // Hue, saturation and value, each brought round into 0..1, to red, green and
    // blue; below a trace of saturation the colour is a grey of the value.
    static Color HSVtoRGB(float hue, float saturation, float value, float alpha);

    // The spectrum read last (for tests and tools).
    const std::array<float, kBins>& spectrum() const { return spectrum_; }

private:
    void ReadSliders();

    Ref<AudioSource> source_;
    std::array<float, kBins> spectrum_{};
};

}  // namespace fh
