// A recorded run played back: the same input in the same frames, the driver's lines
// again, a scene load switching in its recorded frame however long its tasks take
// here, the window's own input held off, and the first frame that differs named.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/core/Version.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/replay/PoseProbe.h"
#include "platform/replay/RecordingReader.h"
#include "platform/replay/RunRecorder.h"
#include "platform/replay/RunReplayer.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"

namespace fh {
namespace {

// What the game sees of the input, frame by frame.
struct InputWatch final : Component {
    std::vector<long long> spaceDowns, spaceUps, hornDowns;
    std::vector<float> vertical;
    // As the on-screen kit does: game code feeding the input inside a frame.
    long long hornPressedInFrame = -1;
    void Update() override {
        const long long f = Time::frameCount();
        if (Input::GetKeyDown(KeyCode::Space)) spaceDowns.push_back(f);
        if (Input::GetKeyUp(KeyCode::Space)) spaceUps.push_back(f);
        if (Input::GetButtonDown("Horn")) hornDowns.push_back(f);
        vertical.push_back(Input::GetAxis("Vertical"));
        if (f == hornPressedInFrame) Engine::Get().GetService<InputSystem>()->PressButton("Horn");
    }
};

// Moves its object a millimetre in one frame: a replay that goes its own way there.
struct Nudge final : Component {
    long long at = -1;
    void Update() override {
        if (Time::frameCount() == at) transform()->set_position(transform()->position() + Vector3(0.001f, 0, 0));
    }
};

class RunReplayTest : public test::PhysicsTest {
protected:
    std::filesystem::path File() const { return dataDir() / "run.rec"; }
    InputSystem& input() { return *engine().GetService<InputSystem>(); }
    AppStateNotifier& appState() { return engine().GetService<AdNetwork>()->appState(); }
    // The frames the game heard of the application's focus in.
    void WatchAppState() {
        appState().onStateChanged.Add([this](AppState) { appStateFrames.push_back(Time::frameCount()); });
    }
    std::vector<long long> appStateFrames;

    RecordingHeader Header() const {
        RecordingHeader h;
        h.projectVersion = kProjectVersion;
        h.seed = 1;
        return h;
    }

    // Records `frames` frames; `between(f)` runs before frame f, outside it.
    void Record(int frames, RunRecorder::Probe probe, const std::function<void(long long)>& between = {}) {
        RunRecorder rec;
        std::string error;
        ASSERT_TRUE(rec.Open(File(), error)) << error;
        rec.Start(engine(), Header(), std::move(probe));
        for (long long f = 1; f <= frames; ++f) {
            if (between) between(f);
            rec.BeforeFrame(engine().options().frameTime);
            engine().Step();
            rec.AfterFrame();
        }
        ASSERT_TRUE(rec.Finish(error)) << error;
    }

    // Plays the recording back; the frame it diverged at, or 0 when it played to the end.
    long long Replay(RunReplayer& rep, RunRecorder::Probe probe, const std::function<void(long long)>& between = {}) {
        std::string error;
        EXPECT_TRUE(rep.Open(File(), error)) << error;
        EXPECT_TRUE(rep.Start(engine(), std::move(probe), error)) << error;
        for (long long f = 1;; ++f) {
            if (between && rep.framesPlayed() < rep.frameCount()) between(f);
            std::optional<double> dt = rep.BeforeFrame();
            if (!dt) break;
            engine().Step(*dt);
            if (!rep.AfterFrame()) {
                rep.Finish(false);
                return f;
            }
        }
        rep.Finish(false);
        EXPECT_FALSE(rep.diverged()) << rep.divergence();
        return 0;
    }

    // The recording's frames, as read back.
    std::vector<RecordedFrame> Frames() const {
        RecordingReader r;
        std::string error;
        std::vector<RecordedFrame> out;
        if (!r.Open(File(), error) || !r.ReadStart(error)) {
            ADD_FAILURE() << error;
            return out;
        }
        for (RecordedFrame f; r.Next(f, error);) out.push_back(f);
        EXPECT_TRUE(r.ended()) << error;
        return out;
    }

    InputWatch* BuildWatchedScene(std::vector<long long>& pressedAt) {
        engine().CreateEmptyScene("Game");
        auto* watch = Create("Watch")->AddComponent<InputWatch>();
        watch->hornPressedInFrame = 5;
        GameObject* canvas = Create("Canvas");
        Create("OK", canvas->transform())->AddComponent<Button>()->AddListener([&pressedAt] {
            pressedAt.push_back(Time::frameCount());
        });
        return watch;
    }

    double TimeOfLine(std::string_view text) {
        for (const LogRecord& r : engine().log().Captured())
            if (r.text == text) return r.time;
        return -1;
    }
};

TEST_F(RunReplayTest, InputFedBetweenFramesLandsInTheSameFramesOnReplay) {
    std::vector<long long> pressedAt;
    InputWatch* watch = BuildWatchedScene(pressedAt);
    WatchAppState();
    Record(8, [] { return PoseProbe::Take(nullptr); }, [&](long long f) {
        if (f == 7) appState().Report(AppState::Background);  // the window lost the focus
        if (f == 3) input().SetAxis("Vertical", 0.1f);
        if (f == 4) {  // down and up before the same frame: that frame sees both
            input().PressKey(KeyCode::Space);
            input().ReleaseKey(KeyCode::Space);
        }
        if (f == 6) {
            Debug::Log("driver: pressing OK");
            UI::Press("Canvas/OK");
        }
    });
    const std::vector<long long> downs = watch->spaceDowns, ups = watch->spaceUps, horns = watch->hornDowns;
    const std::vector<float> vertical = watch->vertical;
    const std::vector<long long> pressed = pressedAt;
    const double said = TimeOfLine("driver: pressing OK");
    EXPECT_EQ(appStateFrames, (std::vector<long long>{7}));
    EXPECT_EQ(downs, (std::vector<long long>{4}));
    EXPECT_EQ(ups, (std::vector<long long>{4}));
    EXPECT_EQ(pressed, (std::vector<long long>{5})) << "pressed between frames 5 and 6";

    // Kept in order before their frame; what the game fed itself inside a frame is not.
    const std::vector<RecordedFrame> frames = Frames();
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[3].before, (std::vector<FrameItem>{InputEvent::Key(InputEvent::Kind::KeyDown, KeyCode::Space),
                                                        InputEvent::Key(InputEvent::Kind::KeyUp, KeyCode::Space)}));
    EXPECT_EQ(frames[5].before,
              (std::vector<FrameItem>{RecordedNote{LogLevel::Info, "log", "driver: pressing OK"},
                                      InputEvent::Named(InputEvent::Kind::UiPress, "Canvas/OK")}));
    for (const RecordedFrame& f : frames)
        for (const FrameItem& item : f.before)
            if (const auto* e = std::get_if<InputEvent>(&item)) EXPECT_NE(e->kind, InputEvent::Kind::ButtonDown);

    Restart();
    pressedAt.clear();
    appStateFrames.clear();
    watch = BuildWatchedScene(pressedAt);
    WatchAppState();
    RunReplayer rep;
    EXPECT_EQ(Replay(rep, [] { return PoseProbe::Take(nullptr); }), 0);
    EXPECT_EQ(appStateFrames, (std::vector<long long>{7}));
    EXPECT_EQ(watch->spaceDowns, downs);
    EXPECT_EQ(watch->spaceUps, ups);
    EXPECT_EQ(watch->hornDowns, horns) << "the game's own press, made again by its frame";
    EXPECT_EQ(watch->vertical, vertical);
    EXPECT_EQ(pressedAt, pressed);
    EXPECT_EQ(TimeOfLine("driver: pressing OK"), said) << "the driver's line, written again in its place";
}

TEST_F(RunReplayTest, TheWindowsOwnInputIsHeldOffWhileAReplayPlays) {
    std::vector<long long> pressedAt;
    InputWatch* watch = BuildWatchedScene(pressedAt);
    Record(6, [] { return PoseProbe::Take(nullptr); });
    Restart();
    watch = BuildWatchedScene(pressedAt);
    WatchAppState();
    RunReplayer rep;
    EXPECT_EQ(Replay(rep, [] { return PoseProbe::Take(nullptr); }, [&](long long f) {
                  if (f != 3) return;
                  input().PressKey(KeyCode::Space);
                  UI::Press("Canvas/OK");
                  appState().Report(AppState::Background);
              }),
              0);
    EXPECT_TRUE(watch->spaceDowns.empty());
    EXPECT_TRUE(pressedAt.empty());
    EXPECT_TRUE(appStateFrames.empty());
    EXPECT_EQ(watch->hornDowns, (std::vector<long long>{6})) << "the game's own feed inside a frame still counts";
    input().PressKey(KeyCode::Space);
    Step();
    EXPECT_EQ(watch->spaceDowns, (std::vector<long long>{7})) << "let go once the replay is over";
}

TEST_F(RunReplayTest, DivergenceIsReportedAtTheFrameItStartsIn) {
    Ground();
    Rigidbody* crate = Crate("Crate", Vector3(0, 3, 0));
    crate->gameObject()->AddComponent<Nudge>();
    auto probe = [this] { return PoseProbe::Take(UI::Find("Crate")); };
    Record(60, probe);
    for (long long nudgeAt : {-1, 30, 1}) {
        SCOPED_TRACE(nudgeAt);
        Restart();
        Ground();
        Crate("Crate", Vector3(0, 3, 0))->gameObject()->AddComponent<Nudge>()->at = nudgeAt;
        RunReplayer rep;
        const long long at = Replay(rep, probe);
        EXPECT_EQ(at, nudgeAt < 0 ? 0 : nudgeAt);
        if (nudgeAt < 0) continue;
        EXPECT_EQ(rep.divergence().rfind("diverged at frame " + std::to_string(nudgeAt) +
                                             ": the active player \"Crate\" is at (",
                                         0),
                  0u)
            << rep.divergence();
        EXPECT_EQ(rep.framesPlayed(), nudgeAt - 1);
    }
}

TEST_F(RunReplayTest, AsyncLoadSwitchesInItsRecordedFrameHoweverLongItsTasksTakeHere) {
    struct Case {
        int recordMs, replayMs;
    };
    for (Case c : {Case{80, 0}, Case{0, 80}}) {
        SCOPED_TRACE(std::to_string(c.recordMs) + " ms recorded, " + std::to_string(c.replayMs) + " ms replayed");
        auto delay = std::make_shared<std::atomic<int>>(c.recordMs);
        auto setUp = [&] {
            engine().RegisterScene(4, "Level", [delay](Scene& s) {
                s.CreateGameObject("World");
                s.AddLoadTask([delay](LoadProgress& p) {
                    p.Report(0.25f);
                    std::this_thread::sleep_for(std::chrono::milliseconds(delay->load()));
                });
            });
            engine().CreateEmptyScene("Menu");
        };
        // The game asks for the load before frame 2; what each frame showed of it.
        std::shared_ptr<AsyncOperation> op;
        std::vector<float> progress;
        long long switchedAt = 0;
        auto game = [&](long long f) {
            if (f == 2) op = SceneManager::LoadSceneAsync(4);
            if (!op) return;
            progress.push_back(op->progress());
            if (!switchedAt && op->isDone()) switchedAt = f - 1;
        };
        setUp();
        Record(40, [] { return PoseProbe::Take(nullptr); }, game);
        ASSERT_GT(switchedAt, 0);
        const std::vector<float> recorded = progress;
        const long long recordedSwitch = switchedAt;

        Restart();
        setUp();
        delay->store(c.replayMs);
        op.reset();
        progress.clear();
        switchedAt = 0;
        RunReplayer rep;
        EXPECT_EQ(Replay(rep, [] { return PoseProbe::Take(nullptr); }, game), 0);
        EXPECT_EQ(switchedAt, recordedSwitch);
        EXPECT_EQ(progress, recorded);

        // A replay whose game never asks for the load goes its own way where the recording's waited.
        Restart();
        setUp();
        RunReplayer lost;
        EXPECT_EQ(Replay(lost, [] { return PoseProbe::Take(nullptr); }), 2);
        EXPECT_EQ(lost.divergence(), "diverged at frame 2: the recording's frame waited on a scene load; this one had none");
    }
}

}  // namespace
}  // namespace fh
