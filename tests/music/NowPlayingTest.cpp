/*
 * Checks a music display against a music player by stepping frames and comparing the shown text
 * and slider with expected values. The fixture wires player, audio source, text and slider
 * together, so a change in playback reaches the display through the frame update and is visible
 * after a step. Two tests hold or omit a track, one lets a short track run out, and the last calls
 * the time formatter directly with no scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "HeadlessFixture.h"
#include "music/NowPlaying.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace fh;

namespace {

// The scene's music player (a 61 s "Intro" then a 200 s "Country Lane") and a
// display of it with its text and slider.
class NowPlayingTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        GameObject* music = Create("Music");
        source = music->AddComponent<AudioSource>();
        player = music->AddComponent<MusicPlayer>();
        // Nothing plays until a test asks for it, which the test without a track relies on.
        player->playOnStart = false;
        player->playlist = {std::make_shared<AudioClip>("Intro", 61.0),
                            std::make_shared<AudioClip>("Country Lane", 200.0)};
        GameObject* display = Create("NowPlaying");
        text = Create("Text", display->transform())->AddComponent<Text>();
        slider = Create("Slider", display->transform())->AddComponent<Slider>();
        nowPlaying = display->AddComponent<NowPlaying>();
        nowPlaying->nowPlayingText = text;
        nowPlaying->musicLength = slider;
    }

    // Track `track` held `seconds` in.
    void HoldAt(int track, float seconds) {
        // The time is set after the track is chosen, so it belongs to that track. Pausing then
        // keeps it still, and the slider can be compared with the exact seconds after several
        // frames.
        player->PlayTrack(track);
        source->set_time(seconds);
        player->Pause();
    }

    AudioSource* source = nullptr;
    MusicPlayer* player = nullptr;
    Text* text = nullptr;
    Slider* slider = nullptr;
    NowPlaying* nowPlaying = nullptr;
};

TEST_F(NowPlayingTest, NoTrackShowsSeventeenHyphensAndLeavesTheSliderAlone) {
    // The maximum is set first because a value is held to the slider's range at the moment it is
    // set. 90 and 42 are marks that show whether the display touched the slider.
    slider->set_maxValue(90);
    slider->set_value(42);
    Step(2);
    EXPECT_EQ(text->text(), "-----------------");
    EXPECT_EQ(text->text().size(), 17u);
    EXPECT_EQ(slider->value(), 42.0f);
    EXPECT_EQ(slider->maxValue(), 90.0f);
}

TEST_F(NowPlayingTest, ATrackShowsItsNumberNameAndTimeAndTheSliderFollowsIt) {
    // Tracks count from 0 but are shown from 1. Times are cut, not rounded: 119.99 s is one minute
    // and 59.99 s, shown as 01:59, and 200 s is 03:20.
    struct Case {
        int track;
        float seconds;
        const char* shown;
        float length;
    } cases[] = {
        {0, 5.2f, "1.  Intro (00:05/01:01)", 61},
        {0, 60.0f, "1.  Intro (01:00/01:01)", 61},
        {1, 119.99f, "2.  Country Lane (01:59/03:20)", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        HoldAt(c.track, c.seconds);
        // The value is set before the maximum: a longer track than the slider's
        // range shows its time from the next frame on.
        Step(2);
        EXPECT_EQ(text->text(), c.shown);
        EXPECT_FLOAT_EQ(slider->value(), c.seconds);
        EXPECT_EQ(slider->maxValue(), c.length);
    }
}

// The display is read every frame: a playing track's time moves on in it.
TEST_F(NowPlayingTest, APlayingTrackCountsOnAndTheDisplayGoesBackToHyphensWhenTheListEnds) {
    player->loopPlaylist = false;
    player->playlist = {std::make_shared<AudioClip>("Intro", 1.5)};
    player->Play();
    Step(61);
    // Position 1.0 s and length 1.5 s both cut to 00:01, so the slider is what tells them apart.
    EXPECT_EQ(text->text(), "1.  Intro (00:01/00:01)");
    EXPECT_NEAR(slider->value(), 1.0f, 1e-4f) << "read before the frame's sound moved on";
    // 121 frames of 1/60 s are just over 2 s, past the end of the 1.5 s clip. With looping off the
    // player drops to track -1.
    Step(60);
    EXPECT_EQ(player->currentTrack(), -1);
    EXPECT_EQ(text->text(), "-----------------");
}

TEST(SecondsToMS, WholeSecondsCutTowardZeroAsMinutesAndSeconds) {
    // Minutes are not carried into hours, so 3600 s gives 60:00. Minutes and remainder each keep
    // the sign: -61 s is -1 minute and -1 second, shown as -01:-01, while -0.9 s cuts to zero
    // without a sign. NaN and infinity give 00:00.
    struct Case {
        float seconds;
        const char* shown;
    } cases[] = {
        {65.9f, "01:05"}, {3600.0f, "60:00"}, {0.0f, "00:00"},    {59.999f, "00:59"},
        {60.0f, "01:00"}, {-0.9f, "00:00"},   {-61.0f, "-01:-01"}, {6000.5f, "100:00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00"},        {std::numeric_limits<float>::infinity(), "00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(NowPlaying::SecondsToMS(c.seconds), c.shown) << c.seconds;
}

}  // namespace
