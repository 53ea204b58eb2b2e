/*
 * Checks audio playback on a device that is only simulated. Step moves the sources on and, once
 * the output is open, queues one frame of sound; Mix plays the part of the device and takes
 * samples out of that queue. The first Mix of a test opens the output at the rate it names, so it
 * has to come before the frames whose sound is wanted. Buffers are often filled with 9 beforehand,
 * so that zeros found later must have been written by the call under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "platform/CountingNew.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

using namespace fh;

namespace {

// A source on its own object, with a 1 s clip; 60 frames make one second.
class AudioSourceTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        source = Create("Speaker")->AddComponent<AudioSource>();
        source->set_clip(std::make_shared<AudioClip>("engine", 1.0));
    }
    AudioSystem& audio() { return *engine().GetService<AudioSystem>(); }
    AudioSource* source = nullptr;
};

// Root mean square, the level of a signal whatever its sign: a sine with peak 0.5 gives 0.5 / √2,
// about 0.354. It sums in double to keep small squares from being lost. The vector must not be
// empty, as the sum is divided by its size.
float Rms(const std::vector<float>& v) {
    double sum = 0;
    for (float x : v) sum += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(v.size())));
}

}  // namespace

TEST_F(AudioSourceTest, TimeAdvancesWithPitchOnTheNullDevice) {
    for (float pitch : {1.0f, 0.5f, 1.5f}) {
        // Back to the start of the clip, so each pitch is measured from 0.
        source->Stop();
        source->set_pitch(pitch);
        source->Play();
        Step(30);
        EXPECT_TRUE(source->isPlaying());
        // The fastest case reaches 0.75 s, still inside the 1 s clip, so none of them ends early.
        EXPECT_NEAR(source->time(), 0.5f * pitch, 1e-4f) << "pitch " << pitch;
    }
}

TEST_F(AudioSourceTest, AClipEndsAtItsLengthUnlessItLoops) {
    source->Play();
    Step(59);
    EXPECT_TRUE(source->isPlaying());
    Step(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);

    source->set_loop(true);
    source->Play();
    // 90 frames are 1.5 s: one whole pass and half of the next.
    Step(90);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndFinishOnTheirOwn) {
    auto shortClip = std::make_shared<AudioClip>("footstep", 0.25);
    auto longClip = std::make_shared<AudioClip>("horn", 0.5);
    source->PlayOneShot(longClip);
    Step(6);
    source->PlayOneShot(shortClip, 0.75f);
    EXPECT_EQ(source->oneShotCount(), 2);
    // One-shots alone count as playing; Play was never called on this source.
    EXPECT_TRUE(source->isPlaying());
    Step(16);  // 0.27 s after the step began, 0.37 s into the horn
    EXPECT_EQ(source->oneShotCount(), 1);
    // 32 frames since the horn began, 0.533 s, which is past its 0.5 s.
    Step(10);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PausedListenerHoldsEverySourceAndHiddenSourcesStop) {
    source->Play();
    Step(6);
    AudioListener::set_pause(true);
    Step(30);
    // Only the six frames before the pause count: 6/60 s.
    EXPECT_NEAR(source->time(), 0.1f, 1e-4f);
    AudioListener::set_pause(false);
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Logged("cannot play while disabled or hidden"));
}

TEST_F(AudioSourceTest, TheMixFollowsTheGlobalVolume) {
    source->set_clip(AudioClip::Tone("tone", 440, 2.0, 0.5f));
    source->set_loop(true);
    source->Play();
    std::vector<float> out(800);  // one frame at 48 kHz
    audio().Mix(out.data(), static_cast<int>(out.size()), 48000);  // opens the output
    Step();
    ASSERT_EQ(audio().Mix(out.data(), static_cast<int>(out.size()), 48000), 800);
    float full = Rms(out);
    // The 800 samples hold 7.33 periods of 440 Hz, not a whole number, so the level is slightly
    // off the ideal 0.354 and needs the tolerance.
    EXPECT_NEAR(full, 0.5f / std::sqrt(2.0f), 0.02f);

    AudioListener::set_volume(0.25f);
    // The volume goes into the sound when a frame is mixed. The queue was emptied above, so this
    // new frame is the one the next Mix reads.
    Step();
    audio().Mix(out.data(), static_cast<int>(out.size()), 48000);
    EXPECT_NEAR(Rms(out) / full, 0.25f, 0.01f);
    // Values above 1 are limited to 1.
    AudioListener::set_volume(7);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioSourceTest, GlobalVolumeStartsAtOneInEachNewEngine) {
    // Volume is set through static functions rather than on an object of one engine, so a muted
    // value could outlive the restart if nothing reset it.
    AudioListener::set_volume(0);
    Restart();
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioSourceTest, SpectrumOfASinePeaksAtItsBin) {
    // 64 bins over 128 samples at 44.1 kHz: bin k is k × 344.53 Hz.
    const double binHz = 44100.0 / 128.0;
    struct Case {
        int bin;
        float pitch;
        int expectedPeak;
    };
    // Pitch 2 doubles the frequency: a tone at bin 10, 3445 Hz, is heard at 6891 Hz, which is bin
    // 20.
    for (Case c : {Case{10, 1, 10}, Case{25, 1, 25}, Case{10, 2, 20}}) {
        source->set_clip(AudioClip::Tone("tone", binHz * c.bin, 2.0, 0.8f));
        source->set_pitch(c.pitch);
        source->Play();
        Step(3);
        std::vector<float> bins(64);
        source->GetSpectrumData(bins.data(), 64, 0, FFTWindow::Hanning);
        auto peak = std::max_element(bins.begin(), bins.end()) - bins.begin();
        EXPECT_EQ(peak, c.expectedPeak) << "tone at bin " << c.bin << ", pitch " << c.pitch;
        // The tone sits on the centre of a bin and the spectrum is scaled so that such a peak
        // reads as the sine's amplitude, 0.8.
        EXPECT_NEAR(bins[static_cast<size_t>(peak)], 0.8f, 0.05f);
        // A Hanning window spreads a centred tone into the bins right beside it, so five bins away
        // there should be next to nothing.
        EXPECT_LT(bins[static_cast<size_t>(peak) + 5], 0.01f);
    }
}

TEST_F(AudioSourceTest, SpectrumIsZeroWhenNothingPlaysOrTheSizeIsWrong) {
    source->set_clip(AudioClip::Tone("tone", 3000, 2.0));
    std::vector<float> bins(64, 9.0f);
    source->GetSpectrumData(bins.data(), 64, 0, FFTWindow::Triangle);
    EXPECT_TRUE(std::all_of(bins.begin(), bins.end(), [](float v) { return v == 0; }));

    // The source plays from here on, so the zeros below come from the wrong size and not from
    // silence.
    source->Play();
    Step(2);
    std::vector<float> odd(100, 9.0f);
    source->GetSpectrumData(odd.data(), 100, 0, FFTWindow::Triangle);
    EXPECT_TRUE(std::all_of(odd.begin(), odd.end(), [](float v) { return v == 0; }));
    EXPECT_TRUE(Logged("spectrum size 100 must be a power of two from 64 to 8192"));
}

TEST_F(AudioSourceTest, MixingAFrameAndReadingTheSpectrumAllocateNothing) {
    source->set_clip(AudioClip::Tone("tone", 440, 2.0, 0.5f));
    source->set_loop(true);
    source->Play();
    std::vector<float> out(800);
    std::vector<float> bins(1024);
    audio().Mix(out.data(), static_cast<int>(out.size()), 48000);  // opens the output
    // A few frames and one spectrum read of the same size come before the count, so buffers that
    // are set up on first use are not charged to it.
    Step(3);
    source->GetSpectrumData(bins, 0, FFTWindow::Hanning);
    const long long before = test::Allocations();
    for (int i = 0; i < 3; ++i) {
        // Draw and Mix are called by hand, one frame made and one taken, to leave the rest of the
        // engine out of the count.
        audio().Draw();  // the frame's mix, on the main thread
        audio().Mix(out.data(), static_cast<int>(out.size()), 48000);  // the device thread's side
        source->GetSpectrumData(bins, 0, FFTWindow::Hanning);
    }
    EXPECT_EQ(test::Allocations() - before, 0);
    // Shows that the counted calls handled real sound; calls that did nothing would not allocate
    // either.
    EXPECT_GT(*std::max_element(bins.begin(), bins.end()), 0.1f);
}

TEST_F(AudioSourceTest, TheOutputQueueStaysInOrderAcrossManyFramesAndDropsSoundWhenNotDrained) {
    source->set_clip(AudioClip::Tone("tone", 440, 2.0, 0.5f));
    source->set_loop(true);
    source->Play();
    std::vector<float> out(800);
    audio().Mix(out.data(), 800, 48000);  // opens the output: half a second of queue
    // Drain in pieces that do not match the frames, so the queue wraps many times.
    std::vector<float> heard;
    std::vector<float> piece(500);
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        // Two reads ask for 1000 samples while a frame makes 800, so a read can come up short.
        // Only the first `got` samples are sound and are kept.
        for (int twice = 0; twice < 2; ++twice) {
            int got = audio().Mix(piece.data(), 500, 48000);
            heard.insert(heard.end(), piece.begin(), piece.begin() + got);
        }
    }
    // Collects whatever is still queued, until a read brings nothing.
    int got;
    while ((got = audio().Mix(piece.data(), 500, 48000)) > 0) heard.insert(heard.end(), piece.begin(), piece.begin() + got);
    EXPECT_EQ(heard.size(), 120u * 800u);  // every frame's sound, nothing lost
    // A 440 Hz sine at 48 kHz moves at most 2π·440/48000 × 0.5 per sample: any
    // jump means pieces came out of order.
    float worst = 0;
    for (size_t i = 1; i < heard.size(); ++i) worst = std::max(worst, std::fabs(heard[i] - heard[i - 1]));
    // The bound works out at about 0.0288, so 0.03 leaves little room above the sine's own
    // steepest step.
    EXPECT_LT(worst, 0.03f);
    EXPECT_FALSE(Logged("the output is not drained"));

    Step(60);  // a second with nobody draining
    std::vector<float> all(48000);
    // The 60 frames made 48000 samples, but the queue holds half a second, 24000 at this rate. The
    // read returns that many and the surplus is reported as dropped.
    EXPECT_EQ(audio().Mix(all.data(), 48000, 48000), 24000);
    EXPECT_TRUE(Logged("the output is not drained; sound was dropped"));
}

TEST(AudioClipValue, TimesPastTheEndReadSilenceHoweverFar) {
    auto clip = AudioClip::Tone("tone", 440, 1.0, 0.5f);
    // 1.0 is already outside, as the clip's times run from 0 up to but not including its length.
    // The huge, infinite and NaN times must be caught before they become a sample index, because
    // C++ leaves converting such a double to an integer undefined.
    for (double t : {1.0, 2.0, 1e12, 1e300, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN(), -1.0}) {
        EXPECT_EQ(clip->ValueAt(t), 0.0f) << t;
    }
    // A quarter period is the crest of the sine, far from its zero crossings.
    EXPECT_NE(clip->ValueAt(0.25 / 440.0), 0.0f);  // inside, a quarter period in
}

TEST_F(AudioSourceTest, ADeviceAskingForAnImpossibleRateGetsSilenceNotSoundAtTheWrongRate) {
    source->set_clip(AudioClip::Tone("tone", 440, 2.0, 0.5f));
    source->set_loop(true);
    source->Play();
    std::vector<float> out(800, 9.0f);
    audio().Mix(out.data(), 800, 48000);
    Step();  // a frame of sound queued at 48 kHz
    // Zero, a negative rate, one just under 8000 and one just over 384000 are all refused. The
    // result is 0 samples, yet the whole buffer is cleared, so the device does not play the old
    // 9s.
    for (int rate : {0, -44100, 7999, 384001}) {
        std::fill(out.begin(), out.end(), 9.0f);
        EXPECT_EQ(audio().Mix(out.data(), 800, rate), 0) << rate;
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0; })) << rate;
    }
    Step();  // the device's thread says nothing itself: the frame reports for it
    auto lines = LogLines();
    // Four refused calls lead to one line, so a device that keeps asking does not flood the log.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("the device asks for") != std::string::npos; }),
              1);
    // A refused call must not take samples from the queue, and the rate it was opened with still
    // holds.
    EXPECT_EQ(audio().Mix(out.data(), 800, 48000), 800);  // the queued frame is still there
}

TEST_F(AudioSourceTest, ALoopingClipRunsFromItsLastSampleIntoItsFirstWithoutADip) {
    // A steady level: any sample of the mix off it is a click at the loop's seam.
    source->set_clip(std::make_shared<AudioClip>("steady", std::vector<float>(1000, 0.5f), 10000));
    source->set_loop(true);
    source->Play();
    std::vector<float> out(800);
    audio().Mix(out.data(), 800, 48000);  // asks for the output
    // Leaves one frame queued ahead, so every Mix in the loop finds its full 800 samples.
    Step();
    float lowest = 1;
    for (int frame = 0; frame < 12; ++frame) {  // the 0.1 s loop comes round every sixth frame
        // 0.1 s is six frames, so twelve frames cross the seam more than once.
        Step();
        ASSERT_EQ(audio().Mix(out.data(), 800, 48000), 800);
        lowest = std::min(lowest, *std::min_element(out.begin(), out.end()));
    }
    EXPECT_NEAR(lowest, 0.5f, 1e-5f);
    // 0.09995 s is position 999.5, between sample 999 and sample 0. Blending with silence instead
    // of the first sample would give 0.25.
    EXPECT_NEAR(source->clip()->LoopValueAt(0.1 - 0.5 / 10000), 0.5f, 1e-6f);  // half way from the last to the first
    // A time before the start wraps round as well: -0.05 s reads the same place as 0.05 s.
    EXPECT_NEAR(source->clip()->LoopValueAt(-0.05), 0.5f, 1e-6f);
}
