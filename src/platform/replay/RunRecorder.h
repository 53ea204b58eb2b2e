#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/input/InputEvent.h"
#include "platform/replay/Recording.h"
#include "platform/replay/RecordingWriter.h"

namespace fh {

// Records a run: what it started from (the store, the remote configuration, the
// input's axes, the screen), then for each frame its time step, what was fed to the
// input from outside it and in what order (keys, pads, pointer, touches, presses by
// path, the application's focus), the lines a driver wrote between frames, what a
// pending scene load saw of its tasks, and a picture of the game after it
// (PoseProbe). RunReplayer plays it back.
//
// The loop calls, in order: Open (before the engine exists), Start (before the start
// scene loads), then around every frame BeforeFrame and AfterFrame, and Finish
// before the engine shuts down. Whatever feeds input between AfterFrame and the next
// BeforeFrame is recorded as coming before that frame.
class RunRecorder final : private InputFeedObserver, private SceneLoadGate {
public:
    using Probe = std::function<FrameCheck()>;

    RunRecorder() = default;
    ~RunRecorder() override;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // Makes the file (kept as <file>.part until Finish puts it in place); false and why.
    bool Open(const std::filesystem::path& file, std::string& error);
    // Writes the header and the start and hooks into the engine's input, log and loads.
    void Start(Engine& engine, RecordingHeader header, Probe probe, std::optional<std::string> adsConfig = {});
    void BeforeFrame(double dt);
    void AfterFrame();
    // Writes the end line, lets go of the engine and puts the file in place; false
    // (and why) when it could not be written.
    bool Finish(std::string& error);
    long long frames() const { return frames_; }

    // The wall clock recorded runs and their replays both go by: the recorded start
    // plus the simulated time since, so a cache's age reads the same in both.
    static void UseRunClock(Engine& engine, std::int64_t startMs);

private:
    void Feeding(const InputEvent& event) override;
    void Fed() override;
    Tasks Decide(int buildIndex, Tasks now) override;
    void Observe(const LogRecord& record);
    void NoteScreen();
    void Unhook();

    RecordingWriter writer_;
    Engine* engine_ = nullptr;
    Probe probe_;
    std::thread::id mainThread_;
    RecordedFrame frame_;
    RecordedScreen screen_;
    bool between_ = false;  // between AfterFrame and BeforeFrame: a driver's lines count
    int feeding_ = 0;
    long long frames_ = 0;
};

}  // namespace fh
