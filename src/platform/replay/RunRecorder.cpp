#include "platform/replay/RunRecorder.h"

#include <chrono>
#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/prefs/Prefs.h"
#include "platform/services/remoteconfig/RemoteConfig.h"

namespace fh {

RunRecorder::~RunRecorder() { Unhook(); }

bool RunRecorder::Open(const std::filesystem::path& file, std::string& error) { return writer_.Open(file, error); }

void RunRecorder::UseRunClock(Engine& engine, std::int64_t startMs) {
    RemoteConfig* rc = engine.GetService<RemoteConfig>();
    if (!rc) return;
    rc->SetWallClock([&engine, startMs] {
        return startMs + static_cast<std::int64_t>(std::llround(engine.time().unscaledTime * 1000.0));
    });
}

void RunRecorder::Start(Engine& engine, RecordingHeader header, Probe probe, std::optional<std::string> adsConfig) {
    engine_ = &engine;
    probe_ = std::move(probe);
    mainThread_ = std::this_thread::get_id();
    RecordingStart start;
    using namespace std::chrono;
    start.clockMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const ScreenState& s = engine.screen();
    start.screen = screen_ = RecordedScreen{s.width, s.height, s.uiScale};
    if (const Prefs* prefs = engine.GetService<Prefs>())
        for (const auto& [key, value] : prefs->values()) start.store.emplace_back(key, value);
    if (const RemoteConfig* rc = engine.GetService<RemoteConfig>()) start.remoteConfig = rc->Saved();
    if (const AdNetwork* ads = engine.GetService<AdNetwork>()) start.adsViewer = ads->viewerPolicy();
    start.adsConfig = std::move(adsConfig);
    InputSystem* input = engine.GetService<InputSystem>();
    if (input) start.inputSetup = input->Definitions();
    writer_.Write(RecordingWriter::HeaderLine(header));
    writer_.Write(RecordingWriter::StartLines(start));

    UseRunClock(engine, start.clockMs);
    if (input) input->set_feedObserver(this);
    if (AdNetwork* ads = engine.GetService<AdNetwork>())
        ads->appState().set_observer([this, main = mainThread_](AppState state) {
            // Another thread's report comes at a moment of its own: it cannot be replayed in place.
            if (std::this_thread::get_id() == main) frame_.before.emplace_back(RecordedAppState{state});
        });
    engine.set_sceneLoadGate(this);
    // Workers' lines never reach the recorder: it is the main thread's, and may be gone
    // by the time a worker's line comes.
    engine.log().SetObserver([this, main = mainThread_](const LogRecord& r) {
        if (std::this_thread::get_id() == main) Observe(r);
    });
}

void RunRecorder::Unhook() {
    if (!engine_) return;
    if (InputSystem* input = engine_->GetService<InputSystem>()) input->set_feedObserver(nullptr);
    if (AdNetwork* ads = engine_->GetService<AdNetwork>()) ads->appState().set_observer(nullptr);
    engine_->set_sceneLoadGate(nullptr);
    engine_->log().SetObserver(nullptr);
    engine_ = nullptr;
}

void RunRecorder::Feeding(const InputEvent& event) {
    ++feeding_;
    frame_.before.emplace_back(event);
}

void RunRecorder::Fed() {
    if (feeding_ > 0) --feeding_;
}

// The game's own lines come again in the replay; only a driver's, written between
// frames (on the main thread) and not while it feeds the input, must be kept.
void RunRecorder::Observe(const LogRecord& record) {
    if (!between_ || feeding_ > 0 || !engine_ || engine_->inGameCode()) return;
    frame_.before.emplace_back(RecordedNote{record.level, record.category, record.text});
}

SceneLoadGate::Tasks RunRecorder::Decide(int, Tasks now) {
    frame_.load = now;
    return now;
}

void RunRecorder::NoteScreen() {
    const ScreenState& s = engine_->screen();
    RecordedScreen now{s.width, s.height, s.uiScale};
    if (now == screen_) return;
    screen_ = now;
    frame_.before.emplace_back(now);
}

void RunRecorder::BeforeFrame(double dt) {
    if (!engine_) return;
    between_ = false;
    NoteScreen();
    frame_.dt = dt;
}

void RunRecorder::AfterFrame() {
    if (!engine_) return;
    frame_.check = probe_ ? probe_() : FrameCheck{};
    writer_.Write(RecordingWriter::FrameLines(frame_));
    ++frames_;
    frame_ = RecordedFrame{};
    between_ = true;
}

bool RunRecorder::Finish(std::string& error) {
    // Lines written from here on are the quit's own, which the replay's quit writes too.
    between_ = false;
    Unhook();
    if (!writer_.open()) {
        error = "the recording was not started";
        return false;
    }
    // What came after the last frame, so its replay ends in the same state.
    for (const FrameItem& item : frame_.before) writer_.Write(RecordingWriter::ItemLine(item));
    writer_.Write(RecordingWriter::EndLine(frames_));
    return writer_.Close(error);
}

}  // namespace fh
