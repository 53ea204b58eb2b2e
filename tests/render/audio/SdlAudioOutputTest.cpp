#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "HeadlessFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "render/audio/SdlAudioOutput.h"

using namespace fh;

namespace {

// A tone playing on a source, and SDL told which audio driver to use.
class SdlAudioOutputTest : public test::HeadlessFixture {
protected:
    void UseDriver(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }
    void TearDown() override {
        output.Close();
        ::unsetenv("SDL_AUDIODRIVER");
        HeadlessFixture::TearDown();
    }
    AudioSource* PlayTone() {
        auto* source = Create("Speaker")->AddComponent<AudioSource>();
        source->set_clip(AudioClip::Tone("tone", 440, 2.0, 0.5f));
        source->set_loop(true);
        source->Play();
        return source;
    }
    AudioSystem& audio() { return *engine().GetService<AudioSystem>(); }
    SdlAudioOutput output;
};

}  // namespace

TEST_F(SdlAudioOutputTest, TheDummyDriversCallbackPullsTheSoundOfAPlayingSource) {
    UseDriver("dummy");  // SDL's driver without hardware: its thread still calls back in real time
    PlayTone();
    ASSERT_TRUE(output.Open(audio()));
    EXPECT_TRUE(audio().outputOpen());
    EXPECT_EQ(audio().mixRate(), output.sampleRate());
    EXPECT_GE(output.channels(), 1);
    // Frames at about real time, until the device has had the tone.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(output.callbacks() > 5 && output.lastPeak() > 0.4f) && std::chrono::steady_clock::now() < until) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_GT(output.lastPeak(), 0.4f);  // the tone's amplitude is 0.5
    EXPECT_LE(output.lastPeak(), 0.5f + 1e-3f);
    EXPECT_GT(audio().outputStats().heard, 0u);
    output.Close();
    EXPECT_FALSE(output.isOpen());
    EXPECT_FALSE(audio().outputOpen());
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(SdlAudioOutputTest, WithoutADeviceTheGameRunsSilentlyAfterOneLogLine) {
    UseDriver("no-such-driver");  // audio does not even start
    AudioSource* source = PlayTone();
    EXPECT_FALSE(output.Open(audio()));
    EXPECT_FALSE(output.isOpen());
    EXPECT_FALSE(audio().outputOpen());
    Step(30);
    output.Close();
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the game runs silently"), std::string::npos) << lines[0];
    // The null device keeps the game's sound in time all the same.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
}
