#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace fh {

// An animation controller: named parameters that game code sets and the
// controller's states read, a playback speed, and a small state graph whose
// transitions fire on a trigger or a bool. The front-end poses the model from
// the current state and its time.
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
    void AddState(std::string name);
    // From `from` ("" for any state) to `to` when trigger `parameter` is set, or
    // when bool `parameter` equals `whenBool`.
    void AddTriggerTransition(std::string from, std::string to, std::string trigger);
    void AddBoolTransition(std::string from, std::string to, std::string parameter, bool whenBool);
    void Play(std::string_view state);
    const std::string& currentState() const { return state_; }
    // Seconds spent in the current state, at the playback speed.
    float stateTime() const { return stateTime_; }

    void Update() override;

private:
    struct Parameter {
        ParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Transition {
        std::string from, to, parameter;
        bool trigger = true;
        bool whenBool = true;
    };
    Parameter* Writable(std::string_view name, ParameterType type);
    const Parameter* Find(std::string_view name, ParameterType type) const;
    bool HasState(std::string_view name) const;
    bool Fires(const Transition& t) const;
    void Enter(const std::string& state);

    std::map<std::string, Parameter, std::less<>> params_;
    std::vector<std::string> states_;
    std::vector<Transition> transitions_;
    std::string state_;
    float stateTime_ = 0;
    float speed_ = 1;
};

}  // namespace fh
