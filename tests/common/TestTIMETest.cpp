/*
 * Checks that hiding a panel, whether directly, through its parent or by disabling the component,
 * sends a linked cutscene back to zero and plays it, while showing or destroying the panel leaves
 * it alone. The tests change the panel from an action run inside a frame and then read the
 * director's time and state. The director sits on a root object of its own, so it outlives the
 * panel and its screen.
 */
#include <functional>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "common/TestTIME.h"
#include "navigation/InFrame.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/core/Log.h"

namespace fh::test {
namespace {

// A panel under a screen with its restart, and the cutscene it restarts on an
// object of its own, 4 s into a 10 s run.
class TestTIMETest : public HeadlessFixture {
public:
    void SetUp() override {
        HeadlessFixture::SetUp();
        screen = Create("Screen");
        panel = Create("Panel", screen->transform());
        // The panel is inactive while the component is added, so playableDirector is filled in
        // before the component wakes. Waking without a director logs a warning, which would spoil
        // the count of zero expected later.
        panel->SetActive(false);
        restart = panel->AddComponent<TestTIME>();
        director = Create("Cutscene")->AddComponent<PlayableDirector>();
        director->set_duration(10);
        restart->playableDirector = director;
        panel->SetActive(true);
        director->Play();
        Advance(4);
        frame = Create("Frame")->AddComponent<InFrame>();
    }
    // Runs `what` inside the next frame, then one more frame.
    void InAFrame(std::function<void()> what) {
        frame->action = std::move(what);
        Step();
    }
    int Warnings() {
        int n = 0;
        for (const LogRecord& r : engine().log().Captured())
            n += r.level == LogLevel::Warning && r.text.find("TestTIME \"") == 0 ? 1 : 0;
        return n;
    }

    GameObject *screen = nullptr, *panel = nullptr;
    TestTIME* restart = nullptr;
    PlayableDirector* director = nullptr;
    InFrame* frame = nullptr;
};

TEST_F(TestTIMETest, HidingTheObjectRewindsTheCutsceneToZeroAndPlaysIt) {
    const std::vector<std::pair<const char*, std::function<void(TestTIMETest&)>>> hides = {
        {"object hidden", [](TestTIMETest& t) { t.panel->SetActive(false); }},
        {"screen above it hidden", [](TestTIMETest& t) { t.screen->SetActive(false); }},
        {"component disabled", [](TestTIMETest& t) { t.restart->set_enabled(false); }},
    };
    for (const auto& [name, hide] : hides) {
        SCOPED_TRACE(name);
        // Paused at 6 s, the director can show time 0 and a playing state only if the hiding
        // caused both.
        director->Pause();
        director->set_time(6);
        InAFrame([this, hide = hide] {
            hide(*this);
            // Read in the same action, straight after the hiding, so the restart has to be
            // finished by the time the call returns and not a frame later.
            EXPECT_EQ(director->time(), 0.0);
            EXPECT_TRUE(director->playing());
        });
        Step();
        EXPECT_GT(director->time(), 0.0) << "it plays on from the start";
        // At 60 frames a second 0.05 s is three frames, which leaves room for the one or two that
        // have run since the rewind.
        EXPECT_LT(director->time(), 0.05);
        panel->SetActive(true);
        screen->SetActive(true);
        restart->set_enabled(true);
    }
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(TestTIMETest, ShowingTheObjectOrDestroyingItLeavesTheCutsceneAlone) {
    InAFrame([this] { panel->SetActive(false); });
    director->Pause();
    director->set_time(3);
    InAFrame([this] { panel->SetActive(true); });
    EXPECT_EQ(director->time(), 3.0);
    EXPECT_EQ(director->state(), PlayableDirector::State::Paused);
    // The panel is a child of the screen and goes with it. It was active until then, so this tells
    // an object being destroyed from one merely being hidden.
    InAFrame([this] { Object::Destroy(screen); });
    Step();
    EXPECT_EQ(director->time(), 3.0) << "a panel going for good has nothing to show again";
    EXPECT_EQ(director->state(), PlayableDirector::State::Paused);
}

TEST_F(TestTIMETest, NoCutscenePlayerIsOneWarningWhenItWakesAndNothingWhenHidden) {
    GameObject* bare = Create("Bare");
    bare->SetActive(false);
    bare->AddComponent<TestTIME>();
    bare->SetActive(true);
    // The object has already woken once. Another hide, show and hide must leave the count at that
    // single warning.
    InAFrame([bare] { bare->SetActive(false); });
    InAFrame([bare] { bare->SetActive(true); });
    InAFrame([bare] { bare->SetActive(false); });
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(Logged("TestTIME \"Bare\": no cutscene player to restart"));
}

}  // namespace
}  // namespace fh::test
