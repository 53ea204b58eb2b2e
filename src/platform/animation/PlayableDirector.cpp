#include "platform/animation/PlayableDirector.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace fh {

namespace {
// A timeline is never longer than a day; beyond that the input is a mistake.
constexpr double kMaxDuration = 86400.0;
// Whole loops one advance may fire the markers of; the rest of a huge step only
// moves the playhead (repeated subtraction would never end for a step far
// larger than the duration).
constexpr int kMaxLoopPasses = 64;
}  // namespace

void PlayableDirector::set_duration(double seconds) {
    if (!(seconds >= 0 && seconds <= kMaxDuration)) {
        Debug::LogError("PlayableDirector \"" + name() + "\": duration " + std::to_string(seconds) + " refused");
        return;
    }
    duration_ = seconds;
    time_ = std::min(time_, duration_);
}

void PlayableDirector::set_time(double seconds) {
    if (!std::isfinite(seconds)) {
        Debug::LogError("PlayableDirector \"" + name() + "\": time is not a number; kept");
        return;
    }
    time_ = std::clamp(seconds, 0.0, duration_);
    includeStart_ = true;
    ++jumps_;
}

void PlayableDirector::set_rootSpeed(double speed) {
    if (!std::isfinite(speed)) {
        Debug::LogError("PlayableDirector \"" + name() + "\": speed is not a number; kept");
        return;
    }
    rootSpeed_ = speed;
}

void PlayableDirector::Play() {
    if (state_ == State::Playing) return;
    state_ = State::Playing;
    if (Trace::Enabled("timeline")) Trace::Emit("timeline", "play \"" + name() + "\" at " + std::to_string(time_));
}

void PlayableDirector::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void PlayableDirector::Stop() {
    ++jumps_;  // an advance in progress must not carry on past a stop
    if (state_ == State::Stopped && time_ == 0) return;
    state_ = State::Stopped;
    time_ = 0;
    includeStart_ = true;
    if (Trace::Enabled("timeline")) Trace::Emit("timeline", "stopped \"" + name() + "\"");
    auto listeners = stopped_;  // a listener may add listeners or replay...
    auto keep = shared_from_this();  // ...or tear this director's scene down at once
    for (auto& fn : listeners) {
        try {
            fn(*this);
        } catch (const std::exception& e) {
            Debug::LogError("PlayableDirector \"" + name() + "\": a stopped listener failed: " + e.what());
        }
    }
}

void PlayableDirector::Awake() {
    if (playOnAwake_) Play();
}

void PlayableDirector::Update() {
    if (state_ != State::Playing) return;
    double dt = updateMode_ == UpdateMode::GameTime ? Time::deltaTime() : Time::unscaledDeltaTime();
    Evaluate(dt * rootSpeed_);
}

void PlayableDirector::Evaluate(double seconds) {
    if (!std::isfinite(seconds) || seconds == 0) return;
    if (seconds < 0) {  // playing backwards passes no markers
        time_ = std::max(0.0, time_ + seconds);
        includeStart_ = true;
        return;
    }
    double from = time_;
    double to = time_ + seconds;
    const uint64_t jumps = jumps_;
    int passes = 0;
    // A loop may pass the end several times in one long frame.
    while (to >= duration_) {
        if (!FireBetween(from, duration_, includeStart_, jumps)) return;
        if (wrap_ != WrapMode::Loop || duration_ <= 0) {
            time_ = duration_;
            FinishAtEnd();
            return;
        }
        to -= duration_;
        if (++passes >= kMaxLoopPasses) to = std::fmod(to, duration_);
        from = 0;
        includeStart_ = true;
    }
    if (!FireBetween(from, to, includeStart_, jumps)) return;
    time_ = to;
    includeStart_ = false;
}

void PlayableDirector::FinishAtEnd() {
    includeStart_ = false;
    if (wrap_ == WrapMode::None) Stop();
}

bool PlayableDirector::FireBetween(double from, double to, bool includeFrom, uint64_t jumps) {
    // Copy the due signals first: a receiver may add markers or jump the time.
    std::vector<std::string> due;
    for (const Marker& m : markers_) {
        bool after = includeFrom ? m.time >= from : m.time > from;
        if (after && m.time <= to) due.push_back(m.signal);
    }
    if (due.empty()) return true;
    // A receiver may unload the scene that owns this director: keep it alive
    // until the advance has seen that it is gone.
    auto keep = shared_from_this();
    for (const std::string& s : due) {
        Fire(s);
        // A receiver that stopped, moved or destroyed the timeline ends this
        // advance: later markers are no longer passed.
        if (jumps_ != jumps || destroyed()) return false;
    }
    return true;
}

void PlayableDirector::Fire(const std::string& signal) {
    if (Trace::Enabled("timeline")) Trace::Emit("timeline", "signal \"" + signal + "\" on \"" + name() + "\"");
    std::vector<Receiver> receivers;
    for (const Receiver& r : receivers_)
        if (r.signal == signal) receivers.push_back(r);
    for (const Receiver& r : receivers) {
        if (r.fn) {
            try {
                r.fn();
            } catch (const std::exception& e) {
                Debug::LogError("PlayableDirector \"" + name() + "\": receiver of \"" + signal + "\" failed: " + e.what());
            }
            continue;
        }
        if (Behaviour* b = r.target.get())
            b->Call(r.operation);
        else
            Debug::LogWarning("PlayableDirector \"" + name() + "\": receiver of \"" + signal + "\" is gone");
    }
}

void PlayableDirector::AddStoppedListener(std::function<void(PlayableDirector&)> fn) {
    if (!fn) {
        Debug::LogError("PlayableDirector \"" + name() + "\": an empty stopped listener was not added");
        return;
    }
    stopped_.push_back(std::move(fn));
}

void PlayableDirector::AddSignal(double time, std::string signal) {
    if (!std::isfinite(time) || time < 0 || signal.empty()) {
        Debug::LogError("PlayableDirector \"" + name() + "\": signal \"" + signal + "\" needs a name and a time >= 0");
        return;
    }
    Marker m{time, std::move(signal)};
    auto pos = std::upper_bound(markers_.begin(), markers_.end(), m.time,
                                [](double t, const Marker& x) { return t < x.time; });
    markers_.insert(pos, std::move(m));
}

void PlayableDirector::BindSignal(std::string signal, std::function<void()> fn) {
    if (!fn || signal.empty()) {
        Debug::LogError("PlayableDirector \"" + name() + "\": a signal receiver needs a signal and a callable");
        return;
    }
    receivers_.push_back({std::move(signal), std::move(fn), nullptr, {}});
}

void PlayableDirector::BindSignal(std::string signal, Behaviour* target, std::string operation) {
    if (!target || !target->HasOperation(operation)) {
        Debug::LogError("PlayableDirector \"" + name() + "\": no operation \"" + operation + "\" to bind to \"" +
                        signal + "\"");
        return;
    }
    receivers_.push_back({std::move(signal), nullptr, Ref<Behaviour>(target), std::move(operation)});
}

}  // namespace fh
