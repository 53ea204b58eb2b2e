#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "HeadlessFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SampleRing.h"

using namespace fh;

namespace {

// The sound device's side on its own thread: pulls buffers until told to stop,
// keeping every real sample it heard.
class DeviceThread {
public:
    DeviceThread(AudioSystem& audio, int rate, int bufferFrames, size_t keep)
        : audio_(audio), rate_(rate), buffer_(static_cast<size_t>(bufferFrames)) {
        heard_.reserve(keep);
        thread_ = std::thread([this] { Run(); });
    }
    ~DeviceThread() { Stop(); }
    void Stop() {
        stop_.store(true);
        if (thread_.joinable()) thread_.join();
    }
    // After Stop.
    const std::vector<float>& heard() const { return heard_; }

private:
    void Run() {
        while (!stop_.load()) {
            int got = audio_.Mix(buffer_.data(), static_cast<int>(buffer_.size()), rate_);
            size_t room = heard_.capacity() - heard_.size();
            heard_.insert(heard_.end(), buffer_.begin(), buffer_.begin() + std::min<size_t>(room, static_cast<size_t>(got)));
            if (got == 0) std::this_thread::yield();
        }
    }
    AudioSystem& audio_;
    int rate_;
    std::vector<float> buffer_;
    std::vector<float> heard_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class OutputQueueTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        source = Create("Speaker")->AddComponent<AudioSource>();
        source->set_clip(AudioClip::Tone("tone", 440, 2.0, 0.5f, 48000));
        source->set_loop(true);
        source->Play();
    }
    AudioSystem& audio() { return *engine().GetService<AudioSystem>(); }
    // Until `done` holds, at most a few seconds of real time.
    static bool WaitFor(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::yield();
        }
        return true;
    }
    AudioSource* source = nullptr;
};

// Largest step between neighbouring samples: a 440 Hz sine of amplitude 0.5 at
// 48 kHz moves less than 0.03 per sample, so anything more is a gap or a repeat.
float WorstJump(const std::vector<float>& v) {
    float worst = 0;
    for (size_t i = 1; i < v.size(); ++i) worst = std::max(worst, std::fabs(v[i] - v[i - 1]));
    return worst;
}

}  // namespace

TEST(SampleRing, TwoThreadsPassEverySampleOnceAndInOrder) {
    // Counting numbers stay exact as floats up to 2^24.
    constexpr size_t kTotal = size_t{1} << 21;
    SampleRing ring;
    ring.Reset(1000);  // not a power of two: the copies wrap at odd places
    std::thread producer([&ring] {
        std::vector<float> chunk(700);
        size_t next = 0;
        size_t size = 1;
        while (next < kTotal) {
            size = size % 663 + 37;  // 37..699: sizes that never line up with the capacity
            size_t n = std::min(size, kTotal - next);
            for (size_t i = 0; i < n; ++i) chunk[i] = static_cast<float>(next + i);
            size_t sent = 0;
            while (sent < n) {
                size_t pushed = ring.Push(chunk.data() + sent, n - sent);
                if (pushed == 0) std::this_thread::yield();
                sent += pushed;
            }
            next += n;
        }
    });
    std::vector<float> out(512);
    size_t expected = 0;
    size_t wrong = 0;
    size_t size = 3;
    while (expected < kTotal) {
        size = size % 483 + 29;  // 29..511
        size_t got = ring.Pop(out.data(), size);
        if (got == 0) std::this_thread::yield();
        for (size_t i = 0; i < got; ++i)
            if (out[i] != static_cast<float>(expected + i)) ++wrong;
        expected += got;
    }
    producer.join();
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(expected, kTotal);
    EXPECT_EQ(ring.size(), 0u);
    EXPECT_EQ(ring.Pop(out.data(), 1), 0u);
}

TEST(SampleRing, AFullRingTakesWhatFitsAndDiscardDropsTheOldest) {
    SampleRing ring;
    ring.Reset(4);
    const float in[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ring.Push(in, 6), 4u);
    EXPECT_EQ(ring.Push(in, 1), 0u);
    EXPECT_EQ(ring.Discard(3), 3u);
    EXPECT_EQ(ring.Push(in + 4, 2), 2u);  // wraps
    float out[4] = {};
    ASSERT_EQ(ring.Pop(out, 4), 3u);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(out[2], 6);
    EXPECT_EQ(ring.Discard(9), 0u);
}

TEST_F(OutputQueueTest, ADeviceThreadHearsEveryFrameInOrderWhileTheGameSteps) {
    constexpr int kFrames = 200;
    audio().OpenOutput(48000);
    DeviceThread device(audio(), 48000, 256, kFrames * 800);
    for (int frame = 0; frame < kFrames; ++frame) {
        Step();
        // A real device drains in real time; here the game waits so nothing overflows.
        ASSERT_TRUE(WaitFor([this] { return audio().queuedFrames() == 0; })) << "frame " << frame;
    }
    device.Stop();
    EXPECT_EQ(device.heard().size(), static_cast<size_t>(kFrames) * 800);
    EXPECT_LT(WorstJump(device.heard()), 0.03f);
    AudioSystem::OutputStats stats = audio().outputStats();
    EXPECT_EQ(stats.heard, static_cast<uint64_t>(kFrames) * 800);
    EXPECT_EQ(stats.dropped, 0u);
    EXPECT_EQ(stats.skipped, 0u);
    EXPECT_FALSE(Logged("not drained"));
}

TEST_F(OutputQueueTest, ADeviceAtAnotherRateGetsTheOutputReopenedByTheNextFrame) {
    audio().OpenOutput(48000);
    std::vector<float> out(441, 9.0f);
    EXPECT_EQ(audio().Mix(out.data(), 441, 44100), 0);  // asks; silence meanwhile
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0; }));
    EXPECT_EQ(audio().mixRate(), 48000);
    Step();
    EXPECT_EQ(audio().mixRate(), 44100);
    EXPECT_EQ(audio().Mix(out.data(), 441, 44100), 441);

    // The same with the device on its own thread, calling all the while.
    audio().OpenOutput(48000);
    DeviceThread device(audio(), 44100, 512, 44100);
    ASSERT_TRUE(WaitFor([this] {
        Step();
        return audio().mixRate() == 44100 && audio().outputStats().heard > 0;
    }));
    device.Stop();
    EXPECT_GT(*std::max_element(device.heard().begin(), device.heard().end()), 0.4f);
}

TEST_F(OutputQueueTest, ADeviceThatFellBehindSkipsToRecentSoundInsteadOfStayingLate) {
    audio().OpenOutput(48000);
    Step(30);  // half a second queued while the device stalled
    std::vector<float> out(512);
    EXPECT_EQ(audio().Mix(out.data(), 512, 48000), 512);
    // What is left is one buffer and a short cushion, not the rest of the stall.
    EXPECT_LE(audio().queuedFrames(), 512u + 960u);
    EXPECT_GT(audio().outputStats().skipped, 20000u);
    Step();
    EXPECT_EQ(audio().Mix(out.data(), 512, 48000), 512);
    EXPECT_EQ(audio().outputStats().skipped, 24000u - 512u - 960u);  // no second skip in step with the game
}
