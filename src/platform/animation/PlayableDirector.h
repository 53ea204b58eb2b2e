#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace fh {

class Behaviour;

// A cutscene player: a timeline of a fixed duration whose time advances with the
// game's frame time × the root playback speed. Signal markers on the timeline
// call their bound receivers once each time playback passes them.
class PlayableDirector : public Component {
public:
    enum class State { Stopped, Paused, Playing };
    // What happens at the end: stop (time back to 0), hold the last frame while
    // "playing", or start over.
    enum class WrapMode { None, Hold, Loop };
    enum class UpdateMode { GameTime, UnscaledGameTime };

    double duration() const { return duration_; }
    void set_duration(double seconds);
    double time() const { return time_; }
    // Jumps without firing the markers in between; a marker exactly at the new
    // time still fires on the next advance.
    void set_time(double seconds);
    State state() const { return state_; }
    bool playing() const { return state_ == State::Playing; }
    WrapMode wrapMode() const { return wrap_; }
    void set_wrapMode(WrapMode m) { wrap_ = m; }
    UpdateMode timeUpdateMode() const { return updateMode_; }
    void set_timeUpdateMode(UpdateMode m) { updateMode_ = m; }
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool on) { playOnAwake_ = on; }

    // Playback speed of the timeline's root: 0 holds the cutscene where it is.
    double rootSpeed() const { return rootSpeed_; }
    void set_rootSpeed(double speed);

    // Plays from the current time (a stopped director is at 0).
    void Play();
    void Pause();
    // Back to time 0; tells the `stopped` listeners.
    void Stop();
    // Advances by `seconds` of timeline time, as a frame does (also for tests and
    // for content that drives a timeline by hand).
    void Evaluate(double seconds);

    // Listeners told when playback stops (Stop, or the end with wrap mode None).
    void AddStoppedListener(std::function<void(PlayableDirector&)> fn);

    // A signal marker named `signal` at `time` seconds.
    void AddSignal(double time, std::string signal);
    // Receivers of a signal: a callable, or a component's own operation by name.
    void BindSignal(std::string signal, std::function<void()> fn);
    void BindSignal(std::string signal, Behaviour* target, std::string operation);

    void Awake() override;
    void Update() override;

private:
    struct Marker {
        double time;
        std::string signal;
    };
    struct Receiver {
        std::string signal;
        std::function<void()> fn;
        Ref<Behaviour> target;
        std::string operation;
    };
    // Fires the markers in the span; false when a receiver stopped, moved or
    // destroyed the timeline (`jumps` is the count the advance started with).
    bool FireBetween(double from, double to, bool includeFrom, uint64_t jumps);
    void Fire(const std::string& signal);
    void FinishAtEnd();

    double duration_ = 0;
    double time_ = 0;
    double rootSpeed_ = 1;
    State state_ = State::Stopped;
    WrapMode wrap_ = WrapMode::None;
    UpdateMode updateMode_ = UpdateMode::GameTime;
    bool playOnAwake_ = false;
    bool includeStart_ = true;  // markers at the current time are still due
    uint64_t jumps_ = 0;        // bumped by set_time and Stop: a receiver moved the playhead
    std::vector<Marker> markers_;  // sorted by time
    std::vector<Receiver> receivers_;
    std::vector<std::function<void(PlayableDirector&)>> stopped_;
};

}  // namespace fh
