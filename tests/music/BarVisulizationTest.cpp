/*
 * Checks a stepper that moves to the next clip in its list on each press and plays it on the audio
 * source beside it. Each press is made by a helper component during a stepped frame, and index,
 * clip and playback are read after that frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HeadlessFixture.h"
#include "music/BarVisulization.h"
#include "navigation/InFrame.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

using namespace fh;

namespace {

// The clip stepper on its own speaker with three clips; presses come from inside
// a frame, as a button's would.
class BarVisulizationTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        GameObject* speaker = Create("Bars");
        source = speaker->AddComponent<AudioSource>();
        // Silent until a press, so playback in a test is the press's doing.
        source->set_playOnAwake(false);
        bars = speaker->AddComponent<BarVisulization>();
        for (const char* name : {"one", "two", "three"}) bars->clips.push_back(std::make_shared<AudioClip>(name, 5.0));
        caller = Create("Caller")->AddComponent<test::InFrame>();
        Step();
    }

    void Press() {
        // Called by name, as a binding would, so the name must stay registered with the component.
        caller->action = [this] { ASSERT_TRUE(bars->Call("ChangeSound")); };
        Step();
    }

    AudioSource* source = nullptr;
    BarVisulization* bars = nullptr;
    test::InFrame* caller = nullptr;
};

TEST_F(BarVisulizationTest, EachPressPlaysTheClipAfterTheIndexAndWrapsPastTheLast) {
    // An index outside the list leads to clip 0: 7 would step to 8 and -9 to -8, and neither
    // exists.
    struct Case {
        int from, to;
    } cases[] = {{0, 1}, {1, 2}, {2, 0}, {7, 0}, {-1, 0}, {-9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from index " + std::to_string(c.from));
        // Stops the previous row's clip, which would otherwise satisfy the playing check.
        source->Stop();
        bars->index = c.from;
        Press();
        EXPECT_EQ(bars->index, c.to);
        EXPECT_EQ(source->clip(), bars->clips[static_cast<size_t>(c.to)]);
        EXPECT_TRUE(source->isPlaying());
    }
}

TEST_F(BarVisulizationTest, NoClipsIsAWarningAndNothingPlays) {
    bars->clips.clear();
    // A non-zero index shows that the press leaves it alone instead of resetting it.
    bars->index = 2;
    Press();
    EXPECT_TRUE(Logged("BarVisulization \"Bars\": no clips to step through"));
    EXPECT_EQ(bars->index, 2);
    EXPECT_EQ(source->clip(), nullptr);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
