/*
 * Checks a visualiser that turns the spectrum of an audio source into the scale and colour of two
 * circles and the colour of a backdrop, with three sliders setting hue, saturation and brightness.
 * Tests play a generated tone in a chosen bin, step a few frames and compare the results with
 * values worked out from the spectrum. Colours are compared with the class's own HSVtoRGB, so the
 * last two tests check that conversion separately against fixed numbers. Slider values reach the
 * colours one frame late, which decides how many frames a test must step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "HeadlessFixture.h"
#include "music/MusicVisulizer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

using namespace fh;

namespace {

// Compares channel by channel with a small tolerance, because the expected values are rounded
// decimals. The label tells apart the many colours checked in one test.
void ExpectColor(Color actual, Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

// The visualiser on a speaker, with its two circles, backdrop and three sliders.
class MusicVisulizerTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        GameObject* speaker = Create("Speaker");
        source = speaker->AddComponent<AudioSource>();
        source->set_playOnAwake(false);
        viz = speaker->AddComponent<MusicVisulizer>();
        viz->bigCircle = Picture("BigCircle");
        viz->smallCircle = Picture("SmallCircle");
        viz->bg = Picture("Backdrop");
        viz->bigCircleTransform = viz->bigCircle->gameObject();
        viz->smallCircleTransform = viz->smallCircle->gameObject();
        // The maximum of 2 lets a test set a hue past one full turn.
        viz->colorSlider = Control("Hue", 0.2f, 2);
        viz->sValueSlider = Control("Saturation", 0.8f, 1);
        viz->vValueSlider = Control("Brightness", 0.9f, 1);
    }

    Image* Picture(std::string name) { return Create(std::move(name))->AddComponent<Image>(); }
    Slider* Control(std::string name, float value, float max) {
        auto* slider = Create(std::move(name))->AddComponent<Slider>();
        slider->set_maxValue(max);
        slider->set_value(value);
        return slider;
    }

    // A sine at the middle of bin `bin` of a 64-bin spectrum at the mix rate.
    void PlayTone(int bin, float amplitude) {
        const int rate = engine().GetService<AudioSystem>()->mixRate();
        // The bins share the range from 0 to half the mix rate, so each is rate / 128 wide for 64
        // bins. At a rate of 48000, bin 10 lies at 3750 Hz.
        const double hz = bin * rate / (2.0 * MusicVisulizer::kBins);
        source->set_clip(AudioClip::Tone("tone", hz, 2.0, amplitude, rate));
        source->Play();
    }

    Vector3 Scale(const Ref<GameObject>& go) const { return go->transform()->localScale(); }

    AudioSource* source = nullptr;
    MusicVisulizer* viz = nullptr;
};

TEST_F(MusicVisulizerTest, APureTonePeaksInItsBinOfTheSourcesSpectrum) {
    // Two separate bins show that the peak follows the tone instead of sitting at a fixed place.
    for (const int bin : {10, 40}) {
        SCOPED_TRACE("bin " + std::to_string(bin));
        PlayTone(bin, 0.5f);
        Step(3);
        const auto& spectrum = viz->spectrum();
        const auto peak = std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin();
        EXPECT_EQ(peak, bin);
        // The spectrum is in units of amplitude: a sine of 0.5 reads as about 0.5 in its bin.
        EXPECT_NEAR(spectrum[static_cast<size_t>(bin)], 0.5f, 0.05f);
        // A tone elsewhere leaves the last bin almost empty, and since h is taken from that bin it
        // stays near 0 however loud the tone is.
        EXPECT_LT(spectrum[MusicVisulizer::kLastBin], 0.01f);
        EXPECT_NEAR(viz->h, 0.0f, 0.01f) << "the frame shows the last bin";
    }
}

// The last bin read wins: a tone there scales the circles by the spectrum × speed.
TEST_F(MusicVisulizerTest, TheLastBinSetsTheCirclesScaleAndColour) {
    viz->speed = 2;
    viz->size = 1.5f;
    PlayTone(MusicVisulizer::kLastBin, 0.1f);
    Step(3);
    // About 0.1 from the tone times a speed of 2 gives 0.2. The value is taken from the spectrum
    // actually read, so the checks below do not depend on the exact level of the tone.
    const float h = viz->spectrum()[MusicVisulizer::kLastBin] * 2;
    EXPECT_NEAR(h, 0.2f, 0.02f);
    EXPECT_EQ(viz->h, h);
    // With h at 0.2 the big circle is about 1.9 wide and 0.7 high, and the small one 0.7 wide and
    // 2.3 high, so they stretch in opposite directions.
    EXPECT_EQ(Scale(viz->bigCircleTransform), Vector3(1.5f + 2 * h, 1.5f - 4 * h, 1));
    EXPECT_EQ(Scale(viz->smallCircleTransform), Vector3(1.5f - 4 * h, 1.5f + 4 * h, 1));
    // The hue slider's 0.2 is taken from h for the big circle and added to it for the small one.
    // The backdrop uses the slider's hue alone and is darker by 0.03.
    ExpectColor(viz->bigCircle->color(), MusicVisulizer::HSVtoRGB(h - 0.2f, 0.8f, 0.9f, 1), "big circle");
    ExpectColor(viz->smallCircle->color(), MusicVisulizer::HSVtoRGB(h + 0.2f, 0.8f, 0.9f, 1), "small circle");
    ExpectColor(viz->bg->color(), MusicVisulizer::HSVtoRGB(0.2f, 0.8f, 0.9f - 0.03f, 1), "backdrop");
}

// The sliders are read after the colours are set: the first frame colours with
// the values the visualiser started with, the next with the sliders'.
TEST_F(MusicVisulizerTest, SlidersTakeEffectInTheFollowingFrame) {
    Step();
    ExpectColor(viz->bg->color(), MusicVisulizer::HSVtoRGB(0, 0, -0.03f, 1), "first frame");
    // The fields already hold the slider values at the end of the first frame, although that
    // frame's colours were made without them.
    EXPECT_EQ(viz->s, 0.8f);
    EXPECT_EQ(viz->v, 0.9f);
    Step();
    ExpectColor(viz->bg->color(), MusicVisulizer::HSVtoRGB(0.2f, 0.8f, 0.87f, 1), "second frame");
    EXPECT_EQ(Scale(viz->bigCircleTransform), Vector3(1, 1, 1)) << "silence leaves the circles at their size";
}

TEST_F(MusicVisulizerTest, AHueOffsetOfOnePointThreeBehavesAsPointThree) {
    Color seen[2][3];
    for (int i = 0; i < 2; ++i) {
        viz->colorSlider->set_value(i == 0 ? 1.3f : 0.3f);
        // Two frames are needed: the first reads the slider, the second colours with it.
        Step(2);
        seen[i][0] = viz->bg->color();
        seen[i][1] = viz->bigCircle->color();
        seen[i][2] = viz->smallCircle->color();
    }
    ExpectColor(seen[0][0], seen[1][0], "backdrop");
    ExpectColor(seen[0][1], seen[1][1], "big circle");
    ExpectColor(seen[0][2], seen[1][2], "small circle");
    // Equal colours alone would also pass if the slider had no effect, so one result is tied to
    // the expected hue.
    ExpectColor(seen[1][0], MusicVisulizer::HSVtoRGB(0.3f, 0.8f, 0.87f, 1), "backdrop");
}

TEST(HSVtoRGB, EachSectorOfTheHexcone) {
    // value 0.8, saturation 0.5, a quarter into each sector: p 0.4, q 0.7, t 0.5.
    const Color expected[6] = {{0.8f, 0.5f, 0.4f, 0.6f}, {0.7f, 0.8f, 0.4f, 0.6f}, {0.4f, 0.8f, 0.5f, 0.6f},
                               {0.4f, 0.7f, 0.8f, 0.6f}, {0.5f, 0.4f, 0.8f, 0.6f}, {0.8f, 0.4f, 0.7f, 0.6f}};
    // Sector 2, for example, has the hue 2.25 / 6 = 0.375. Adding three turns or taking away two
    // must not change the colour, which covers hues above 1 and below 0.
    for (int sector = 0; sector < 6; ++sector) {
        const float hue = (static_cast<float>(sector) + 0.25f) / 6;
        ExpectColor(MusicVisulizer::HSVtoRGB(hue, 0.5f, 0.8f, 0.6f), expected[sector], "sector " + std::to_string(sector));
        ExpectColor(MusicVisulizer::HSVtoRGB(hue + 3, 0.5f, 0.8f, 0.6f), expected[sector],
                    "sector " + std::to_string(sector) + " three turns on");
        ExpectColor(MusicVisulizer::HSVtoRGB(hue - 2, 0.5f, 0.8f, 0.6f), expected[sector],
                    "sector " + std::to_string(sector) + " two turns back");
    }
}

TEST(HSVtoRGB, EdgesOfTheRanges) {
    // The hue of 0 becomes 0.001, which is 0.006 of the way into the first sector; this is where
    // the factors 0.994 and 0.006 in the expected colours come from. For the value that is not a
    // number, green is 0.8 × (1 − 0.5 × 0.994) = 0.4024. The huge hue matters because floats near
    // 3e9 are 256 apart: taking 1 away changes nothing, so a loop that subtracts whole turns would
    // never end.
    struct Case {
        const char* name;
        float h, s, v, a;
        Color expected;
    } cases[] = {
        // Below a trace of saturation: a grey of the value, opaque whatever alpha was asked.
        {"no saturation", 0.4f, 0.0f, 0.6f, 0.3f, {0.6f, 0.6f, 0.6f, 1}},
        {"just under the trace", 0.4f, 0.00099f, 0.6f, 0.3f, {0.6f, 0.6f, 0.6f, 1}},
        {"a whole turn of saturation back", 0.4f, -1.0f, 0.6f, 0.3f, {0.6f, 0.6f, 0.6f, 1}},
        {"grey keeps a value of 1", 0.4f, 0.0f, 1.0f, 0.3f, {1, 1, 1, 1}},
        {"grey of a value brought round", 0.4f, 0.0f, 1.25f, 0.3f, {0.25f, 0.25f, 0.25f, 1}},
        // Saturation 1 and 2 both come to 0.999; value 1 to 0.999; hue 0 to 0.001, 1 to 0.999.
        {"full saturation at hue 0", 0.0f, 1.0f, 1.0f, 1, {0.999f, 0.999f * (1 - 0.994f * 0.999f), 0.999f * 0.001f, 1}},
        {"saturation 2 at hue 1", 1.0f, 2.0f, 1.0f, 1, {0.999f, 0.999f * 0.001f, 0.999f * (1 - 0.994f * 0.999f), 1}},
        {"value 0 lifted to a trace", 0.5f, 0.5f, 0.0f, 1, {0.0005f, 0.001f, 0.001f, 1}},
        {"not a number counts as 0", std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.8f, 1, {0.8f, 0.4024f, 0.4f, 1}},
        {"a huge hue does not hang", 3.0e9f, 0.5f, 0.8f, 1, {0.8f, 0.4f, 0.4f + 0.4f * 0.006f, 1}},
    };
    for (const Case& c : cases) ExpectColor(MusicVisulizer::HSVtoRGB(c.h, c.s, c.v, c.a), c.expected, c.name);
}

}  // namespace
