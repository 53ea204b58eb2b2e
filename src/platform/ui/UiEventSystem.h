#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiLayout.h"

namespace fh {

class Button;
class Canvas;
class Component;
class InputSystem;

// The UI by pointer, touch and pad: every frame it reads the InputSystem's
// pointer, fingers and navigation buttons and acts on the UI model, headless
// runs included, so a recorded run replays and tests click by position.
//
// Hits: canvases from the highest sorting order down, their elements in reverse
// drawing order (UiLayout). An element is hit when it has an enabled Image,
// RawImage or non-empty Text, its rectangle holds the point (edges count as
// inside), its groups let raycasts through and do not fade it out entirely (what
// the player cannot see cannot be touched). The element's handler is the nearest
// Button, Slider, OnScreenButton or OnScreenJoystick at or above it; an element
// without one still stops the pointer from reaching the world behind the UI.
//
// Each finger and the mouse is a pointer of its own: a press takes the handler
// under it, and that pointer alone moves and releases it. A button clicks when the
// pointer that pressed it is released over it while it is interactable, and looks
// pressed while that pointer is over it; the mouse highlights what it hovers.
// While fingers are on the screen the mouse is theirs (the first finger drives
// it, or the platform emulates it from them), so it is left alone.
//
// Keys and pad: Tab / Shift+Tab and the InputSystem buttons "NavigateUp", "Down",
// "Left", "Right" move the selection among the buttons a pointer could click
// (Tab in drawing order, the others to the nearest in that direction); Return or
// "Submit" presses the selected one. "Cancel" is left to the screens.
class UiEventSystem final : public EngineService {
public:
    // The mouse's pointer id; fingers use their own ids.
    static constexpr int kMouse = -1;

    static UiEventSystem* Current();

    // Runs at the start of the frame, right after the InputSystem's snapshot (it
    // is added after it): the on-screen kit's axes are then set before this frame's
    // physics steps and Updates read them, as the keys' are; what a click shows
    // starts in this very frame; and the world's pointer callbacks (BeforeUpdate)
    // can ask what the UI took. Buttons the kit presses read down from the next
    // frame's snapshot.
    void BeginFrame() override;

    // Whether the press of pointer button 0 (the mouse or the first finger) that is
    // held now began over the UI, and whether the held pointer is over it (as of the
    // last frame it moved). The world's pointer callbacks leave such a press alone,
    // and pause a drag over the UI.
    bool pointerPressOnUi() const { return pointerPressOnUi_; }
    bool pointerOverUi() const { return pointerOverUi_; }

    // The topmost UI element a pointer would hit at `screen` (pixels), or null.
    GameObject* ElementAt(Vector2 screen);
    // The handler a pointer at `screen` would take (a Button, Slider or on-screen
    // control), or null.
    Component* HandlerAt(Vector2 screen);
    // Where `screen` falls in the picture of the render texture `texture`, in the
    // topmost RawImage showing it (viewport units, 0..1, after its uvRect), or
    // nothing when no shown RawImage there shows it. Cameras drawing into a
    // texture are pointed at through the picture of it.
    std::optional<Vector2> TexturePoint(std::string_view texture, Vector2 screen);

    // The buttons a pointer could click now, in drawing order (navigation's choice).
    std::vector<Button*> NavigableButtons();

private:
    enum class Kind { None, Button, Slider, OnScreenButton, OnScreenJoystick };
    struct Handler {
        Kind kind = Kind::None;
        Ref<Component> component;
    };
    struct Pointer {
        int id = kMouse;
        Vector2 position;
        Handler held;  // what its press took (Kind::None: nothing usable)
    };
    struct Hit {
        GameObject* element = nullptr;
        Handler handler;
    };
    struct CanvasSnapshot {
        Canvas* canvas = nullptr;
        std::vector<UiElement> elements;
    };

    // ---- the layout as it stands; rebuilt once per frame, and after any action
    // that may have changed it (a click's bindings, a slider's listeners).
    void Refresh();
    void Invalidate() { fresh_ = false; }
    std::optional<Hit> HitAt(Vector2 screen);
    Component* HandlerUnder(Vector2 screen);
    static Handler HandlerOf(GameObject* element, const GameObject* canvasRoot);
    static bool IsTarget(const UiElement& e);

    // ---- pointers
    void Fingers(const InputSystem& input);
    void Mouse(const InputSystem& input);
    Pointer* Find(int id);
    void Press(int id, Vector2 at);
    void Move(Pointer& p, Vector2 at);
    void Release(int id, Vector2 at, bool click);
    void SetSlider(const Handler& h, Vector2 at);
    void Hover(Vector2 at);
    void ClearHover();
    void WorldVerdict(const InputSystem& input);

    // ---- keys and pad
    void Navigate(const InputSystem& input);
    static Vector2 Centre(const Button& b);

    std::vector<Canvas*> canvases_;
    std::vector<CanvasSnapshot> snapshot_;
    size_t snapshotCount_ = 0;
    bool fresh_ = false;
    std::vector<Pointer> pointers_;
    Ref<Button> hovered_;
    bool pointerPressOnUi_ = false;
    bool pointerOverUi_ = false;
};

}  // namespace fh
