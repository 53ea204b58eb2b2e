#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace fh {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Scene;
}  // namespace fh

// The look every scene's screens share: one palette, the type sizes, and helpers
// that make an element with its rectangle in one call. Screens are laid out in
// canvas units on the 1280 x 720 reference; the canvas scales between width and
// height, so a layout that stays inside 680 x 600 units around the centre, or hugs
// the corners with small fixed boxes, fits wide (2400 x 1080) and tall
// (1080 x 1920) screens too.
namespace fh::content::ui {

// ---- palette: dark panels under light text, warm buttons under dark labels, so
// every label, panel and button stands apart from what lies behind it.
inline constexpr Color kSky{0.36f, 0.62f, 0.84f, 1};      // backdrop of the start-up screens
inline constexpr Color kField{0.22f, 0.48f, 0.25f, 1};    // backdrop of the splash and the menu
inline constexpr Color kPanel{0.09f, 0.13f, 0.22f, 0.95f};
inline constexpr Color kShade{0.02f, 0.03f, 0.06f, 0.6f};  // dims the game behind a window
inline constexpr Color kTrack{0.04f, 0.06f, 0.10f, 0.85f};  // behind bars, badges and the mini map
inline constexpr Color kText{0.98f, 0.97f, 0.93f, 1};
inline constexpr Color kTextMuted{0.70f, 0.76f, 0.86f, 1};
inline constexpr Color kTextDark{0.12f, 0.09f, 0.05f, 1};
inline constexpr Color kGold{1.0f, 0.80f, 0.16f, 1};
inline constexpr Color kPrimary{0.98f, 0.60f, 0.09f, 1};   // the main choice of a screen
inline constexpr Color kSecondary{0.32f, 0.40f, 0.55f, 1};
inline constexpr Color kGo{0.20f, 0.68f, 0.30f, 1};
inline constexpr Color kStop{0.84f, 0.22f, 0.18f, 1};
inline constexpr Color kMeter{0.30f, 0.85f, 0.35f, 1};
// The on-screen driving kit: see-through, so the road shows through it.
inline constexpr Color kControl{1, 1, 1, 0.22f};
inline constexpr Color kKnob{1, 1, 1, 0.6f};

// ---- rectangles
// Where an element sits in its parent (see RectTransform).
struct Box {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position;
    Vector2 size{100, 100};
};
// A box of `size` whose own point `anchor` (0..1 each way) sits on the parent's
// same point, moved by `offset`: At({0, 1}, {20, -20}, s) hangs 20 units in from
// the top-left corner, At({1, 0}, {-40, 40}, s) stands 40 in from the bottom right.
Box At(Vector2 anchor, Vector2 offset, Vector2 size);
// The same about the parent's centre.
Box Centre(Vector2 offset, Vector2 size);
// The parent's whole rectangle less `margin` on every side.
Box Fill(float margin = 0);
// A band across the parent's width less `margin` each side, `height` tall, its
// top `fromTop` below the parent's top.
Box Band(float fromTop, float height, float margin);

// ---- type
struct TextStyle {
    int size = 26;
    Color color = kText;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};
inline constexpr TextStyle kTitle{42, kText, TextAnchor::MiddleCenter};
inline constexpr TextStyle kHeading{34, kGold, TextAnchor::MiddleCenter};
inline constexpr TextStyle kBody{26, kText, TextAnchor::MiddleCenter};
inline constexpr TextStyle kSmall{20, kTextMuted, TextAnchor::MiddleCenter};
inline constexpr TextStyle kCount{72, kGold, TextAnchor::MiddleCenter};
inline constexpr TextStyle kLogo{72, kGold, TextAnchor::MiddleCenter};

// ---- buttons
enum class Look { Primary, Secondary, Go, Stop, Control };

// ---- elements. Every element is made on the UI layer under `parent`.
// The root of a scene's UI: a Canvas at the 1280 x 720 reference on `go`.
Canvas* MakeCanvas(GameObject& go, int sortingOrder = 0);
// A new root object named `name` in `scene` with a Canvas on it.
GameObject* AddCanvas(Scene& scene, std::string name = "Canvas");
RectTransform* Place(GameObject& go, const Box& box);
// An element without a picture (a group, a slot for a component's object).
GameObject* AddElement(GameObject* parent, std::string name, const Box& box, bool shown = true);
Image* AddImage(GameObject* parent, std::string name, const Box& box, Color color, bool shown = true);
// A window: a shade over the whole screen that takes the pointer, with a framed
// panel of `frame` units in its middle drawn first; the window's own children
// are then placed about the centre (Centre boxes). Without `shade` the window is
// the framed panel alone and the game behind it stays in reach.
GameObject* AddWindow(GameObject* parent, std::string name, Vector2 frame, bool shade, bool shown = false);
// A hidden shaded window with one line of `message` in its upper half, room
// below it for the window's buttons.
GameObject* AddMessageWindow(GameObject* parent, std::string name, std::string message);
// A short notice that the pointer passes through.
GameObject* AddToast(GameObject* parent, std::string name, const Box& box, bool shown = false);
Text* AddText(GameObject* parent, std::string name, std::string value, const Box& box, TextStyle style = kBody);
// A button: its picture in the look's colour and a "Label" child with `label`.
inline constexpr int kLabelSize = 28;
Button* AddButton(GameObject* parent, std::string name, std::string label, const Box& box, Look look = Look::Primary,
                  int labelSize = kLabelSize);
// A progress bar: a track named `fillName` + "Track", then the fill named
// `fillName` over it (fill amount 0); returns the fill.
Image* AddBar(GameObject* parent, std::string fillName, const Box& box, Color fill);
// A coin badge in `box`: a dark plate with a gold coin, and the text `textName`
// beside the coin (the wallet writes the amount there); returns the text.
Text* AddCoinBadge(GameObject* parent, std::string textName, const Box& box);

}  // namespace fh::content::ui
