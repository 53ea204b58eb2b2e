/*
 * Drives a MusicPlayer frame by frame in a headless engine and checks which track is selected,
 * whether it sounds, how far in it is and how loud. Button-like calls go through InFrame, which
 * hands a lambda to the caller component and steps once, so a playing source has already advanced
 * one frame when the checks run. Expected times are therefore frame counts over 60, with the
 * InFrame step counted as a new track's first frame. A test that rebuilds the player steps once
 * before using it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "navigation/InFrame.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Time.h"

using namespace fh;

namespace {

// A player with three silent tracks of 0.5, 1 and 2 s on its own source; 60
// frames make one second, so the first track lasts exactly 30 frames. The
// player's step runs before the caller's in a frame.
class MusicPlayerTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        NewPlayer();
        caller = Create("Caller")->AddComponent<test::InFrame>();
        // One frame passes so that the player and the caller have started before a test gives them
        // work.
        Step();
    }

    void NewPlayer() {
        // Destroy takes effect at the end of a frame, so the old player still exists beside the
        // new one until the next Step.
        if (player) Object::Destroy(player->gameObject());
        GameObject* go = Create("Music");
        source = go->AddComponent<AudioSource>();
        player = go->AddComponent<MusicPlayer>();
        // Without this the player could select a track by itself, and the cases that begin with no
        // track selected would not hold.
        player->playOnStart = false;
        // trackCount() is read before each push, so the names come out as track0, track1 and
        // track2, matching the indices.
        for (double length : {0.5, 1.0, 2.0})
            player->playlist.push_back(std::make_shared<AudioClip>("track" + std::to_string(player->trackCount()), length));
    }

    // Runs `action` inside the next frame, as a button press would.
    void InFrame(std::function<void()> action) {
        // Step runs the action before InFrame returns, which is why the lambdas may capture a
        // test's locals by reference.
        caller->action = std::move(action);
        Step();
    }

    AudioSource* source = nullptr;
    MusicPlayer* player = nullptr;
    test::InFrame* caller = nullptr;
};

TEST_F(MusicPlayerTest, NextAndPreviousWrapRoundTheList) {
    struct Case {
        const char* name;
        int from;  // -1: no track selected yet
        bool next;
        int to;
    } cases[] = {
        {"next with none selected", -1, true, 0},  {"previous with none selected", -1, false, 2},
        {"next from the middle", 1, true, 2},      {"next from the last", 2, true, 0},
        {"previous from the first", 0, false, 2},  {"previous from the middle", 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh player per case brings back the state with no track selected, which the -1 cases
        // need.
        NewPlayer();
        Step();
        if (c.from >= 0) player->PlayTrack(c.from);
        ASSERT_EQ(player->currentTrack(), c.from);
        InFrame([&] { c.next ? player->Next() : player->Previous(); });
        EXPECT_EQ(player->currentTrack(), c.to);
        EXPECT_TRUE(player->isPlaying());
        EXPECT_EQ(source->clip(), player->playlist[static_cast<size_t>(c.to)]);
        EXPECT_NEAR(player->playTime(), 1.0f / 60, 1e-5f) << "the new track starts from its beginning";
    }
}

TEST_F(MusicPlayerTest, AnEndedTrackGoesOnToTheNextAndTheListRoundOrStops) {
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping list" : "list played once");
        player->loopPlaylist = loop;
        // This frame is the track's first, so the 29 that follow make 30 frames, or 0.5 s. The
        // switch comes one frame later, when the player's step finds the source finished.
        InFrame([&] { player->PlayTrack(0); });
        Step(29);  // the 30th frame of the track ends it
        EXPECT_EQ(player->currentTrack(), 0);
        EXPECT_FALSE(source->isPlaying()) << "the source reached the track's end";
        Step();
        EXPECT_EQ(player->currentTrack(), 1);
        EXPECT_NEAR(player->playTime(), 1.0f / 60, 1e-5f);
        EXPECT_FLOAT_EQ(player->clipLength(), 1.0f);
        // Track 2 lasts 120 frames. This frame is its first, so Step(120) reaches frame 121: the
        // player has just moved on, either to track 0 with one frame played or to no track at all.
        InFrame([&] { player->PlayTrack(2); });
        Step(120);
        EXPECT_EQ(player->currentTrack(), loop ? 0 : -1);
        EXPECT_EQ(player->isPlaying(), loop);
        EXPECT_EQ(player->currentClip() != nullptr, loop);
        EXPECT_NEAR(player->playTime(), loop ? 1.0f / 60 : 0.0f, 1e-5f);
    }
}

// A single track round and round loops on the source itself: no gap where it joins.
TEST_F(MusicPlayerTest, ASingleTrackListLoopsWithoutAGap) {
    player->playlist.resize(1);
    // Play with nothing selected picks track 0. This frame and the next 45 make 46/60 s, about
    // 0.767, which on a 0.5 s clip is one full round plus 0.267 s.
    InFrame([&] { player->Play(); });
    Step(45);
    EXPECT_TRUE(source->loop());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(player->currentTrack(), 0);
    EXPECT_NEAR(player->playTime(), 46.0f / 60 - 0.5f, 1e-4f);
}

TEST_F(MusicPlayerTest, PauseHoldsTheTrackAndPlayResumesItWhereItWas) {
    InFrame([&] { player->PlayTrack(1); });
    Step(29);
    // The pause comes before the source advances in this frame, so the position stays at the 30
    // frames already played, 0.5 s.
    InFrame([&] { player->PlayPause(); });
    const float held = player->playTime();
    EXPECT_NEAR(held, 0.5f, 1e-4f);
    Step(30);
    EXPECT_TRUE(player->isPaused());
    EXPECT_EQ(player->currentTrack(), 1) << "a paused track is not an ended one";
    // Compared exactly, since a paused source must not move at all.
    EXPECT_EQ(player->playTime(), held);
    InFrame([&] { player->PlayPause(); });
    EXPECT_NEAR(player->playTime(), held + 1.0f / 60, 1e-5f);
    InFrame([&] { player->Stop(); });
    EXPECT_EQ(player->currentTrack(), 1) << "a stopped track stays selected";
    EXPECT_EQ(player->playTime(), 0.0f);
    Step(5);
    EXPECT_FALSE(player->isPlaying()) << "a stopped track is not an ended one either";
    EXPECT_EQ(player->currentTrack(), 1);
}

// Fades count unscaled time: a paused game (time scale 0) does not hold them.
TEST_F(MusicPlayerTest, FadesReachTheirLevelInUnscaledTime) {
    player->set_volume(0.5f);
    Time::set_timeScale(0);
    // The frame of the call does not count towards the fade. Sixty later frames do, so after 30 of
    // them the level is half of 0.5, and after 59 it is still short of it.
    InFrame([&] { player->FadeIn(1.0f); });
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(source->volume(), 0.0f) << "silent from the first sample";
    Step(30);
    EXPECT_NEAR(source->volume(), 0.25f, 1e-5f);
    Step(29);
    EXPECT_TRUE(player->fading());
    EXPECT_LT(source->volume(), 0.5f);
    Step();
    EXPECT_EQ(source->volume(), 0.5f) << "the 60th frame, one second in, lands on the volume";
    EXPECT_FALSE(player->fading());

    // Half a second is 30 frames, again counted from the next one. After 29 a thirtieth of the
    // level is left, and the 30th reaches zero and pauses.
    InFrame([&] { player->FadeOut(0.5f); });
    EXPECT_EQ(source->volume(), 0.5f);
    Step(29);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(source->volume(), 0.5f / 30, 1e-5f);
    Step();
    EXPECT_EQ(source->volume(), 0.0f);
    EXPECT_TRUE(player->isPaused()) << "a fade out ends paused";
    InFrame([&] { player->Play(); });
    EXPECT_EQ(source->volume(), 0.5f) << "play comes back at the volume";
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(MusicPlayerTest, AnEmptyPlaylistPlaysNothingAndSaysSo) {
    player->playlist.clear();
    for (const auto& [what, call] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"play", [&] { player->Play(); }},
             {"next", [&] { player->Next(); }},
             {"previous", [&] { player->Previous(); }},
             {"fade in", [&] { player->FadeIn(1); }},
             {"play track 0", [&] { player->PlayTrack(0); }}}) {
        SCOPED_TRACE(what);
        // Clearing the log makes each call earn its own message instead of passing on the one
        // before. The text checked stops before the verb, which differs by call.
        engine().log().ClearCaptured();
        InFrame(call);
        EXPECT_TRUE(Logged("MusicPlayer \"Music\": the playlist is empty; nothing to "));
        EXPECT_EQ(player->currentTrack(), -1);
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(player->currentClip(), nullptr);
        EXPECT_EQ(player->playTime(), 0.0f);
        EXPECT_EQ(player->clipLength(), 0.0f);
    }
    player->playlist.push_back(std::make_shared<AudioClip>("only", 1.0));
    // With one track the only valid index is 0, so 1 is just past the end. The request is logged
    // and leaves the selection as it was.
    InFrame([&] { player->PlayTrack(1); });
    EXPECT_TRUE(Logged("MusicPlayer \"Music\": no track 1 of 1"));
    EXPECT_EQ(player->currentTrack(), -1);
}

// The list emptied (or cut short) under a playing track: its end selects nothing,
// whatever the loop says, and reads no clip past the list.
TEST_F(MusicPlayerTest, AListEmptiedUnderAPlayingTrackEndsWithNoTrack) {
    for (const size_t kept : {size_t{0}, size_t{1}}) {
        SCOPED_TRACE(kept ? "cut to one track" : "emptied");
        NewPlayer();
        Step();
        // The track ends on its 120th frame. These two InFrame steps plus Step(130) make 132,
        // enough to see what the player chose afterwards. With one track kept, that is track 0, 12
        // frames in and still short of its 30.
        InFrame([&] { player->PlayTrack(2); });
        InFrame([&] { player->playlist.resize(kept); });
        Step(130);
        EXPECT_EQ(player->currentTrack(), kept ? 0 : -1);
        EXPECT_EQ(player->isPlaying(), kept == 1);
        EXPECT_EQ(player->currentClip() != nullptr, kept == 1);
    }
}

// A hidden source stops and loses its place: shown again, the same track starts
// over instead of counting as ended.
TEST_F(MusicPlayerTest, HidingThePlayerDoesNotSkipTheTrack) {
    InFrame([&] { player->PlayTrack(1); });
    Step(10);
    InFrame([&] { player->gameObject()->SetActive(false); });
    // Longer than the whole 60-frame track, so a player that kept counting while hidden would have
    // moved on by now. The caller sits on another object and can still show the player again.
    Step(90);
    InFrame([&] { player->gameObject()->SetActive(true); });
    EXPECT_EQ(player->currentTrack(), 1);
    Step();
    EXPECT_EQ(player->currentTrack(), 1);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->playTime(), 1.0f / 60, 1e-5f);
}

TEST_F(MusicPlayerTest, TheLastPlayerCreatedIsTheLiveOneUntilItIsDestroyed) {
    EXPECT_EQ(MusicPlayer::Instance(), player);
    GameObject* second = Create("SecondMusic");
    second->AddComponent<AudioSource>();
    auto* other = second->AddComponent<MusicPlayer>();
    EXPECT_EQ(MusicPlayer::Instance(), other);
    // The second player goes only when the frame ends, hence the Step before Instance is read.
    Object::Destroy(second);
    Step();
    EXPECT_EQ(MusicPlayer::Instance(), nullptr) << "the first one does not come back";
    Restart();
    EXPECT_EQ(MusicPlayer::Instance(), nullptr);
}

}  // namespace
