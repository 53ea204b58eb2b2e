/*
 * Turns the audio source's spectrum into the colours and scales of two circles and the colour of a
 * backdrop. Each frame Visulization fills spectrum_, derives h from its bins and combines it with
 * variation, s and v in HSVtoRGB; ReadSliders then refreshes those three for the next frame.
 * Wrap01 brings out-of-range input back before a colour is worked out.
 */
#include "music/MusicVisulizer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace fh {

namespace {

// Into 0..1 as repeatedly taking 1 off while above 1 and adding 1 while below 0
// would (so 2 stays 1 and -1 becomes 0), without a loop that a huge value would
// never leave. A value that is not a number counts as 0.
float Wrap01(float x) {
    if (!std::isfinite(x)) return 0;
    if (x > 1) {
        // 2.25 leaves 0.25, while 2 leaves 0 and so becomes 1.
        const float r = std::fmod(x, 1.0f);
        return r == 0 ? 1.0f : r;
    }
    if (x < 0) {
        // fmod keeps the sign: -1.25 leaves -0.25, which becomes 0.75.
        const float r = std::fmod(x, 1.0f);
        return r < 0 ? r + 1.0f : 0.0f;
    }
    return x;
}

void Paint(const Ref<Image>& image, Color c) {
    if (Image* i = image.get()) i->set_color(c);
}

void Scale(const Ref<GameObject>& go, float x, float y) {
    if (GameObject* o = go.get()) o->transform()->set_localScale({x, y, 1});
}

}  // namespace

Color MusicVisulizer::HSVtoRGB(float hue, float saturation, float value, float alpha) {
    hue = Wrap01(hue);
    saturation = std::min(Wrap01(saturation), 0.999f);
    value = Wrap01(value);
    if (saturation < 0.001f) return {value, value, value, 1};
    hue = std::clamp(hue, 0.001f, 0.999f);
    value = std::clamp(value, 0.001f, 0.999f);
    // Hue 0.25, saturation 0.5 and value 0.8 give h6 1.5, sector 1 and f 0.5, so p is 0.4, q is
    // 0.6 and the colour is (0.6, 0.8, 0.4).
    const float h6 = hue * 6;
    const int sector = std::clamp(static_cast<int>(h6), 0, 5);
    const float f = h6 - static_cast<float>(sector);
    const float p = value * (1 - saturation);
    const float q = value * (1 - f * saturation);
    const float t = value * (1 - (1 - f) * saturation);
    switch (sector) {
        case 0: return {value, t, p, alpha};
        case 1: return {q, value, p, alpha};
        case 2: return {p, value, t, alpha};
        case 3: return {p, q, value, alpha};
        case 4: return {t, p, value, alpha};
        default: return {value, p, q, alpha};
    }
}

void MusicVisulizer::Awake() {
    source_ = GetComponent<AudioSource>();
    if (!source_) Debug::LogWarning("MusicVisulizer \"" + HierarchyPath() + "\": no audio source; it shows silence");
}

void MusicVisulizer::Update() {
    Visulization();
    ReadSliders();
}

void MusicVisulizer::Visulization() {
    // Cleared first, so without a source h is 0 and both circles rest at size.
    spectrum_.fill(0.0f);
    if (const AudioSource* source = source_.get()) source->GetSpectrumData(spectrum_, 0, FFTWindow::Triangle);
    // Every bin in turn; the last one is what the frame shows.
    for (int k = kFirstBin; k <= kLastBin; ++k) {
        h = spectrum_[static_cast<size_t>(k)] * speed;
        Paint(bg, HSVtoRGB(variation, s, v - kBackdropDarker, 1));
        Paint(bigCircle, HSVtoRGB(h - variation, s, v, 1));
        Paint(smallCircle, HSVtoRGB(h + variation, s, v, 1));
        // The circles stretch in opposite directions: with size 1 and h 0.1 the big one is 1.2 by
        // 0.6 and the small one 0.6 by 1.4.
        Scale(bigCircleTransform, size + 2 * h, size - 4 * h);
        Scale(smallCircleTransform, size - 4 * h, size + 4 * h);
    }
}

void MusicVisulizer::ReadSliders() {
    // A slider that is not set leaves its value as it was.
    if (const Slider* slider = colorSlider.get()) variation = slider->value();
    if (const Slider* slider = sValueSlider.get()) s = slider->value();
    if (const Slider* slider = vValueSlider.get()) v = slider->value();
}

}  // namespace fh
