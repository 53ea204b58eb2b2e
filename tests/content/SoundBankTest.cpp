/*
 * Checks the sound bank's clips by reading their samples: loudness, length, repeatability and how
 * loops join. Get hands out the clip shared within an engine, while Make builds a separate one,
 * and the tests rely on that difference to compare two clips sample by sample.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "HeadlessFixture.h"
#include "content/sound/SoundBank.h"

using namespace fh;
namespace sound = fh::content::sound;

namespace {

struct Level {
    double rms = 0;
    float peak = 0;
    bool finite = true;
};

// One pass gathers all three figures. Samples 0.3 and -0.4 give a peak of 0.4 and an rms of
// sqrt(0.25 / 2), about 0.35. An empty clip gives an rms of 0, which the audibility bound then
// rejects.
Level Measure(const AudioClip& clip) {
    Level l;
    double sum = 0;
    for (int64_t i = 0; i < clip.sampleCount(); ++i) {
        float v = clip.Sample(i);
        // A NaN would not show in the peak, because std::max keeps its first argument when the
        // comparison is false, so it needs its own flag.
        if (!std::isfinite(v)) l.finite = false;
        l.peak = std::max(l.peak, std::fabs(v));
        sum += static_cast<double>(v) * v;
    }
    l.rms = clip.sampleCount() ? std::sqrt(sum / static_cast<double>(clip.sampleCount())) : 0;
    return l;
}

// The largest jump between neighbouring samples: 0, 0.2, -0.1 gives 0.3. The seam from last to
// first is left out, since that is what callers compare with it.
float WorstStep(const AudioClip& clip) {
    float worst = 0;
    for (int64_t i = 1; i < clip.sampleCount(); ++i) worst = std::max(worst, std::fabs(clip.Sample(i) - clip.Sample(i - 1)));
    return worst;
}

class SoundBankTest : public test::HeadlessFixture {};

}  // namespace

TEST_F(SoundBankTest, EverySoundIsAudibleFiniteAndInsideFullScale) {
    struct Case {
        sound::Sound id;
        double minSeconds, maxSeconds;
    };
    // Equal bounds, as for the hum and the rotor, demand a length of exactly one second.
    const Case cases[] = {
        {sound::Sound::EngineHum, 1.0, 1.0}, {sound::Sound::Click, 0.01, 0.05},  {sound::Sound::Chime, 0.5, 2.0},
        {sound::Sound::Coin, 0.2, 0.6},      {sound::Sound::Win, 1.0, 2.5},      {sound::Sound::LeftFoot, 0.05, 0.3},
        {sound::Sound::RightFoot, 0.05, 0.3}, {sound::Sound::HeliRotor, 1.0, 1.0}, {sound::Sound::MenuTrack, 8, 30},
        {sound::Sound::LevelTrack, 8, 30},    {sound::Sound::RampTrack, 8, 30},
    };
    // When kSoundCount grows, this fails until the new sound has a row.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(sound::kSoundCount));
    for (const Case& c : cases) {
        AudioClipPtr clip = sound::Get(c.id);
        ASSERT_TRUE(clip) << sound::Name(c.id);
        Level l = Measure(*clip);
        EXPECT_TRUE(l.finite) << clip->name();
        EXPECT_GT(l.rms, 0.02) << clip->name();
        EXPECT_LE(l.peak, 0.9f) << clip->name();
        EXPECT_GE(clip->length(), c.minSeconds) << clip->name();
        EXPECT_LE(clip->length(), c.maxSeconds) << clip->name();
    }
    EXPECT_TRUE(LogLines().empty());  // no sample had to be mended
}

TEST_F(SoundBankTest, SoundsAreTheSameEveryTimeSharedWithinAnEngineAndMadeAfreshForTheNext) {
    AudioClipPtr first = sound::Get(sound::Sound::LevelTrack);
    EXPECT_EQ(sound::Get(sound::Sound::LevelTrack), first);
    AudioClipPtr again = sound::Make(sound::Sound::LevelTrack);
    // Equal lengths are required first, so the loop below cannot index past the end of the second
    // clip.
    ASSERT_EQ(again->sampleCount(), first->sampleCount());
    bool same = true;
    for (int64_t i = 0; i < first->sampleCount(); ++i) same = same && again->Sample(i) == first->Sample(i);
    EXPECT_TRUE(same);
    EXPECT_NE(sound::Make(sound::Sound::LeftFoot)->Sample(100), sound::Make(sound::Sound::RightFoot)->Sample(100));
    Restart();
    EXPECT_NE(sound::Get(sound::Sound::LevelTrack), first);
}

// The loops' last sample leads into their first as smoothly as any two neighbours.
TEST_F(SoundBankTest, TheLoopsJoinTheirEndToTheirStartWithoutAClick) {
    for (sound::Sound id : {sound::Sound::EngineHum, sound::Sound::MenuTrack, sound::Sound::LevelTrack,
                            sound::Sound::RampTrack}) {
        AudioClipPtr clip = sound::Get(id);
        const int64_t n = clip->sampleCount();
        const float seam = std::fabs(clip->Sample(0) - clip->Sample(n - 1));
        EXPECT_LE(seam, WorstStep(*clip)) << clip->name();
    }
    // The hum is a steady drone: its seam is no bigger than its ordinary steps.
    AudioClipPtr hum = sound::Get(sound::Sound::EngineHum);
    // The mean step is a stricter yardstick than the worst one: a single large jump inside the
    // clip would raise the maximum and could hide a bad seam, but hardly moves the average.
    float typical = 0;
    for (int64_t i = 1; i < hum->sampleCount(); ++i) typical += std::fabs(hum->Sample(i) - hum->Sample(i - 1));
    typical /= static_cast<float>(hum->sampleCount() - 1);
    EXPECT_LE(std::fabs(hum->Sample(0) - hum->Sample(hum->sampleCount() - 1)), 3 * typical);
    // It holds whole periods of its firing note.
    EXPECT_DOUBLE_EQ(hum->length() * sound::kEngineHumHz, std::round(hum->length() * sound::kEngineHumHz));
}
