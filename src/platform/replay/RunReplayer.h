#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/replay/RecordingReader.h"
#include "platform/replay/RunRecorder.h"

namespace fh {

// Plays a recorded run back: the engine starts from what the recording started from,
// each frame gets the recorded time step and, before it, the recorded input in its
// order (and the driver's lines); a pending scene load sees its tasks as the recording
// saw them (waiting for them when they are slower here); after each frame the game's
// picture must be the recorded one, bit for bit, or the replay stops there and says
// what differs. While it plays, input from anywhere else (a window, its focus) is
// ignored.
//
// The loop calls the same as for RunRecorder: Open (before the engine exists; the
// header gives the seed and the run's settings), Start (before the start scene
// loads), BeforeFrame and AfterFrame around every frame, and Finish.
class RunReplayer final : private SceneLoadGate {
public:
    using Probe = RunRecorder::Probe;

    RunReplayer() = default;
    ~RunReplayer() override;
    RunReplayer(const RunReplayer&) = delete;
    RunReplayer& operator=(const RunReplayer&) = delete;

    // Reads the whole recording once, every line checked, and opens it again to play.
    // False and why ("FILE: line N: ...") for anything but a whole recording made by
    // this version of the game.
    bool Open(const std::filesystem::path& file, std::string& error);
    const RecordingHeader& header() const { return reader_.header(); }
    const RecordingStart& start() const { return reader_.start(); }
    long long frameCount() const { return frameCount_; }

    // Makes the engine's start the recording's and hooks in. False and why when the
    // data folder already holds a store (or remote configuration) other than the one
    // the recording began with: a replay never overwrites a player's save.
    bool Start(Engine& engine, Probe probe, std::string& error);
    // Feeds the next frame's input; its time step, or nothing once every frame has
    // played or the replay has diverged.
    std::optional<double> BeforeFrame();
    // False once the frame differs from the recording's (see divergence()).
    bool AfterFrame();
    // After the last frame played. A run that ends before the recording does, but
    // not by the user's word (a signal, --seconds), has diverged too: its game quit.
    void Finish(bool stoppedByUser);

    bool diverged() const { return !divergence_.empty(); }
    // "diverged at frame 120: ..."
    const std::string& divergence() const { return divergence_; }
    long long framesPlayed() const { return played_; }

private:
    Tasks Decide(int buildIndex, Tasks now) override;
    bool RestoreStore(std::string& error);
    bool RestoreRemoteConfig(std::string& error);
    void Apply(const FrameItem& item);
    void Diverge(const std::string& what);
    void Unhook();

    std::filesystem::path file_;
    RecordingReader reader_;
    long long frameCount_ = 0;
    Engine* engine_ = nullptr;
    Probe probe_;
    RecordedFrame frame_;
    bool inFrame_ = false;
    bool loadSeen_ = false;
    long long played_ = 0;
    RecordedScreen screen_;
    std::string divergence_;
};

}  // namespace fh
