#pragma once
#include <optional>
#include <vector>

#include "platform/ui/Rect.h"

namespace fh {

class Canvas;
class GameObject;

// One element of a canvas as it stands on screen this frame.
struct UiElement {
    GameObject* object = nullptr;
    Rect rect;          // pixels, origin bottom left
    float alpha = 1.0f; // product of the enclosing groups' transparency
};

// Where UI elements lie on the screen, from their RectTransforms. The drawing,
// the pointer's hits and tests all use this one answer.
//
// An element's rectangle is placed in its parent's: the nearest ancestor with a
// RectTransform, or the whole canvas. An object without a RectTransform fills
// its parent's rectangle. An element's local scale (x and y; a mirrored one
// counts as unmirrored) sizes it about its pivot, and its children with it.
// Units are canvas units, scaled to pixels by the canvas's ScaleFactor; the
// canvas spans the whole screen.
class UiLayout {
public:
    // Pixels per canvas unit for a screen of `width` x `height` pixels.
    static float ScaleFactor(const Canvas& canvas, float width, float height);
    // The nearest canvas at or above `element`, or null.
    static Canvas* CanvasOf(const GameObject& element);
    // The element's rectangle on the current screen (Screen::width/height), or
    // nothing when it is under no canvas.
    static std::optional<Rect> ScreenRect(const GameObject& element);
    // Every object active in the hierarchy under `canvas`, the canvas's own object
    // first, in drawing order (a parent before its children, siblings in order),
    // with its rectangle on the current screen. `out` is cleared and reused.
    static void Collect(const Canvas& canvas, std::vector<UiElement>& out);
};

}  // namespace fh
