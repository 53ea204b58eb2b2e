/*
 * Runs a state machine with typed parameters, timed events and transitions. Update moves the
 * state's clock on, fires the events that step passed, then takes the first transition whose
 * condition holds. Enter starts a state and resets the clock. Events call named operations on
 * behaviours of the same object, and these may change this animator in the middle of the walk. The
 * counters entries_ and edits_ go up when a state is entered or when states or events are added,
 * which is how the firing loops notice that their position is stale and stop.
 */
#include "platform/animation/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace fh {

namespace {
// Whole loops of a clip one frame may fire the events of: a very short looping
// clip played fast would otherwise run one frame's events without end. The
// earlier loops of such a frame are skipped.
constexpr double kMaxCyclesPerFrame = 64;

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

// The first write creates the parameter and fixes its type: after SetBool on a name, SetFloat on
// it logs an error and changes nothing. The setters treat null as a refused write.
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

// Creates and logs nothing, unlike Writable: a missing name or another type gives null, which the
// getters turn into false or zero.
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
    // Checked before Writable, so a refused value does not create the parameter either.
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

// Tests and clears in one step, so one set trigger pays for one transition.
bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = params_.find(name);
    if (it == params_.end() || it->second.type != ParameterType::Trigger || !it->second.b) return false;
    it->second.b = false;
    return true;
}

// A negative speed is accepted: Update then runs the clock backwards and fires no events.
void Animator::set_speed(float s) {
    if (!std::isfinite(s)) {
        Debug::LogError("Animator \"" + name() + "\": speed is not a number; kept");
        return;
    }
    speed_ = s;
}

// The -1 for an unknown name also ends up in stateIndex_ when a state is played before it is
// added, so users of that index check for it first.
int Animator::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::AddState(std::string name, float clipLength, bool loop) {
    // A repeated name is ignored without a message, so the first definition stands.
    if (name.empty() || HasState(name)) return;
    if (!(std::isfinite(clipLength) && clipLength >= 0)) {
        Debug::LogError(fmt::format("Animator \"{}\": state \"{}\" clip length {:g} refused; the state has no clip",
                                    HierarchyPath(), name, clipLength));
        clipLength = 0;
    }
    State state;
    state.name = std::move(name);
    state.clipLength = clipLength;
    // Looping needs a positive length, because FireEvents divides by the length of a looping
    // state.
    state.loop = loop && clipLength > 0;
    states_.push_back(std::move(state));
    ++edits_;
    // The first state is the entry state; a state played by name before it was
    // added is that state from now on.
    if (state_.empty())
        Enter(states_.front().name);
    else if (state_ == states_.back().name)
        stateIndex_ = static_cast<int>(states_.size()) - 1;
}

void Animator::AddEvent(std::string_view state, float time, std::string operation) {
    const int index = IndexOf(state);
    if (index < 0) {
        Debug::LogError(fmt::format("Animator \"{}\": no state \"{}\" for the event \"{}\"", HierarchyPath(), state,
                                    operation));
        return;
    }
    State& s = states_[static_cast<size_t>(index)];
    if (s.clipLength <= 0 || operation.empty() || !(std::isfinite(time) && time >= 0 && time <= s.clipLength)) {
        Debug::LogError(fmt::format("Animator \"{}\": event \"{}\" at {:g} s refused: state \"{}\" needs a clip and the "
                                    "event a name and a time within 0..{:g} s",
                                    HierarchyPath(), operation, time, s.name, s.clipLength));
        return;
    }
    // The name is shared so that Fire can hold on to it while the operation it calls adds events
    // and the vector moves its elements.
    Event e{time, std::make_shared<const std::string>(std::move(operation))};
    // Keeps the events sorted by time, which FireCycle relies on to stop early. An equal time goes
    // after those already there: with events at 0.5 and 1.0, a new one at 0.5 becomes the second,
    // so events of one time fire in the order they were added.
    auto pos = std::upper_bound(s.events.begin(), s.events.end(), e.time,
                                [](double t, const Event& x) { return t < x.time; });
    s.events.insert(pos, std::move(e));
    ++edits_;
}

float Animator::clipTime() const {
    // Without a known state or a clip there is no length to wrap or clamp to, so the raw state
    // time is returned.
    if (stateIndex_ < 0) return static_cast<float>(stateTime_);
    const State& s = states_[static_cast<size_t>(stateIndex_)];
    if (s.clipLength <= 0) return static_cast<float>(stateTime_);
    if (!s.loop) return static_cast<float>(std::clamp(stateTime_, 0.0, s.clipLength));
    // fmod keeps the sign of the time: with length 2 and time -0.5 it gives -0.5, and adding the
    // length gives 1.5, the matching place in the clip when playing backwards.
    double t = std::fmod(stateTime_, s.clipLength);
    return static_cast<float>(t < 0 ? t + s.clipLength : t);
}

void Animator::AddTriggerTransition(std::string from, std::string to, std::string trigger) {
    // An empty `from` stands for any state, so it is exempt from the check. Named states must be
    // added before their transitions.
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
    // While no states exist, any name is accepted; AddState sets the index once that state
    // arrives.
    if (!states_.empty() && !HasState(state)) {
        Debug::LogError("Animator \"" + name() + "\": no state \"" + std::string(state) + "\"");
        return;
    }
    Enter(state);
}

void Animator::Enter(std::string_view state) {
    state_ = state;
    stateIndex_ = IndexOf(state);
    stateTime_ = 0;
    // Lets the first forward step fire events at time 0, which would otherwise count as already
    // passed.
    includeStart_ = true;
    // Counted even when the same state is entered again, so an operation that replays the current
    // state also stops the event walk.
    ++entries_;
}

bool Animator::Fires(const Transition& t) const {
    if (!t.from.empty() && t.from != state_) return false;
    if (t.from.empty() && t.to == state_) return false;  // "any state" does not re-enter itself
    // A bool that was never set reads as false, so a transition waiting for false can fire without
    // it.
    return t.trigger ? GetTrigger(t.parameter) : GetBool(t.parameter) == t.whenBool;
}

void Animator::Update() {
    const double from = stateTime_;
    const double step = static_cast<double>(Time::deltaTime()) * speed_;
    stateTime_ += step;
    // A paused or backward step fires nothing and leaves includeStart_ set, so events at time 0
    // wait for the first forward step.
    if (step > 0) {
        const bool includeFrom = includeStart_;
        includeStart_ = false;
        // An event that moved the controller on ends its frame: one change a frame.
        if (!FireEvents(from, stateTime_, includeFrom)) return;
    }
    // One transition per frame, as a controller evaluates its graph once a frame.
    for (const Transition& t : transitions_) {
        // The transition added first wins. Triggers of those after it stay set and can fire in a
        // later frame.
        if (!Fires(t)) continue;
        if (t.trigger) ConsumeTrigger(t.parameter);
        Enter(t.to);
        return;
    }
}

// Fires the current state's events between the two times. False means an event ended the frame,
// and Update then skips its transitions.
bool Animator::FireEvents(double from, double to, bool includeFrom) {
    if (stateIndex_ < 0) return true;
    const State& s = states_[static_cast<size_t>(stateIndex_)];
    if (s.events.empty()) return true;
    if (!s.loop) return FireCycle(0, from, to, includeFrom);
    // Cycle k of a loop holds its events at k * length + t; a frame may span several.
    const double length = s.clipLength;
    // With length 2, a step from 1.5 to 4.2 walks cycles 0, 1 and 2. An event at 0.1 falls at 0.1,
    // 2.1 and 4.1, so it fires twice, the first being already past.
    double cycle = std::floor(from / length);
    const double last = std::floor(to / length);
    // If a step goes from cycle 0 to cycle 100, the walk starts at 37, and 37 to 100 makes 64
    // cycles.
    if (last - cycle >= kMaxCyclesPerFrame) cycle = last - (kMaxCyclesPerFrame - 1);
    for (; cycle <= last; cycle += 1) {
        if (!FireCycle(cycle * length, from, to, includeFrom)) return false;
    }
    return true;
}

bool Animator::FireCycle(double cycleStart, double from, double to, bool includeFrom) {
    const uint64_t entries = entries_;
    const uint64_t edits = edits_;
    for (size_t i = 0;; ++i) {
        // Read afresh after every call: an operation may add states or events.
        if (entries_ != entries || edits_ != edits) return false;
        const std::vector<Event>& events = states_[static_cast<size_t>(stateIndex_)].events;
        if (i >= events.size()) return true;
        const double at = cycleStart + events[i].time;
        if (at > to) return true;  // by time: the rest come later
        // A step owns its end but not its start: an event at 0.5 fires in the step from 0.4 to 0.5
        // and not again in the one from 0.5 to 0.6. Just after Enter, the start belongs to the
        // step too.
        const bool passed = includeFrom ? at >= from : at > from;
        if (passed && !Fire(i)) return false;
    }
}

bool Animator::Fire(size_t index) {
    GameObject* go = gameObject();
    if (!go) return false;
    // The operation may unload this controller's scene: both stay alive for the call.
    auto keepSelf = weak_from_this().lock();
    const uint64_t entries = entries_;
    const uint64_t edits = edits_;
    State& state = states_[static_cast<size_t>(stateIndex_)];
    Event& event = state.events[index];
    std::shared_ptr<const std::string> operation = event.operation;
    bool heard = false;
    // By index: an operation may add components to the object.
    for (size_t i = 0; i < go->components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go->components()[i].get());
        if (!b || b->destroyed() || !b->HasOperation(*operation)) continue;
        heard = true;
        // The loop goes on after a call, so several behaviours of the object can answer one event.
        b->Call(*operation);
        // The call may have destroyed this animator or taken it off the object, so the walk ends
        // before the component list is read again.
        if (destroyed() || gameObject() != go) return false;
    }
    // The flag stays with the event, so a looping clip warns about it once and not in each cycle.
    if (!heard && !event.warned) {
        // Nothing ran, so the state and event are where they were.
        event.warned = true;
        Debug::LogWarning(fmt::format("Animator \"{}\": state \"{}\" event at {:g} s calls \"{}\", which no behaviour "
                                      "of the object has",
                                      HierarchyPath(), state.name, event.time, *operation));
    }
    // False ends the frame for the callers: an operation entered a state, added a state or event,
    // or left the animator inactive.
    return entries_ == entries && edits_ == edits && isActiveAndEnabled();
}

}  // namespace fh
