#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/replay/RunRecorder.h"
#include "platform/replay/RunReplayer.h"

namespace fh {
class Engine;
}

namespace fh::app {

// --record FILE and --replay FILE, for the headless and the windowed loop alike.
// Each loop makes the same calls:
//
//   before the engine exists   Prepare(commandLine, error)  a replay takes the seed,
//                              start scene, level, frame time and ad outcomes from its
//                              file (and, without --data-dir, a fresh data folder)
//   before the start scene     Start(engine, error)         (before the level is chosen)
//   each frame                 auto dt = BeforeFrame(realDt); if (!dt) stop;
//                              engine.Step(*dt);
//                              if (!AfterFrame()) stop;
//   before engine.Shutdown()   int status = Finish(stoppedByUser);
//
// Input fed between AfterFrame and the next BeforeFrame (a window's events, the
// built-in player) belongs to the next frame. While replaying(), a window passes on
// only its quit events: its own input is ignored anyway (the replay holds the feed).
class RunRecording {
public:
    // Exit status of a replay that did not play as recorded.
    static constexpr int kDiverged = 4;

    RunRecording() = default;
    ~RunRecording();
    RunRecording(const RunRecording&) = delete;
    RunRecording& operator=(const RunRecording&) = delete;

    bool Prepare(CommandLine& cl, std::string& error);
    bool Start(Engine& engine, std::string& error);
    // The time step to run the frame with: `realDt` as the loop measured it, or the
    // recorded one; nothing once a replay is over.
    std::optional<double> BeforeFrame(double realDt);
    // False once a replay has diverged: the run should end.
    bool AfterFrame();
    // Says how it went (stdout, or stderr for a failure) and gives the exit status:
    // 0, 2 when the recording could not be written, kDiverged when a replay diverged.
    // `stoppedByUser`: the run ended early by the user's word (a signal, --seconds).
    int Finish(bool stoppedByUser);

    bool recording() const { return recorder_.has_value(); }
    bool replaying() const { return replayer_.has_value(); }

private:
    bool PrepareReplay(CommandLine& cl, std::string& error);
    RecordingHeader HeaderFor(const Engine& engine) const;

    CommandLine settings_;  // as the run was set up
    std::filesystem::path file_;
    std::optional<RunRecorder> recorder_;
    std::optional<RunReplayer> replayer_;
    std::optional<std::string> adsConfig_;
    std::filesystem::path scratchDir_;  // a replay's own data folder, removed at the end
    Engine* engine_ = nullptr;
    bool finished_ = false;
};

}  // namespace fh::app
