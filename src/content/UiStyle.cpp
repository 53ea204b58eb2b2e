/*
 * Builds the game's UI pieces out of a few shared steps. Make creates an object on the UI layer,
 * Place gives it a rectangle from a Box, and AddElement joins the two; images, texts, windows,
 * buttons and bars are built on top of it. The Box helpers only compute anchors, pivot, position
 * and size, so a layout can be worked out before its object exists.
 */
#include "content/UiStyle.h"

#include <utility>

#include "common/Layers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace fh::content::ui {

namespace {

constexpr float kBadgeInset = 10;

struct LookColours {
    Color face;
    Color label;
};

LookColours ColoursOf(Look look) {
    switch (look) {
        case Look::Primary:
            return {kPrimary, kTextDark};
        case Look::Secondary:
            return {kSecondary, kText};
        case Look::Go:
            return {kGo, kText};
        case Look::Stop:
            return {kStop, kText};
        case Look::Control:
            return {kControl, kText};
    }
    // Reached only by a value with no case above, which gets the primary colours.
    return {kPrimary, kTextDark};
}

GameObject* Make(GameObject* parent, std::string name, bool shown) {
    GameObject* go = GameObject::Create(std::move(name), parent ? parent->transform() : nullptr);
    go->set_layer(layers::kUi);
    // Set before callers add their components, so the parts of a hidden element go onto an
    // inactive object.
    go->SetActive(shown);
    return go;
}

}  // namespace

Box At(Vector2 anchor, Vector2 offset, Vector2 size) { return Box{anchor, anchor, anchor, offset, size}; }

Box Centre(Vector2 offset, Vector2 size) { return At({0.5f, 0.5f}, offset, size); }

// The anchors span the parent, so size is relative to it: a margin of 6 gives -12, leaving 6 on
// each side.
Box Fill(float margin) { return Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-2 * margin, -2 * margin}}; }

// Hangs from the parent's top edge with y pointing up, so a fromTop of 20 becomes position -20; a
// margin of 10 makes the band 20 narrower than the parent.
Box Band(float fromTop, float height, float margin) {
    return Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, -fromTop}, {-2 * margin, height}};
}

Canvas* MakeCanvas(GameObject& go, int sortingOrder) {
    go.set_layer(layers::kUi);
    // An existing canvas is reused, but its resolution and sorting order are overwritten.
    Canvas* canvas = go.GetComponent<Canvas>();
    if (!canvas) canvas = go.AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

GameObject* AddCanvas(Scene& scene, std::string name) {
    GameObject* go = scene.CreateGameObject(std::move(name));
    MakeCanvas(*go);
    return go;
}

RectTransform* Place(GameObject& go, const Box& box) {
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (!rt) rt = go.AddComponent<RectTransform>();
    rt->set_anchorMin(box.anchorMin);
    rt->set_anchorMax(box.anchorMax);
    rt->set_pivot(box.pivot);
    rt->set_anchoredPosition(box.position);
    rt->set_sizeDelta(box.size);
    return rt;
}

GameObject* AddElement(GameObject* parent, std::string name, const Box& box, bool shown) {
    GameObject* go = Make(parent, std::move(name), shown);
    Place(*go, box);
    return go;
}

Image* AddImage(GameObject* parent, std::string name, const Box& box, Color color, bool shown) {
    Image* image = AddElement(parent, std::move(name), box, shown)->AddComponent<Image>();
    image->set_color(color);
    return image;
}

GameObject* AddWindow(GameObject* parent, std::string name, Vector2 frame, bool shade, bool shown) {
    // Without shade the window is the panel itself; with it, the window is the full-size shade and
    // the panel its child, so children added later are placed against different rectangles.
    if (!shade) return AddImage(parent, std::move(name), Centre({}, frame), kPanel, shown)->gameObject();
    GameObject* window = AddImage(parent, std::move(name), Fill(), kShade, shown)->gameObject();
    AddImage(window, "Frame", Centre({}, frame), kPanel);
    return window;
}

GameObject* AddMessageWindow(GameObject* parent, std::string name, std::string message) {
    GameObject* window = AddWindow(parent, std::move(name), {480, 260}, true);
    // In the frame, 260 high, the text spans -6 to 94 from the centre, which leaves the lower part
    // free.
    AddText(window, "Text", std::move(message), Centre({0, 44}, {420, 100}), kHeading);
    return window;
}

GameObject* AddToast(GameObject* parent, std::string name, const Box& box, bool shown) {
    GameObject* toast = AddImage(parent, std::move(name), box, kPanel, shown)->gameObject();
    // Lets presses reach whatever lies under the toast.
    toast->AddComponent<CanvasGroup>()->set_blocksRaycasts(false);
    return toast;
}

Text* AddText(GameObject* parent, std::string name, std::string value, const Box& box, TextStyle style) {
    Text* text = AddElement(parent, std::move(name), box)->AddComponent<Text>();
    text->set_text(std::move(value));
    text->set_fontSize(style.size);
    text->set_color(style.color);
    text->set_alignment(style.alignment);
    return text;
}

Button* AddButton(GameObject* parent, std::string name, std::string label, const Box& box, Look look, int labelSize) {
    const LookColours colours = ColoursOf(look);
    GameObject* go = AddImage(parent, std::move(name), box, colours.face)->gameObject();
    Button* button = go->AddComponent<Button>();
    AddText(go, "Label", std::move(label), Fill(6), {labelSize, colours.label, TextAnchor::MiddleCenter});
    return button;
}

Image* AddBar(GameObject* parent, std::string fillName, const Box& box, Color fill) {
    // Added first so that the fill, a later sibling, is drawn over it; fillName is still needed
    // here and is moved only in the next call.
    AddImage(parent, fillName + "Track", box, kTrack);
    Image* bar = AddImage(parent, std::move(fillName), box, fill);
    bar->set_fillAmount(0);
    return bar;
}

Text* AddCoinBadge(GameObject* parent, std::string textName, const Box& box) {
    GameObject* plate = AddImage(parent, "CoinsBadge", box, kTrack)->gameObject();
    // A box 50 high gives a coin of 30.
    const float coin = box.size.y - 2 * kBadgeInset;
    AddImage(plate, "Coin", At({0, 0.5f}, {kBadgeInset, 0}, {coin, coin}), kGold);
    // The text is the plate's sibling, laid over it: the wallet finds it by its own path.
    Box text = box;
    // Takes the coin and its two insets off the left: with a coin of 30 the text is 50 narrower
    // and, at pivot 0.5, moves 25 right. The factor 1 - pivot keeps the right edge in place for
    // other pivots too.
    text.size.x -= coin + 2 * kBadgeInset;
    text.position.x += (coin + 2 * kBadgeInset) * (1 - box.pivot.x);
    return AddText(parent, std::move(textName), "", text, {30, kGold, TextAnchor::MiddleLeft});
}

}  // namespace fh::content::ui
