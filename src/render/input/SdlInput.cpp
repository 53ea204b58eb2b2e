/*
 * Turns SDL events into calls on the engine's InputSystem, partly as raw keys, pointer and touches
 * and partly as named actions through the player's bindings. Handle records what is physically
 * held as the events arrive, and UpdateButtons compares that with what was last fed and sends only
 * the differences. Axes and the zoom are written once a frame by BeginFrame, so it has to run
 * after the frame's events. The per-action vectors share the index of the ControlActions table.
 * Handlers that depend on the controls screen call SyncScreen first, because the screen may have
 * changed since the last event.
 */
#include "render/input/SdlInput.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "render/input/ControlsScreen.h"
#include "render/input/PlayContext.h"
#include "render/input/SdlKeys.h"

namespace fh {

namespace {

// As many fingers as the input system follows.
constexpr size_t kFingers = 10;
// A lifted finger's id waits this many frames, so a new finger never shares a
// frame's touch list with the one that ended under the same id.
constexpr int kFingerIdRest = 2;
constexpr ContextSet kMenusOnly = ContextBit(ControlContext::Menus);

// Throws rather than returning null because the result binds the input_ reference, which cannot be
// empty.
InputSystem& InputOf(Engine& engine) {
    auto* input = engine.GetService<InputSystem>();
    if (!input) throw std::runtime_error("SdlInput: the engine has no input system");
    return *input;
}

size_t KeyIndex(KeyCode key) { return static_cast<size_t>(key); }

// The inverse is in ReleaseGameInput, which subtracts Mouse0 to get the button back, so the mouse
// keys must stay consecutive in KeyCode.
KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

bool IsMouseKey(KeyCode key) { return key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2; }

// SDL numbers the middle button 2 and the right one 3, while here right is 1 and middle is 2, so
// the number cannot simply be shifted. Other buttons give -1 and OnMouseButton reports them as
// unused.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Tab and Shift+Tab move between the screen's entries, as between any buttons.
bool MovesTheSelection(KeyCode key) {
    return key == KeyCode::Tab || key == KeyCode::LeftShift || key == KeyCode::RightShift;
}

// These two kinds are either down or up and go through UpdateButtons; Axis and Zoom actions have a
// strength and are read once a frame.
bool FeedsButtons(ActionKind kind) { return kind == ActionKind::Button || kind == ActionKind::Pointer; }

// Fills an unused place with None, since DefineKeyAxis takes two keys for each direction however
// many are bound.
KeyCode Slot(const std::vector<KeyCode>& keys, size_t i) { return i < keys.size() ? keys[i] : KeyCode::None; }

}  // namespace

SdlInput::SdlInput(Engine& engine, std::filesystem::path dataDir)
    : engine_(engine),
      input_(InputOf(engine)),
      bindings_(std::make_shared<ControlBindings>(std::move(dataDir))),
      pads_(engine.log()),
      contextSource_(ActivePlayContexts) {
    bindings_->Load(engine.log());
    screen_ = ControlsScreen::Create(engine, bindings_);
    const auto table = ControlActions();
    pressed_.assign(table.size(), false);
    blocked_.assign(table.size(), false);
    padPeak_.assign(table.size(), 0.0f);
    for (const ControlAction& a : table) {
        if (a.kind != ActionKind::Axis) continue;
        // Several actions can drive one axis, for instance one for each sign, so a name gets a
        // single slot and their values are summed there.
        bool known = std::any_of(axes_.begin(), axes_.end(), [&a](const AxisSlot& s) { return s.name == a.target; });
        if (!known) axes_.push_back({std::string(a.target)});
    }
    zoom_.name = "Mouse ScrollWheel";
    // The index in this vector is the touch id the InputSystem sees, so its size is the limit on
    // fingers followed at once.
    fingers_.resize(kFingers);
}

SdlInput::~SdlInput() = default;

ControlsScreen* SdlInput::controlsScreen() const { return screen_.get(); }

void SdlInput::set_windowSize(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
}

// ---- events -------------------------------------------------------------------

bool SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: return OnKey(event.key);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return OnMouseButton(event.button);
        case SDL_MOUSEMOTION: return OnMouseMotion(event.motion);
        case SDL_MOUSEWHEEL: return OnWheel(event.wheel);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: return OnFinger(event.tfinger);
        case SDL_WINDOWEVENT: OnWindow(event.window); return false;
        // Releases may not arrive once the app is in the background, so everything held is let go
        // beforehand.
        case SDL_APP_WILLENTERBACKGROUND: ReleaseGameInput(); return false;
        default: break;
    }
    GamePads::Result pad = pads_.Handle(event);
    if (pad.used) OnPad(pad);
    return pad.used;
}

// F1 is taken on both press and release, so neither half reaches the game or the bindings. For
// other keys the held state must be stored before UpdateButtons, which reads it to decide which
// actions are down.
bool SdlInput::OnKey(const SDL_KeyboardEvent& e) {
    if (e.repeat) return true;  // a held key is one press
    const KeyCode key = KeyFromSdl(e.keysym);
    if (key == KeyCode::None) return false;
    const bool down = e.type == SDL_KEYDOWN;
    SyncScreen();
    if (key == KeyCode::F1) {
        if (down) ToggleControlsScreen();
        return true;
    }
    if (ScreenOpen()) {
        OnScreenKey(key, down);
        return true;
    }
    keysHeld_[KeyIndex(key)] = down;
    // The key itself, for what reads fixed keys; its actions through the bindings.
    if (down)
        input_.PressKey(key);
    else
        input_.ReleaseKey(key);
    UpdateButtons();
    return true;
}

// Keys while the screen is open: the held state is still recorded, because the menu actions that
// move through the entries are worked out from it. A wait for a new binding is checked first, so
// Escape then ends only the wait, and a key bound to Cancel can itself be bound.
void SdlInput::OnScreenKey(KeyCode key, bool down) {
    keysHeld_[KeyIndex(key)] = down;
    if (!down) {
        if (MovesTheSelection(key)) input_.ReleaseKey(key);
        UpdateButtons();
        return;
    }
    ControlsScreen* screen = screen_.get();
    if (screen->waitingFor()) {
        if (key == KeyCode::Escape)
            screen->CancelRebind();
        else
            screen->RebindKey(key);
    } else if (key == KeyCode::Escape || BoundToCancel(key)) {
        screen->Close();
    } else if (MovesTheSelection(key)) {
        input_.PressKey(key);
    }
    // The key is already marked as held here, so if it closed the screen or ended a wait,
    // BlockHeld catches its actions before UpdateButtons could press them.
    SyncScreen();
    UpdateButtons();
}

// The button is fed twice: as a pointer button, also while the screen is open so that its entries
// can be clicked, and as a key for the actions bound to it. pointer_ is set first because both the
// InputSystem and PressAction use it.
bool SdlInput::OnMouseButton(const SDL_MouseButtonEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return true;  // fingers are fed as fingers
    const int button = MouseButton(e.button);
    if (button < 0) return false;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    SyncScreen();
    pointer_ = ToPixels(static_cast<float>(e.x), static_cast<float>(e.y), e.windowID);
    if (down)
        input_.PointerDown(button, pointer_);
    else
        input_.PointerUp(button, pointer_);
    keysHeld_[KeyIndex(MouseKey(button))] = down;
    UpdateButtons();
    return true;
}

bool SdlInput::OnMouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return true;
    pointer_ = ToPixels(static_cast<float>(e.x), static_cast<float>(e.y), e.windowID);
    input_.PointerMove(pointer_);
    return true;
}

bool SdlInput::OnWheel(const SDL_MouseWheelEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return true;
    SyncScreen();
    // preciseY carries fractions of a notch from smooth wheels and touchpads. With a flipped
    // direction SDL reports the opposite sign, which is undone here.
    float notches = e.preciseY;
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    // Only the big map zooms; elsewhere the wheel would change a map nobody sees.
    if (!ScreenOpen() && Has(contexts_, ControlContext::Map)) wheel_ += notches;
    return true;
}

bool SdlInput::OnFinger(const SDL_TouchFingerEvent& e) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return true;  // the mouse's stand-in; the mouse is fed itself
    const ScreenState& screen = engine_.screen();
    // SDL gives fingers as fractions of the window from the top left. On a 1000 x 500 screen,
    // (0.25, 0.2) becomes (250, 400) counted from the bottom left.
    const Vector2 at{e.x * static_cast<float>(screen.width), static_cast<float>(screen.height) * (1.0f - e.y)};
    int slot = FingerSlot(e.touchId, e.fingerId);
    switch (e.type) {
        case SDL_FINGERDOWN:
            if (slot >= 0) return true;
            slot = NewFingerSlot(e.touchId, e.fingerId);
            // With no slot free the finger is ignored until it lifts, since its motion and release
            // find no slot either.
            if (slot >= 0) input_.TouchBegin(slot, at);
            return true;
        case SDL_FINGERMOTION:
            if (slot >= 0) input_.TouchMove(slot, at);
            return true;
        default:
            if (slot < 0) return true;
            input_.TouchEnd(slot, at);
            // The slot is not freed here; BeginFrame counts its rest down first.
            fingers_[static_cast<size_t>(slot)].ending = true;
            return true;
    }
}

void SdlInput::OnWindow(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) set_windowSize(e.data1, e.data2);
    // Keys let go while another window has the keyboard never report their release.
    if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseGameInput();
}

// The screen sees a press before the actions do, so a button that is bound or closes the screen is
// blocked by SyncScreen before UpdateButtons runs. The action table has to contain Cancel, as its
// index is dereferenced unchecked here and in BoundToCancel.
void SdlInput::OnPad(const GamePads::Result& r) {
    SyncScreen();
    ControlsScreen* screen = screen_.get();
    if (r.pressed && screen && screen->isOpen()) {
        const ActionBinding& cancel = bindings_->binding(*ActionIndex("Cancel"));
        if (screen->waitingFor())
            screen->RebindPad(*r.pressed);
        else if (std::find(cancel.pad.begin(), cancel.pad.end(), *r.pressed) != cancel.pad.end())
            screen->Close();
        SyncScreen();
    }
    if (!r.changed) return;
    const auto table = ControlActions();
    // Keeps a flick that begins and ends between two frames: a stick that reaches 0.8 and returns
    // to 0 still gives 0.8 for one frame.
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].kind == ActionKind::Axis) padPeak_[i] = std::max(padPeak_[i], PadStrength(i));
    UpdateButtons();
}

// ---- coordinates --------------------------------------------------------------

Vector2 SdlInput::ToPixels(float x, float y, Uint32 windowId) const {
    // The stored size is the fallback when SDL knows no window by this id; while it is still zero
    // the scale stays 1.
    int width = windowWidth_;
    int height = windowHeight_;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &width, &height);
    const ScreenState& screen = engine_.screen();
    // HiDPI: the drawable has more pixels than the window has coordinates.
    const float sx = width > 0 ? static_cast<float>(screen.width) / static_cast<float>(width) : 1.0f;
    const float sy = height > 0 ? static_cast<float>(screen.height) / static_cast<float>(height) : 1.0f;
    // SDL counts y down from the top. With an 800 x 600 window on a 1600 x 1200 drawable, (100,
    // 50) becomes (200, 1100).
    return {x * sx, static_cast<float>(screen.height) - y * sy};
}

// Ending slots are skipped, so when SDL reuses an id at once the new finger is not taken for the
// lifted one.
int SdlInput::FingerSlot(SDL_TouchID touch, SDL_FingerID finger) const {
    for (size_t i = 0; i < fingers_.size(); ++i) {
        const Finger& f = fingers_[i];
        if (f.inUse && !f.ending && f.touch == touch && f.finger == finger) return static_cast<int>(i);
    }
    return -1;
}

int SdlInput::NewFingerSlot(SDL_TouchID touch, SDL_FingerID finger) {
    for (size_t i = 0; i < fingers_.size(); ++i) {
        Finger& f = fingers_[i];
        if (f.inUse) continue;
        // The rest count is set now but starts to fall only once the finger is marked as ending.
        f = {touch, finger, true, false, kFingerIdRest};
        return static_cast<int>(i);
    }
    return -1;  // more fingers than anyone follows: this one is left out
}

// ---- the controls screen and what it holds back ----------------------------------

bool SdlInput::ScreenOpen() const {
    ControlsScreen* screen = screen_.get();
    return screen && screen->isOpen();
}

bool SdlInput::ScreenWaiting() const {
    ControlsScreen* screen = screen_.get();
    return screen && screen->waitingFor().has_value();
}

void SdlInput::ToggleControlsScreen() {
    ControlsScreen* screen = screen_.get();
    if (!screen) return;
    if (screen->isOpen())
        screen->Close();
    else
        screen->Open();
    // Syncing at once, rather than at the next event, makes the release and the blocking happen
    // within the same key press.
    SyncScreen();
}

// The screen opens, closes or starts or ends a wait from a key, a pad or a click
// inside a frame: whatever is held at that moment must not act in the new state
// (the Escape that closed it is no Cancel for the game, the pad button just bound
// is no press), and opening takes the game's keys and fingers away.
void SdlInput::SyncScreen() {
    const bool open = ScreenOpen();
    const bool waiting = ScreenWaiting();
    // Without a change this does nothing, so handlers can call it freely, even twice for one
    // event.
    if (open == screenWasOpen_ && waiting == screenWasWaiting_) return;
    const bool opened = open && !screenWasOpen_;
    screenWasOpen_ = open;
    screenWasWaiting_ = waiting;
    // With the screen closed, Active goes by contexts_, so the menus-only set must be replaced
    // before UpdateButtons runs below.
    contexts_ = open ? kMenusOnly : contextSource_();
    if (opened) ReleaseGameInput();
    // On opening, the release above has already cleared the keys, which leaves held pad buttons to
    // block; in the other changes held keys are blocked too.
    BlockHeld();
    UpdateButtons();
}

// Lets go of keys, mouse buttons and fingers as if released, then updates the actions that hung on
// them. Pads are left alone, as their values live in pads_.
void SdlInput::ReleaseGameInput() {
    for (size_t i = 0; i < keysHeld_.size(); ++i) {
        if (!keysHeld_[i]) continue;
        keysHeld_[i] = false;
        const auto key = static_cast<KeyCode>(i);
        if (IsMouseKey(key))
            input_.PointerUp(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0), pointer_);
        else
            input_.ReleaseKey(key);
    }
    for (size_t i = 0; i < fingers_.size(); ++i) {
        Finger& f = fingers_[i];
        if (!f.inUse || f.ending) continue;
        // Cancelled rather than ended, since the player did not lift it. The finger may still be
        // down, but its later events no longer find a slot.
        input_.TouchCancel(static_cast<int>(i));
        f.ending = true;
    }
    UpdateButtons();
}

// Marks actions, not keys: the block lasts until UpdateButtons finds all keys and pad controls of
// the action let go. Axis and Zoom actions are not blocked.
void SdlInput::BlockHeld() {
    const auto table = ControlActions();
    for (size_t i = 0; i < table.size(); ++i)
        if (FeedsButtons(table[i].kind) && SourcesHeld(i)) blocked_[i] = true;
}

// Cancel is excluded while the screen is open because OnScreenKey and OnPad close it themselves.
// During a wait nothing is active, so the input being bound does not also press an entry.
bool SdlInput::Active(size_t action) const {
    const ControlAction& a = ControlActions()[action];
    if (!ScreenOpen()) return Has(contexts_, a.context);
    // Open: the menu buttons move between and press the entries; Cancel closes it.
    return a.context == ControlContext::Menus && a.kind == ActionKind::Button && a.id != "Cancel" && !ScreenWaiting();
}

bool SdlInput::KeyHeld(size_t action) const {
    const ActionBinding& b = bindings_->binding(action);
    return std::any_of(b.keys.begin(), b.keys.end(), [this](KeyCode k) { return keysHeld_[KeyIndex(k)]; });
}

// Takes the strongest control rather than the sum, so two bound to one action at 0.4 and 0.7 give
// 0.7.
float SdlInput::PadStrength(size_t action) const {
    float v = 0.0f;
    for (const PadControl& c : bindings_->binding(action).pad) v = std::max(v, pads_.Value(c));
    return v;
}

// An analogue control such as a trigger counts as a held button once it reaches kPressed.
bool SdlInput::SourcesHeld(size_t action) const { return KeyHeld(action) || PadStrength(action) >= GamePads::kPressed; }

bool SdlInput::BoundToCancel(KeyCode key) const {
    const ActionBinding& cancel = bindings_->binding(*ActionIndex("Cancel"));
    return std::find(cancel.keys.begin(), cancel.keys.end(), key) != cancel.keys.end();
}

// ---- feeding the actions ---------------------------------------------------------

void SdlInput::UpdateButtons() {
    const auto table = ControlActions();
    for (size_t i = 0; i < table.size(); ++i) {
        if (!FeedsButtons(table[i].kind)) continue;
        // All sources of an action are taken together, so with two of its keys down, letting go of
        // one sends nothing.
        const bool held = SourcesHeld(i);
        if (!held) blocked_[i] = false;
        const bool want = held && !blocked_[i] && Active(i);
        if (want != pressed_[i]) PressAction(i, want);
    }
}

// UpdateButtons calls this just on a change, so presses and releases alternate for each action.
// pressed_ must follow what was sent, or the next comparison would repeat or miss one.
void SdlInput::PressAction(size_t action, bool down) {
    const ControlAction& a = ControlActions()[action];
    pressed_[action] = down;
    if (a.kind == ActionKind::Pointer) {
        // Where the pointer is; a drag with the mouse's own first button is the mouse's.
        if (down)
            input_.PointerDown(0, pointer_);
        else
            input_.PointerUp(0, pointer_);
        return;
    }
    if (down)
        input_.PressButton(a.target);
    else
        input_.ReleaseButton(a.target);
}

void SdlInput::BeginFrame() {
    SyncScreen();
    // Read again each frame, because the game can open the map or change how the player moves
    // without the controls screen changing.
    contexts_ = ScreenOpen() ? kMenusOnly : contextSource_();
    // appliedRevision_ starts at the largest value, so the first frame normally defines the axes
    // even if the contexts are still empty.
    if (contexts_ != appliedContexts_ || bindings_->revision() != appliedRevision_) ApplyKeyAxes();
    UpdateButtons();
    WritePadAxes();
    WriteZoom();
    // A finger lifted before this call goes from 2 to 1 here and is freed in the next frame's
    // call, so its slot can be taken by events after that.
    for (Finger& f : fingers_)
        if (f.ending && --f.rest <= 0) f = {};
}

// The keys of each axis direction come from the actions that apply now, so driving
// and flying may put different keys on the same axis.
void SdlInput::ApplyKeyAxes() {
    const auto table = ControlActions();
    for (const AxisSlot& slot : axes_) {
        std::vector<KeyCode> negative, positive;
        for (size_t i = 0; i < table.size(); ++i) {
            const ControlAction& a = table[i];
            if (a.kind != ActionKind::Axis || a.target != slot.name || !Has(contexts_, a.context)) continue;
            std::vector<KeyCode>& side = a.sign > 0 ? positive : negative;
            for (KeyCode k : bindings_->binding(i).keys)
                if (side.size() < ControlBindings::kMaxKeys && std::find(side.begin(), side.end(), k) == side.end())
                    side.push_back(k);
        }
        // An axis without any action that applies now is defined too, with None in all four
        // places, so keys from the previous context do not stay on it.
        input_.DefineKeyAxis(slot.name, Slot(negative, 0), Slot(positive, 0), Slot(negative, 1), Slot(positive, 1));
    }
    appliedContexts_ = contexts_;
    appliedRevision_ = bindings_->revision();
}

void SdlInput::WritePadAxes() {
    const auto table = ControlActions();
    for (AxisSlot& slot : axes_) {
        float v = 0.0f;
        for (size_t i = 0; i < table.size(); ++i) {
            const ControlAction& a = table[i];
            if (a.kind != ActionKind::Axis || a.target != slot.name || !Active(i)) continue;
            // Opposite directions cancel out: 1.0 to the positive side and 0.3 to the negative
            // give 0.7. An action that stops being active adds nothing, which brings its axis back
            // to 0.
            v += static_cast<float>(a.sign) * std::max(padPeak_[i], PadStrength(i));
        }
        v = std::clamp(v, -1.0f, 1.0f);
        if (v == slot.written) continue;
        input_.SetAxis(slot.name, v);
        slot.written = v;
    }
    // Cleared after all axes have read them, so a peak counts for one frame.
    std::fill(padPeak_.begin(), padPeak_.end(), 0.0f);
}

void SdlInput::WriteZoom() {
    const auto table = ControlActions();
    float held = 0.0f;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].kind != ActionKind::Zoom || !Active(i)) continue;
        // A held key counts as full strength, and a pad control by how far it is pressed.
        held += static_cast<float>(table[i].sign) * (KeyHeld(i) ? 1.0f : PadStrength(i));
    }
    // Notches left over when the map closes are dropped, or they would zoom it on its next
    // opening.
    if (ScreenOpen() || !Has(contexts_, ControlContext::Map)) wheel_ = 0;
    // Held fully for a frame of 1/60 second this adds 8/60, about 0.13 of a notch.
    wheel_ += held * kZoomNotchesPerSecond * engine_.time().unscaledDeltaTime;
    // At most a notch a frame; a fast spin of the wheel goes on over the next frames.
    const float v = std::clamp(wheel_, -1.0f, 1.0f);
    // A spin of 2.5 notches is handed out as 1, 1 and 0.5, and then the axis returns to 0. The
    // notch is taken off before the check below, as an unchanged axis value still uses it up.
    wheel_ -= v;
    if (v == zoom_.written) return;
    input_.SetAxis(zoom_.name, v);
    zoom_.written = v;
}

}  // namespace fh
