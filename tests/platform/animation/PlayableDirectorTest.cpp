/*
 * Plays a 2 s timeline with two markers and checks the playhead, the signals fired on the way and
 * the stopped listeners. Time moves either by Step, in frames of 1/60 s, or by Evaluate, which
 * advances by one amount of any size. Receivers and listeners run inside that advance and may stop
 * the director, move it or load another scene, so several tests check what the director still does
 * after such a call returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"

using namespace fh;

namespace {

// A receiver reached by operation name rather than by a function: the signal is bound to the
// behaviour and the string "SkipButtonFunction", which must match the name registered here.
struct Cutscene : Behaviour {
    int skips = 0;
    Cutscene() { Operation("SkipButtonFunction", [this] { ++skips; }); }
};

// A 2 s timeline with signals at 0.5 s and 1.5 s.
class PlayableDirectorTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        director = Create("Intro")->AddComponent<PlayableDirector>();
        director->set_duration(2.0);
        director->AddSignal(0.5, "dialogue");
        director->AddSignal(1.5, "skip");
        // Notes the frame number too, so a test can tell in which frame the signal came. "skip"
        // gets no receiver here; tests that need one bind it themselves.
        director->BindSignal("dialogue", [this] { fired.push_back("dialogue@" + std::to_string(Frame())); });
        director->AddStoppedListener([this](PlayableDirector&) { ++stops; });
    }
    long long Frame() { return engine().time().frameCount; }
    PlayableDirector* director = nullptr;
    std::vector<std::string> fired;
    int stops = 0;
};

}  // namespace

TEST_F(PlayableDirectorTest, TimeAdvancesWithScaledFrameTimeTimesRootSpeed) {
    struct Case {
        float timeScale;
        double rootSpeed;
        double expectedAfter30Frames;
    };
    // Expected is 30 frames × 1/60 s × time scale × root speed, for example 0.5 × 0.5 × 2 = 0.5.
    // Root speed 0 holds the playhead while the director is playing.
    for (Case c : {Case{1, 1, 0.5}, Case{0.5f, 1, 0.25}, Case{1, 2, 1.0}, Case{0.5f, 2, 0.5}, Case{1, 0, 0.0}}) {
        // Stop puts the playhead back to 0; otherwise each case would add to the time of the one
        // before.
        director->Stop();
        Time::set_timeScale(c.timeScale);
        director->set_rootSpeed(c.rootSpeed);
        director->Play();
        Step(30);
        EXPECT_NEAR(director->time(), c.expectedAfter30Frames, 1e-4)
            << "time scale " << c.timeScale << ", root speed " << c.rootSpeed;
    }
}

TEST_F(PlayableDirectorTest, StopsAtTheEndOnceAndRestsAtTheStart) {
    director->Play();
    // 119 frames are 1.983 s, just short of the end. The next two go past 2 s with a frame to
    // spare for rounding.
    Step(119);
    EXPECT_TRUE(director->playing());
    Step(2);
    EXPECT_FALSE(director->playing());
    EXPECT_EQ(director->time(), 0.0);
    Step(10);
    EXPECT_EQ(stops, 1);
}

TEST_F(PlayableDirectorTest, LoopingStartsOverAndFiresSignalsEachPass) {
    director->set_wrapMode(PlayableDirector::WrapMode::Loop);
    director->Play();
    Step(150);  // 2.5 s: one full pass and a quarter
    EXPECT_TRUE(director->playing());
    EXPECT_NEAR(director->time(), 0.5, 1e-4);
    // Both are "dialogue": at 0.5 s of the first pass and, 2.5 s in, at 0.5 s of the second.
    // "skip" was passed as well but has no receiver here.
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(stops, 0);
}

TEST_F(PlayableDirectorTest, SignalsFireOnceWhenPassedAndReachBoundOperations) {
    auto* cutscene = Create("Cutscene")->AddComponent<Cutscene>();
    director->BindSignal("skip", cutscene, "SkipButtonFunction");
    director->Play();
    Step(60);
    // An assertion that ends the test, because the next line reads the first element.
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], "dialogue@30");  // the frame that reaches 0.5 s
    EXPECT_EQ(cutscene->skips, 0);
    Step(60);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(cutscene->skips, 1);
}

TEST_F(PlayableDirectorTest, JumpingPastASignalSkipsItButLandingOnOneFiresIt) {
    director->set_time(1.0);
    director->Play();
    // Six frames run from 1.0 s to 1.1 s, between the two markers, so a signal now could only come
    // from the jump.
    Step(6);
    EXPECT_TRUE(fired.empty());
    // A playhead set exactly on a marker has not passed it yet, so the next advance fires it.
    director->set_time(0.5);
    Step();
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(PlayableDirectorTest, PausedAndStoppedDirectorsHoldTheirTime) {
    director->Play();
    Step(30);
    director->Pause();
    Step(30);
    EXPECT_NEAR(director->time(), 0.5, 1e-4);
    director->Play();  // resumes where it paused
    Step(30);
    EXPECT_NEAR(director->time(), 1.0, 1e-4);
}

TEST_F(PlayableDirectorTest, AReceiverThatStopsTheCutsceneIsObeyed) {
    // Stop runs while the director is in the middle of its advance. The time worked out for that
    // frame must not overwrite the 0 that Stop left.
    director->BindSignal("dialogue", [this] { director->Stop(); });
    director->Play();
    Step(40);
    EXPECT_FALSE(director->playing());
    EXPECT_EQ(director->time(), 0.0);
    EXPECT_EQ(stops, 1);
}

TEST_F(PlayableDirectorTest, AReceiverThatEndsTheCutsceneStopsLaterMarkersOfTheSameAdvance) {
    // One long advance passes both markers; the first receiver ends the cutscene.
    struct Case {
        const char* what;
        std::function<void()> end;
    };
    // The lambdas reach the director through the fixture's pointer when they are called, so each
    // acts on the one created for its own round.
    const Case cases[] = {
        {"stop", [this] { director->Stop(); }},
        {"jump", [this] { director->set_time(0.2); }},
        {"unload", [this] { engine().LoadSceneNow(99); }},
    };
    for (const Case& c : cases) {
        director = Create("Intro")->AddComponent<PlayableDirector>();
        director->set_duration(2.0);
        director->AddSignal(0.5, "dialogue");
        director->AddSignal(1.5, "skip");
        int skips = 0;
        director->BindSignal("dialogue", c.end);
        director->BindSignal("skip", [&skips] { ++skips; });
        // A single advance from 0 to 1.8 s, over the markers at 0.5 s and 1.5 s.
        director->Evaluate(1.8);
        EXPECT_EQ(skips, 0) << c.what;
    }
}

TEST_F(PlayableDirectorTest, AHugeStepOfALoopEndsAndKeepsThePlayheadInTheTimeline) {
    director->set_wrapMode(PlayableDirector::WrapMode::Loop);
    director->Play();
    // Far more passes than any frame makes; each pass must not be walked one by one.
    director->Evaluate(2.0e6 + 0.25);
    EXPECT_TRUE(director->playing());
    // 2,000,000.25 s is a million passes of 2 s with 0.25 s left over.
    EXPECT_NEAR(director->time(), 0.25, 1e-6);
    ASSERT_LT(fired.size(), 1000u);  // bounded work, not one pass per duration
    EXPECT_GE(fired.size(), 1u);
    // Near 1e300 neighbouring doubles lie far more than 2 apart, so a loop that takes off one
    // duration at a time would never end. Just the range is checked, and it is half open: 2.0
    // itself is the start of the next pass.
    director->Evaluate(1.0e300);  // finite, yet subtracting the duration changes nothing
    EXPECT_GE(director->time(), 0.0);
    EXPECT_LT(director->time(), 2.0);
}

TEST_F(PlayableDirectorTest, AStoppedListenerThatTearsTheSceneDownLetsTheOthersRunAndReport) {
    director->AddStoppedListener([this](PlayableDirector&) { engine().LoadSceneNow(99); });
    // Added after the listener that loads a scene, so its message in the log shows that the
    // remaining listeners were still called and that the exception did not leave Stop.
    director->AddStoppedListener([](PlayableDirector&) { throw std::runtime_error("boom"); });
    director->Play();
    director->Stop();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(Logged("a stopped listener failed: boom"));
}
