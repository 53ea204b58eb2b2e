/*
 * Gives a consent screen that already has its objects a layout, finding them by name under the
 * canvas. The small helpers position, colour and size one object each and accept null, so a
 * missing child is skipped while the rest is still laid out. Texts and button wording are left as
 * they are.
 */
#include "content/startup/ConsentLayout.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace fh::content {

namespace {

constexpr Color kBackdrop{0.11f, 0.19f, 0.17f, 1};
constexpr Color kCard{0.97f, 0.96f, 0.92f, 1};
constexpr Color kInk{0.13f, 0.13f, 0.13f, 1};
constexpr Color kAccept{0.0f, 0.62f, 0.45f, 1};  // Okabe-Ito bluish green
constexpr Color kDecline{0.82f, 0.82f, 0.80f, 1};
constexpr Color kLink{0.0f, 0.45f, 0.70f, 1};    // Okabe-Ito blue

// Returns null when there is no such child; callers pass that straight on to the helpers.
GameObject* Child(GameObject& parent, const char* name) {
    Transform* t = parent.transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

// Sets no anchors, so the position is measured from wherever the RectTransform's anchors are.
void Place(GameObject* go, Vector2 at, Vector2 size) {
    if (!go) return;
    auto* rt = go->AddComponent<RectTransform>();
    rt->set_anchoredPosition(at);
    rt->set_sizeDelta(size);
}

void Fill(GameObject* go) {
    if (!go) return;
    auto* rt = go->AddComponent<RectTransform>();
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 1});
    // The size is an addition to the span of the anchors, so zero makes the rectangle match its
    // parent exactly.
    rt->set_sizeDelta({0, 0});
}

// Recolours an Image that is already there and adds none; an object without one stays unpainted.
void Paint(GameObject* go, Color c) {
    if (Image* image = go ? go->GetComponent<Image>() : nullptr) image->set_color(c);
}

void Write(GameObject* go, int size, Color c) {
    Text* text = go ? go->GetComponent<Text>() : nullptr;
    if (!text) return;
    text->set_fontSize(size);
    text->set_color(c);
}

void AnswerButton(GameObject* button, Vector2 at, Vector2 size, Color face, Color label, int fontSize) {
    // Needed before the dereference below, which the null checks in Place and Paint would not
    // cover.
    if (!button) return;
    Place(button, at, size);
    Paint(button, face);
    Write(Child(*button, "Label"), fontSize, label);
}

}  // namespace

void LayOutConsentScreen(GameObject& canvas) {
    // An existing Canvas marks a finished layout. As the next line adds one, a second call changes
    // nothing.
    if (canvas.GetComponent<Canvas>()) return;
    canvas.AddComponent<Canvas>();
    GameObject* background = Child(canvas, "Background");
    Fill(background);
    Paint(background, kBackdrop);
    GameObject* panel = Child(canvas, "TermsPanel");
    if (!panel) return;
    // The card reaches 220 up and down from its middle. Title (130 to 190), message (-10 to 120),
    // answers (-122 to -58) and link (-195 to -155) fit without overlapping; keep that when
    // changing a height.
    Place(panel, {0, 0}, {760, 440});
    panel->AddComponent<Image>()->set_color(kCard);
    GameObject* title = Child(*panel, "Title");
    Place(title, {0, 160}, {680, 60});
    Write(title, 34, kInk);
    GameObject* message = Child(*panel, "Message");
    Place(message, {0, 55}, {660, 130});
    Write(message, 22, kInk);
    // Both answers share one size and font size and mirror each other, leaving a gap of 40 between
    // them.
    AnswerButton(Child(*panel, "AcceptButton"), {170, -90}, {300, 64}, kAccept, {1, 1, 1, 1}, 24);
    AnswerButton(Child(*panel, "DeclineButton"), {-170, -90}, {300, 64}, kDecline, kInk, 24);
    // The policy is a link under the answers, not a third answer.
    AnswerButton(Child(*panel, "PrivacyButton"), {0, -175}, {260, 40}, {1, 1, 1, 0}, kLink, 19);
}

}  // namespace fh::content
