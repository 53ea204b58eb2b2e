#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace fh {

namespace {
const char* TypeName(Animator::ParameterType t) {
    switch (t) {
        case Animator::ParameterType::Float: return "float";
        case Animator::ParameterType::Int: return "int";
        case Animator::ParameterType::Bool: return "bool";
        case Animator::ParameterType::Trigger: return "trigger";
    }
    return "?";
}
}  // namespace

Animator::Parameter* Animator::Writable(std::string_view name, ParameterType type) {
    if (name.empty()) {
        Debug::LogError("Animator \"" + this->name() + "\": a parameter needs a name");
        return nullptr;
    }
    auto it = params_.find(name);
    if (it == params_.end()) return &params_.emplace(std::string(name), Parameter{type}).first->second;
    if (it->second.type == type) return &it->second;
    Debug::LogError("Animator \"" + this->name() + "\": parameter \"" + std::string(name) + "\" is a " +
                    TypeName(it->second.type) + ", not a " + TypeName(type));
    return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name, ParameterType type) const {
    auto it = params_.find(name);
    return it != params_.end() && it->second.type == type ? &it->second : nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = Writable(name, ParameterType::Bool)) p->b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name, ParameterType::Bool);
    return p && p->b;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        Debug::LogError("Animator \"" + this->name() + "\": float \"" + std::string(name) + "\" is not a number");
        return;
    }
    if (Parameter* p = Writable(name, ParameterType::Float)) p->f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name, ParameterType::Float);
    return p ? p->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Parameter* p = Writable(name, ParameterType::Int)) p->i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name, ParameterType::Int);
    return p ? p->i : 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = Writable(name, ParameterType::Trigger)) p->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Writable(name, ParameterType::Trigger)) p->b = false;
}

bool Animator::GetTrigger(std::string_view name) const {
    const Parameter* p = Find(name, ParameterType::Trigger);
    return p && p->b;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = params_.find(name);
    if (it == params_.end() || it->second.type != ParameterType::Trigger || !it->second.b) return false;
    it->second.b = false;
    return true;
}

void Animator::set_speed(float s) {
    if (!std::isfinite(s)) {
        Debug::LogError("Animator \"" + name() + "\": speed is not a number; kept");
        return;
    }
    speed_ = s;
}

bool Animator::HasState(std::string_view name) const {
    return std::find(states_.begin(), states_.end(), name) != states_.end();
}

void Animator::AddState(std::string name) {
    if (name.empty() || HasState(name)) return;
    states_.push_back(std::move(name));
    if (state_.empty()) state_ = states_.front();  // the first state is the entry state
}

void Animator::AddTriggerTransition(std::string from, std::string to, std::string trigger) {
    if (!HasState(to) || (!from.empty() && !HasState(from)) || trigger.empty()) {
        Debug::LogError("Animator \"" + name() + "\": transition " + from + " -> " + to + " needs known states");
        return;
    }
    transitions_.push_back({std::move(from), std::move(to), std::move(trigger), true, true});
}

void Animator::AddBoolTransition(std::string from, std::string to, std::string parameter, bool whenBool) {
    if (!HasState(to) || (!from.empty() && !HasState(from)) || parameter.empty()) {
        Debug::LogError("Animator \"" + name() + "\": transition " + from + " -> " + to + " needs known states");
        return;
    }
    transitions_.push_back({std::move(from), std::move(to), std::move(parameter), false, whenBool});
}

void Animator::Play(std::string_view state) {
    if (!states_.empty() && !HasState(state)) {
        Debug::LogError("Animator \"" + name() + "\": no state \"" + std::string(state) + "\"");
        return;
    }
    Enter(std::string(state));
}

void Animator::Enter(const std::string& state) {
    state_ = state;
    stateTime_ = 0;
}

bool Animator::Fires(const Transition& t) const {
    if (!t.from.empty() && t.from != state_) return false;
    if (t.from.empty() && t.to == state_) return false;  // "any state" does not re-enter itself
    return t.trigger ? GetTrigger(t.parameter) : GetBool(t.parameter) == t.whenBool;
}

void Animator::Update() {
    stateTime_ += Time::deltaTime() * speed_;
    // One transition per frame, as a controller evaluates its graph once a frame.
    for (const Transition& t : transitions_) {
        if (!Fires(t)) continue;
        if (t.trigger) ConsumeTrigger(t.parameter);
        Enter(t.to);
        return;
    }
}

}  // namespace fh
