#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fh {

namespace {

// How fast keyboard axes ease toward their target and back to rest, in units per
// second: a key press reaches full deflection in a third of a second.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
// More fingers than any phone reports; beyond this, touches are refused.
constexpr size_t kMaxFingers = 10;

void TraceInput(std::string_view text) { Trace::Emit("input", text); }
bool Tracing() { return Trace::Enabled("input"); }

std::string Pos(Vector2 p) { return fmt::format("({:.1f}, {:.1f})", p.x, p.y); }

double UnscaledNow() {
    Engine* e = Engine::TryGet();
    return e ? e->time().unscaledTime : 0.0;
}

float UnscaledDt() {
    Engine* e = Engine::TryGet();
    return e ? e->time().unscaledDeltaTime : 0.0f;
}

}  // namespace

void InputSystem::Latched::Press() {
    if (live) return;
    live = true;
    pressedLatch = true;
}

void InputSystem::Latched::Release() {
    if (!live) return;
    live = false;
    releasedLatch = true;
}

void InputSystem::Latched::Snapshot() {
    down = pressedLatch;
    up = releasedLatch;
    held = live || pressedLatch;  // a press released before the frame still counts as held for it
    pressedLatch = releasedLatch = false;
}

InputSystem::InputSystem() {
    // Room for every key and a few on-screen buttons, so a frame never grows it.
    changed_.reserve(static_cast<size_t>(KeyCode::Count) + 16);
    keyAxes_["Horizontal"] = {KeyCode::A, KeyCode::D, KeyCode::LeftArrow, KeyCode::RightArrow};
    keyAxes_["Vertical"] = {KeyCode::S, KeyCode::W, KeyCode::DownArrow, KeyCode::UpArrow};
    // Vehicle and helicopter controls beyond the two stick axes; pads and on-screen
    // controls set the same names, so every way of playing meets in one place.
    keyAxes_["Brake"] = {KeyCode::None, KeyCode::Space, KeyCode::None, KeyCode::None};
    keyAxes_["Lift"] = {KeyCode::LeftShift, KeyCode::Space, KeyCode::None, KeyCode::None};
    keyAxes_["Roll"] = {KeyCode::Q, KeyCode::E, KeyCode::None, KeyCode::None};
    DefinePointerAxis("Mouse X", PointerAxis::X, 0.1f);
    DefinePointerAxis("Mouse Y", PointerAxis::Y, 0.1f);
    // The map drag reads its own pair, so its feel can change without the cameras'.
    DefinePointerAxis("Mouse XX", PointerAxis::X, 0.1f);
    DefinePointerAxis("Mouse YY", PointerAxis::Y, 0.1f);
    // Wheel notches of this frame (positive: away from the player, zooming in). The
    // front-end sets it; headless runs read 0 without a warning.
    joystick_.emplace("Mouse ScrollWheel", 0.0f);
}

void InputSystem::DefineKeyAxis(std::string name, KeyCode negative, KeyCode positive, KeyCode altNegative,
                                KeyCode altPositive) {
    FeedScope feed(*this, [&] {
        InputEvent e = InputEvent::Named(InputEvent::Kind::KeyAxis, name);
        e.keys = {negative, positive, altNegative, altPositive};
        return e;
    });
    if (!feed.admitted()) return;
    KeyAxis& axis = keyAxes_[std::move(name)];
    axis = KeyAxis{negative, positive, altNegative, altPositive, axis.smoothed};
}

const InputSystem::KeyAxis* InputSystem::FindKeyAxis(std::string_view name) const {
    auto it = keyAxes_.find(name);
    return it == keyAxes_.end() ? nullptr : &it->second;
}

std::vector<InputEvent> InputSystem::Definitions() const {
    std::vector<InputEvent> out;
    for (const auto& [name, axis] : keyAxes_) {
        InputEvent e = InputEvent::Named(InputEvent::Kind::KeyAxis, name);
        e.keys = {axis.negative, axis.positive, axis.altNegative, axis.altPositive};
        out.push_back(std::move(e));
    }
    for (const auto& [name, def] : pointerAxes_) {
        InputEvent e = InputEvent::Named(InputEvent::Kind::PointerAxis, name, def.sensitivity);
        e.id = def.axis == PointerAxis::X ? 0 : 1;
        out.push_back(std::move(e));
    }
    InputEvent mouse;
    mouse.kind = InputEvent::Kind::SimulateMouse;
    mouse.id = simulateMouse_ ? 1 : 0;
    out.push_back(std::move(mouse));
    return out;
}

bool InputSystem::FromOutside() const {
    if (runningScripts_) return true;
    const Engine* e = Engine::TryGet();
    return !e || !e->inGameCode();
}

void InputSystem::set_simulateMouseWithTouches(bool on) {
    FeedScope feed(*this, [&] {
        InputEvent e;
        e.kind = InputEvent::Kind::SimulateMouse;
        e.id = on ? 1 : 0;
        return e;
    });
    if (!feed.admitted()) return;
    simulateMouse_ = on;
}

int InputSystem::KeyIndex(KeyCode key) {
    int i = static_cast<int>(key);
    if (i <= static_cast<int>(KeyCode::None) || i >= static_cast<int>(KeyCode::Count)) return -1;
    return i;
}

// ---- feeding ----------------------------------------------------------------

void InputSystem::ListChanged(Latched& l) {
    if (l.listed) return;
    l.listed = true;
    changed_.push_back(&l);
}

void InputSystem::Press(Latched& l) {
    l.Press();
    ListChanged(l);
}

void InputSystem::Release(Latched& l) {
    l.Release();
    ListChanged(l);
}

void InputSystem::PressKey(KeyCode key) {
    FeedScope feed(*this, [&] { return InputEvent::Key(InputEvent::Kind::KeyDown, key); });
    if (!feed.admitted()) return;
    int i = KeyIndex(key);
    if (i < 0) {
        Debug::LogError("Input: cannot press key code " + std::to_string(static_cast<int>(key)));
        return;
    }
    if (keys_[static_cast<size_t>(i)].live) return;
    Press(keys_[static_cast<size_t>(i)]);
    if (Tracing()) TraceInput(fmt::format("key {} down", KeyName(key)));
}

void InputSystem::ReleaseKey(KeyCode key) {
    FeedScope feed(*this, [&] { return InputEvent::Key(InputEvent::Kind::KeyUp, key); });
    if (!feed.admitted()) return;
    int i = KeyIndex(key);
    if (i < 0) {
        Debug::LogError("Input: cannot release key code " + std::to_string(static_cast<int>(key)));
        return;
    }
    if (!keys_[static_cast<size_t>(i)].live) return;
    Release(keys_[static_cast<size_t>(i)]);
    if (Tracing()) TraceInput(fmt::format("key {} up", KeyName(key)));
}

void InputSystem::SetAxis(std::string_view name, float value) {
    // A pad or driver sets its axes every frame: an unchanged value is no call worth
    // telling anyone of.
    if (auto same = joystick_.find(name);
        same != joystick_.end() && std::isfinite(value) && same->second == Mathf::Clamp(value, -1.0f, 1.0f))
        return;
    FeedScope feed(*this, [&] { return InputEvent::Named(InputEvent::Kind::Axis, name, value); });
    if (!feed.admitted()) return;
    if (name.empty()) {
        Debug::LogError("Input: an axis needs a name");
        return;
    }
    if (!std::isfinite(value)) {
        Debug::LogError(fmt::format("Input: axis \"{}\" is not a number; kept", name));
        return;
    }
    float v = Mathf::Clamp(value, -1.0f, 1.0f);
    auto it = joystick_.find(name);
    if (it == joystick_.end()) it = joystick_.emplace(std::string(name), 0.0f).first;
    if (it->second == v) return;
    it->second = v;
    if (!Tracing()) return;
    const long hundredths = std::lround(v * 100.0f);
    auto traced = tracedAxis_.find(name);
    if (traced == tracedAxis_.end()) traced = tracedAxis_.emplace(std::string(name), 0L).first;
    if (traced->second == hundredths) return;
    traced->second = hundredths;
    TraceInput(fmt::format("axis {} = {:.2f}", name, v));
}

void InputSystem::PressButton(std::string_view name) {
    FeedScope feed(*this, [&] { return InputEvent::Named(InputEvent::Kind::ButtonDown, name); });
    if (!feed.admitted()) return;
    if (name.empty()) {
        Debug::LogError("Input: a button needs a name");
        return;
    }
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Latched{}).first;
    if (it->second.live) return;
    Press(it->second);
    if (Tracing()) TraceInput(fmt::format("button \"{}\" down", name));
}

void InputSystem::ReleaseButton(std::string_view name) {
    FeedScope feed(*this, [&] { return InputEvent::Named(InputEvent::Kind::ButtonUp, name); });
    if (!feed.admitted()) return;
    auto it = buttons_.find(name);
    if (it == buttons_.end() || !it->second.live) return;
    Release(it->second);
    if (Tracing()) TraceInput(fmt::format("button \"{}\" up", name));
}

void InputSystem::PointerMove(Vector2 position) {
    FeedScope feed(*this, [&] { return InputEvent::At(InputEvent::Kind::PointerMove, 0, position); });
    if (!feed.admitted()) return;
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        Debug::LogError("Input: pointer position is not a number");
        return;
    }
    pointer_ = position;
}

void InputSystem::PointerDown(int button, Vector2 position) {
    FeedScope feed(*this, [&] { return InputEvent::At(InputEvent::Kind::PointerDown, button, position); });
    if (!feed.admitted()) return;
    if (button < 0 || button > 2) {
        Debug::LogError("Input: there is no pointer button " + std::to_string(button));
        return;
    }
    PointerMove(position);
    auto& k = keys_[static_cast<size_t>(KeyIndex(KeyCode::Mouse0) + button)];
    if (k.live) return;
    Press(k);
    if (Tracing()) TraceInput(fmt::format("pointer {} down {}", button, Pos(pointer_)));
}

void InputSystem::PointerUp(int button, Vector2 position) {
    FeedScope feed(*this, [&] { return InputEvent::At(InputEvent::Kind::PointerUp, button, position); });
    if (!feed.admitted()) return;
    if (button < 0 || button > 2) {
        Debug::LogError("Input: there is no pointer button " + std::to_string(button));
        return;
    }
    PointerMove(position);
    auto& k = keys_[static_cast<size_t>(KeyIndex(KeyCode::Mouse0) + button)];
    if (!k.live) return;
    Release(k);
    if (Tracing()) TraceInput(fmt::format("pointer {} up {}", button, Pos(pointer_)));
}

InputSystem::Finger* InputSystem::FindFinger(int fingerId) {
    for (auto& f : fingers_)
        if (f.id == fingerId && !f.ended) return &f;
    return nullptr;
}

void InputSystem::TouchBegin(int fingerId, Vector2 position) {
    FeedScope feed(*this, [&] { return InputEvent::At(InputEvent::Kind::TouchBegin, fingerId, position); });
    if (!feed.admitted()) return;
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        Debug::LogError("Input: touch position is not a number");
        return;
    }
    if (FindFinger(fingerId)) {
        Debug::LogError("Input: finger " + std::to_string(fingerId) + " is already down");
        return;
    }
    if (fingers_.size() >= kMaxFingers) {
        Debug::LogError("Input: too many fingers; touch " + std::to_string(fingerId) + " ignored");
        return;
    }
    bool primary = std::none_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.ended; });
    Finger f;
    f.id = fingerId;
    f.position = f.framePosition = position;
    f.primary = primary;
    fingers_.push_back(f);
    if (Tracing()) TraceInput(fmt::format("touch {} began {}", fingerId, Pos(position)));
    if (primary && simulateMouse_) PointerDown(0, position);
}

void InputSystem::TouchMove(int fingerId, Vector2 position) {
    FeedScope feed(*this, [&] { return InputEvent::At(InputEvent::Kind::TouchMove, fingerId, position); });
    if (!feed.admitted()) return;
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        Debug::LogError("Input: touch position is not a number");
        return;
    }
    Finger* f = FindFinger(fingerId);
    if (!f) {
        Debug::LogError("Input: finger " + std::to_string(fingerId) + " is not down; move ignored");
        return;
    }
    f->position = position;
    if (f->primary && simulateMouse_) PointerMove(position);
}

void InputSystem::TouchEnd(int fingerId, Vector2 position) {
    FeedScope feed(*this, [&] { return InputEvent::At(InputEvent::Kind::TouchEnd, fingerId, position); });
    if (!feed.admitted()) return;
    Finger* f = FindFinger(fingerId);
    if (!f) {
        Debug::LogError("Input: finger " + std::to_string(fingerId) + " is not down; end ignored");
        return;
    }
    if (std::isfinite(position.x) && std::isfinite(position.y)) f->position = position;
    f->ended = true;
    if (Tracing()) TraceInput(fmt::format("touch {} ended {}", fingerId, Pos(f->position)));
    if (f->primary && simulateMouse_) PointerUp(0, f->position);
}

void InputSystem::TouchCancel(int fingerId) {
    FeedScope feed(*this, [&] { return InputEvent::At(InputEvent::Kind::TouchCancel, fingerId, {}); });
    if (!feed.admitted()) return;
    Finger* f = FindFinger(fingerId);
    if (!f) {
        Debug::LogError("Input: finger " + std::to_string(fingerId) + " is not down; cancel ignored");
        return;
    }
    f->ended = true;
    f->canceled = true;
    if (Tracing()) TraceInput(fmt::format("touch {} canceled", fingerId));
    if (f->primary && simulateMouse_) PointerUp(0, f->position);
}

void InputSystem::DefinePointerAxis(std::string name, PointerAxis axis, float sensitivity) {
    FeedScope feed(*this, [&] {
        InputEvent e = InputEvent::Named(InputEvent::Kind::PointerAxis, name, sensitivity);
        e.id = axis == PointerAxis::X ? 0 : 1;
        return e;
    });
    if (!feed.admitted()) return;
    if (name.empty() || !std::isfinite(sensitivity)) {
        Debug::LogError("Input: pointer axis \"" + name + "\" needs a name and a finite sensitivity");
        return;
    }
    pointerAxes_[std::move(name)] = {axis, sensitivity};
}

void InputSystem::Run(InputScript script) { scripts_.push_back({std::move(script), UnscaledNow()}); }

// ---- the frame ----------------------------------------------------------------

void InputSystem::BeginFrame() {
    RunScripts();
    SnapshotChanged();
    framePointerDelta_ = pointer_ - framePointer_;
    framePointer_ = pointer_;
    SnapshotTouches();
    SmoothKeyAxes(UnscaledDt());
    gestures_.Update(frameTouches_);
}

void InputSystem::SnapshotChanged() {
    size_t kept = 0;
    for (Latched* l : changed_) {
        l->Snapshot();
        // Down and up last one frame: the next one snapshots it again to clear them.
        if (l->down || l->up)
            changed_[kept++] = l;
        else
            l->listed = false;
    }
    changed_.resize(kept);
}

void InputSystem::RunScripts() {
    if (scripts_.empty()) return;
    double now = UnscaledNow();
    // An action may hand over another script: run a list of our own meanwhile.
    auto running = std::exchange(scripts_, {});
    // A script plays the part of a player: its calls are fed from outside the frame.
    {
        runningScripts_ = true;
        struct Lower {
            bool& flag;
            ~Lower() { flag = false; }
        } lower{runningScripts_};
        for (auto& s : running) s.script.RunDue(now - s.startedAt, *this);
    }
    std::erase_if(running, [](const RunningScript& s) { return s.script.done(); });
    running.insert(running.end(), std::make_move_iterator(scripts_.begin()), std::make_move_iterator(scripts_.end()));
    scripts_ = std::move(running);
}

void InputSystem::SnapshotTouches() {
    frameTouches_.clear();
    std::vector<size_t> finished;
    for (size_t i = 0; i < fingers_.size(); ++i) {
        Finger& f = fingers_[i];
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        if (!f.reported) {
            // A finger that went down and up between two frames still shows Began
            // first; its end is reported the frame after.
            t.phase = TouchPhase::Began;
            f.reported = true;
            f.framePosition = f.position;
        } else if (f.ended) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            t.deltaPosition = f.position - f.framePosition;
            finished.push_back(i);
        } else {
            t.deltaPosition = f.position - f.framePosition;
            t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
            f.framePosition = f.position;
        }
        frameTouches_.push_back(t);
    }
    for (auto it = finished.rbegin(); it != finished.rend(); ++it)
        fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(*it));
}

float InputSystem::KeyAxisRaw(const KeyAxis& axis) const {
    auto held = [this](KeyCode k) { return GetKey(k); };  // KeyCode::None is never held
    float v = 0;
    if (held(axis.positive) || held(axis.altPositive)) v += 1;
    if (held(axis.negative) || held(axis.altNegative)) v -= 1;
    return v;
}

void InputSystem::SmoothKeyAxes(float dt) {
    for (auto& [name, axis] : keyAxes_) {
        float target = KeyAxisRaw(axis);
        // Reversing snaps through zero, so a change of direction answers at once.
        if (target != 0 && axis.smoothed != 0 && (target > 0) != (axis.smoothed > 0)) axis.smoothed = 0;
        float rate = target == 0 ? kAxisGravity : kAxisSensitivity;
        axis.smoothed = Mathf::MoveTowards(axis.smoothed, target, rate * dt);
    }
}

// ---- reading ----------------------------------------------------------------

bool InputSystem::GetKey(KeyCode key) const {
    int i = KeyIndex(key);
    return i >= 0 && keys_[static_cast<size_t>(i)].held;
}

bool InputSystem::GetKeyDown(KeyCode key) const {
    int i = KeyIndex(key);
    return i >= 0 && keys_[static_cast<size_t>(i)].down;
}

bool InputSystem::GetKeyUp(KeyCode key) const {
    int i = KeyIndex(key);
    return i >= 0 && keys_[static_cast<size_t>(i)].up;
}

float InputSystem::JoystickValue(std::string_view name) const {
    auto it = joystick_.find(name);
    return it == joystick_.end() ? 0.0f : it->second;
}

bool InputSystem::AxisKnown(std::string_view name) const {
    if (keyAxes_.count(name) || pointerAxes_.count(name) || joystick_.count(name)) return true;
    if (warnedAxes_.insert(std::string(name)).second)
        Debug::LogWarning(fmt::format("Input: axis \"{}\" is not set up; it reads 0", name));
    return false;
}

float InputSystem::GetAxis(std::string_view name) const {
    if (!AxisKnown(name)) return 0.0f;
    float v = JoystickValue(name);
    if (auto k = keyAxes_.find(name); k != keyAxes_.end()) v += k->second.smoothed;
    if (auto p = pointerAxes_.find(name); p != pointerAxes_.end()) {
        float d = p->second.axis == PointerAxis::X ? framePointerDelta_.x : framePointerDelta_.y;
        return v + d * p->second.sensitivity;  // pointer movement is not limited to -1..1
    }
    return Mathf::Clamp(v, -1.0f, 1.0f);
}

float InputSystem::GetAxisRaw(std::string_view name) const {
    if (!AxisKnown(name)) return 0.0f;
    float v = JoystickValue(name);
    if (auto k = keyAxes_.find(name); k != keyAxes_.end()) v += KeyAxisRaw(k->second);
    if (auto p = pointerAxes_.find(name); p != pointerAxes_.end()) {
        float d = p->second.axis == PointerAxis::X ? framePointerDelta_.x : framePointerDelta_.y;
        return v + d * p->second.sensitivity;
    }
    return Mathf::Clamp(v, -1.0f, 1.0f);
}

const InputSystem::Latched* InputSystem::FindButton(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : &it->second;
}

bool InputSystem::GetButton(std::string_view name) const {
    const Latched* b = FindButton(name);
    return b && b->held;
}

bool InputSystem::GetButtonDown(std::string_view name) const {
    const Latched* b = FindButton(name);
    return b && b->down;
}

bool InputSystem::GetButtonUp(std::string_view name) const {
    const Latched* b = FindButton(name);
    return b && b->up;
}

}  // namespace fh
