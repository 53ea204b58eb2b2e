#pragma once
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Math.h"
#include "platform/input/Gestures.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputScript.h"

namespace fh {

// The engine's input state. The front-end (or a headless script) feeds events at
// any time; BeginFrame turns what was fed since the last frame into this frame's
// view, so "down this frame" holds for exactly one frame even when a press and its
// release arrive between two frames. A frame only looks at the keys and buttons fed
// since the last one, and at those whose down or up it must clear.
//
// The feed can be watched: an observer hears of every call made from outside a frame
// (the front-end, a driver between frames, a script), so a recording can keep them
// and its replay make them again. Calls game code makes inside a frame (on-screen
// controls answering the pointer) are left out: the replayed frames make them again.
class InputSystem final : public EngineService {
public:
    InputSystem();

    // ---- feeding (front-end, tests, scripts) ----
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // An on-screen joystick or pad axis, -1..1 ("Horizontal", "Vertical", ...).
    void SetAxis(std::string_view name, float value);
    void PressButton(std::string_view name);
    void ReleaseButton(std::string_view name);
    // Pointer in pixels, origin bottom left; button 0 left, 1 right, 2 middle.
    void PointerMove(Vector2 position);
    void PointerDown(int button, Vector2 position);
    void PointerUp(int button, Vector2 position);
    void TouchBegin(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchEnd(int fingerId, Vector2 position);
    void TouchCancel(int fingerId);
    // The first finger down also drives pointer button 0, as on a phone.
    void set_simulateMouseWithTouches(bool on);
    // An axis that reads pointer movement of this frame (pixels × sensitivity).
    enum class PointerAxis { X, Y };
    void DefinePointerAxis(std::string name, PointerAxis axis, float sensitivity);
    // The keys of a key-driven axis (remapped controls): the axis reads +1 while
    // a positive key is held, -1 for a negative one; KeyCode::None leaves a slot empty.
    // Built in: "Horizontal", "Vertical", "Brake" (Space), "Lift" (Space up,
    // LeftShift down), "Roll" (Q, E). "Mouse ScrollWheel" has no keys: the
    // front-end sets the wheel's notches of each frame.
    void DefineKeyAxis(std::string name, KeyCode negative, KeyCode positive, KeyCode altNegative = KeyCode::None,
                       KeyCode altPositive = KeyCode::None);
    // A scripted run of input actions on this engine's unscaled clock, counted
    // from the frame it is added in.
    void Run(InputScript script);
    bool scriptsDone() const { return scripts_.empty(); }

    // ---- watching the feed (recording and replaying a run)
    void set_feedObserver(InputFeedObserver* observer) { observer_ = observer; }
    // While held, calls from outside a frame are ignored, except those a replay makes
    // inside a ReplayFeed: a window's own input must not mix with a replay's.
    void HoldOutsideFeed(bool held) { held_ = held; }
    bool outsideFeedHeld() const { return held_; }
    // The replay's own calls, admitted while the outside feed is held.
    class ReplayFeed {
    public:
        explicit ReplayFeed(InputSystem& input) : input_(input) { ++input_.replaying_; }
        ~ReplayFeed() { --input_.replaying_; }
        ReplayFeed(const ReplayFeed&) = delete;
        ReplayFeed& operator=(const ReplayFeed&) = delete;

    private:
        InputSystem& input_;
    };
    // The bracket around one call on the feed. It tells the observer of a call from
    // outside a frame (only the outermost: a touch that also presses the pointer is
    // one call) and refuses it while the outside feed is held. Input that goes around
    // the input system (a button pressed by its path) opens one too, so the observer
    // hears of it in its place among the rest.
    class FeedScope {
    public:
        template <class MakeEvent>
        FeedScope(InputSystem& input, MakeEvent&& make) : input_(input) {
            if (!input.FromOutside()) return;
            if (input.feedDepth_ == 0) {
                if (input.held_ && input.replaying_ == 0) {
                    admitted_ = false;
                    return;
                }
                if (input.observer_) {
                    observer_ = input.observer_;
                    observer_->Feeding(make());
                }
            }
            ++input.feedDepth_;
            counted_ = true;
        }
        ~FeedScope() {
            if (counted_) --input_.feedDepth_;
            if (observer_) observer_->Fed();
        }
        FeedScope(const FeedScope&) = delete;
        FeedScope& operator=(const FeedScope&) = delete;
        bool admitted() const { return admitted_; }

    private:
        InputSystem& input_;
        InputFeedObserver* observer_ = nullptr;
        bool admitted_ = true;
        bool counted_ = false;
    };

    // ---- reading (through the Input facade) ----
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    Vector2 pointerPosition() const { return framePointer_; }
    Vector2 pointerDelta() const { return framePointerDelta_; }
    const std::vector<Touch>& touches() const { return frameTouches_; }
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    Gestures& gestures() { return gestures_; }

    void BeginFrame() override;

private:
    // Edge-latched state: `live` follows the feed, the latches remember presses
    // and releases until the next frame takes them.
    struct Latched {
        bool live = false;
        bool pressedLatch = false;
        bool releasedLatch = false;
        bool held = false;
        bool down = false;
        bool up = false;
        bool listed = false;  // in changed_, waiting for the next frame
        void Press();
        void Release();
        void Snapshot();
    };
    struct Finger {
        int id = 0;
        Vector2 position;
        Vector2 framePosition;  // where the last frame saw it
        bool reported = false;  // its Began phase has been shown
        bool ended = false;
        bool canceled = false;
        bool primary = false;
    };

public:
    struct PointerAxisDef {
        PointerAxis axis;
        float sensitivity;
    };
    struct KeyAxis {
        KeyCode negative, positive, altNegative, altPositive;
        float smoothed = 0;
    };
    // The keys an axis listens to, or null for an axis without keys.
    const KeyAxis* FindKeyAxis(std::string_view name) const;
    // Every axis definition, as the feed's set-up calls would make them again (a
    // recording starts with these).
    std::vector<InputEvent> Definitions() const;

private:
    static int KeyIndex(KeyCode key);
    void Press(Latched& l);
    void Release(Latched& l);
    void ListChanged(Latched& l);
    void SnapshotChanged();
    const Latched* FindButton(std::string_view name) const;
    Finger* FindFinger(int fingerId);
    void SnapshotTouches();
    void SmoothKeyAxes(float dt);
    float KeyAxisRaw(const KeyAxis& axis) const;
    bool AxisKnown(std::string_view name) const;
    float JoystickValue(std::string_view name) const;
    void RunScripts();
    bool FromOutside() const;

    std::array<Latched, static_cast<size_t>(KeyCode::Count)> keys_{};
    std::map<std::string, Latched, std::less<>> buttons_;
    // Keys and buttons the next frame must snapshot (both containers keep their
    // elements in place, so these stay valid).
    std::vector<Latched*> changed_;
    std::map<std::string, float, std::less<>> joystick_;
    // What the trace last said of each axis, in hundredths: a stick eased by a
    // thousandth a frame is one line when it crosses a hundredth, not sixty a second.
    std::map<std::string, long, std::less<>> tracedAxis_;
    std::map<std::string, KeyAxis, std::less<>> keyAxes_;
    std::map<std::string, PointerAxisDef, std::less<>> pointerAxes_;
    mutable std::set<std::string, std::less<>> warnedAxes_;  // each unknown name is reported once
    Vector2 pointer_;
    Vector2 framePointer_;
    Vector2 framePointerDelta_;
    std::vector<Finger> fingers_;
    std::vector<Touch> frameTouches_;
    bool simulateMouse_ = true;
    struct RunningScript {
        InputScript script;
        double startedAt = 0;
    };
    std::vector<RunningScript> scripts_;
    bool runningScripts_ = false;
    Gestures gestures_;
    InputFeedObserver* observer_ = nullptr;
    bool held_ = false;
    int replaying_ = 0;
    int feedDepth_ = 0;
};

}  // namespace fh
