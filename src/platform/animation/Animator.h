#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace fh {

// An animation controller: named parameters that game code sets and the
// controller's states read, a playback speed, and a small state graph whose
// transitions fire on a trigger or a bool. A state may play a clip of a given
// length, once or looping, with events that call an operation by name on the
// behaviours of the controller's object as playback passes them (footsteps,
// muzzle flashes). The front-end poses the model from the current state and its
// clip time.
class Animator : public Component {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };

    // A parameter is created by its first set; reading one never set gives its
    // default (0, false). Setting a parameter as another type than it has is
    // refused with an error line.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // A trigger stays set until ResetTrigger, or until a transition consumes it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    // Clears the trigger and says whether it was set (for whoever acts on it).
    bool ConsumeTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const { return params_.count(name) > 0; }

    // Playback speed of the states; 0 freezes the pose.
    float speed() const { return speed_; }
    void set_speed(float s);

    // ---- states ----
    // With no states added, Play accepts any name (the content plays clips by name).
    // A clip length in seconds (0: no clip) and whether the clip loops; a state
    // without a clip has no events.
    void AddState(std::string name, float clipLength = 0.0f, bool loop = false);
    // At `time` seconds of the state's clip (0..clip length), call `operation` on
    // every behaviour of this object that has it, once each time playback passes
    // that time: every loop again, in time order within a frame (equal times in the
    // order added). An event at the time a frame ends fires in that frame; one at 0
    // fires when playback leaves the start of the state. Speed 0 and playing
    // backwards fire nothing; a state left by a transition or Play (also from inside
    // an event) fires nothing more of its clip.
    void AddEvent(std::string_view state, float time, std::string operation);
    // From `from` ("" for any state) to `to` when trigger `parameter` is set, or
    // when bool `parameter` equals `whenBool`.
    void AddTriggerTransition(std::string from, std::string to, std::string trigger);
    void AddBoolTransition(std::string from, std::string to, std::string parameter, bool whenBool);
    void Play(std::string_view state);
    const std::string& currentState() const { return state_; }
    // Seconds spent in the current state, at the playback speed; never wraps.
    float stateTime() const { return static_cast<float>(stateTime_); }
    // Where the current state's clip is: the state time wrapped by the clip length
    // for a looping clip, held at 0..length for one that plays once, the state time
    // itself for a state without a clip.
    float clipTime() const;

    void Update() override;

private:
    struct Parameter {
        ParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Event {
        double time;
        // Shared: an operation may add events, and the name must outlive the move.
        std::shared_ptr<const std::string> operation;
        bool warned = false;  // nobody had the operation once: said so, not again
    };
    struct State {
        std::string name;
        double clipLength = 0;
        bool loop = false;
        std::vector<Event> events;  // by time
    };
    struct Transition {
        std::string from, to, parameter;
        bool trigger = true;
        bool whenBool = true;
    };
    Parameter* Writable(std::string_view name, ParameterType type);
    const Parameter* Find(std::string_view name, ParameterType type) const;
    bool HasState(std::string_view name) const { return IndexOf(name) >= 0; }
    int IndexOf(std::string_view name) const;
    bool Fires(const Transition& t) const;
    void Enter(std::string_view state);
    // Fires the current state's events passed between the two state times; false
    // when an operation left the state or destroyed this controller.
    bool FireEvents(double from, double to, bool includeFrom);
    bool FireCycle(double cycleStart, double from, double to, bool includeFrom);
    // Calls one event's operation; false when the call left the state, changed the
    // states or events, or took this controller out of play.
    bool Fire(size_t event);

    std::map<std::string, Parameter, std::less<>> params_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::string state_;
    int stateIndex_ = -1;        // in states_, or -1 for a state played by name only
    double stateTime_ = 0;       // double: a looping walk runs for hours
    float speed_ = 1;
    bool includeStart_ = true;   // events at the state's start are still due
    uint64_t entries_ = 0;       // bumped by every state entry: an event left the state
    uint64_t edits_ = 0;         // bumped by AddState and AddEvent: indexes moved
};

}  // namespace fh
