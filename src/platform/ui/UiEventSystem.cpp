/*
 * Turns the frame's pointer, finger and key state into presses, drags, clicks, highlights and
 * selection on UI components. BeginFrame runs the steps in a fixed order: the world's answer,
 * fingers, mouse, then navigation. They find what lies at a point through HitAt, which reads a
 * layout snapshot that Refresh builds on demand and Invalidate marks stale, so code that runs
 * bindings or listeners must invalidate afterwards. A press adds an entry to pointers_ holding the
 * handler it took; Move and Release act on that handler only, whatever else lies under the pointer
 * by then.
 */
#include "platform/ui/UiEventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace fh {

namespace {

// The step is y up. Steps of one frame are summed: Up with Right gives (1, 1), Up with Down
// cancels to no move.
struct Direction {
    const char* button;
    Vector2 towards;
};
constexpr Direction kDirections[] = {
    {"NavigateUp", {0, 1}}, {"NavigateDown", {0, -1}}, {"NavigateLeft", {-1, 0}}, {"NavigateRight", {1, 0}}};

// Press asks this for every kind of handler; Move and Release ask again for sliders, whose state
// may have changed while they were held.
bool Usable(const Component& c) {
    const GameObject* go = c.gameObject();
    return go && !c.destroyed() && c.isActiveAndEnabled() && CanvasGroup::AllowsInteraction(*go);
}

bool OnScreen(Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Screen::width()) &&
           p.y <= static_cast<float>(Screen::height());
}

}  // namespace

UiEventSystem* UiEventSystem::Current() {
    Engine* e = Engine::TryGet();
    return e ? e->GetService<UiEventSystem>() : nullptr;
}

// ---- the frame ------------------------------------------------------------------

void UiEventSystem::BeginFrame() {
    Engine* engine = Engine::TryGet();
    const InputSystem* input = engine ? engine->GetService<InputSystem>() : nullptr;
    if (!input) return;
    // A query such as ElementAt between frames leaves a snapshot marked fresh; it must not serve
    // this frame.
    Invalidate();
    // The world's verdict first: it is about what lay under the press before any
    // click of this frame changed the screen.
    WorldVerdict(*input);
    Fingers(*input);
    Mouse(*input);
    Navigate(*input);
    Invalidate();  // between frames anything may change
}

void UiEventSystem::WorldVerdict(const InputSystem& input) {
    const bool down = input.GetKeyDown(KeyCode::Mouse0);
    const bool held = input.GetKey(KeyCode::Mouse0);
    // Both are asked because a press that ended before the frame can read as down but no longer
    // held, and it still needs its answer.
    if (!down && !held) {
        pointerPressOnUi_ = pointerOverUi_ = false;
        return;
    }
    // The world only drags on frames the pointer moved: a still one keeps its answer.
    if (down || !(input.pointerDelta() == Vector2{})) pointerOverUi_ = HitAt(input.pointerPosition()).has_value();
    // Fixed for the whole press: dragging onto or off the UI later changes only pointerOverUi_.
    if (down) pointerPressOnUi_ = pointerOverUi_;
}

void UiEventSystem::Fingers(const InputSystem& input) {
    // Read by value: a click's bindings may feed the input (tests, scripts).
    const std::vector<Touch> touches = input.touches();
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                // Without this the list would hold two entries with one id, and Find and Release
                // would meet the older one first.
                if (Find(t.fingerId)) Release(t.fingerId, t.position, false);  // its end was never seen
                Press(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                if (Pointer* p = Find(t.fingerId)) Move(*p, t.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                Release(t.fingerId, t.position, true);
                break;
            case TouchPhase::Canceled:
                // The handler is let go as usual, but a button does not click and a slider keeps
                // the value it has.
                Release(t.fingerId, t.position, false);
                break;
        }
    }
}

void UiEventSystem::Mouse(const InputSystem& input) {
    const Vector2 at = input.pointerPosition();
    if (!input.touches().empty()) {
        // A mouse press under way when a finger lands ends here without a click.
        if (Find(kMouse)) Release(kMouse, at, false);
        ClearHover();
        return;
    }
    const bool down = input.GetKeyDown(KeyCode::Mouse0);
    const bool up = input.GetKeyUp(KeyCode::Mouse0);
    const bool moved = !(input.pointerDelta() == Vector2{});
    bool released = false;
    // A release and a new press between two frames: the old press ends first.
    if (up && Find(kMouse)) {
        Release(kMouse, at, true);
        // Keeps one release from ending two presses: the new press below is then judged by whether
        // the button is still down.
        released = true;
    }
    if (down) Press(kMouse, at);
    if (Pointer* p = Find(kMouse)) {
        if (up && !released)
            Release(kMouse, at, true);  // pressed and released between two frames: a click
        else if (!input.GetKey(KeyCode::Mouse0))
            Release(kMouse, at, true);  // its release went by with another press
        else if (moved)
            Move(*p, at);
    }
    // Comes last, so it sees the screen as a click left it. A still mouse with no button change
    // keeps its highlight, even if the layout moves beneath it.
    if (down || up || moved) Hover(at);
}

// The result points into pointers_, so it holds only until the next Press or Release changes the
// list.
UiEventSystem::Pointer* UiEventSystem::Find(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void UiEventSystem::Press(int id, Vector2 at) {
    Pointer p;
    p.id = id;
    p.position = at;
    // Recorded even over nothing: its release must not find another pointer's handler.
    std::optional<Hit> hit = HitAt(at);
    Component* c = hit ? hit->handler.component.get() : nullptr;
    // When the handler is unusable, held stays empty: the switch below does nothing, and later
    // moves and the release of this pointer stop at their null check.
    if (c && Usable(*c)) p.held = hit->handler;
    // The list takes its copy before the handler hears of the press, so a refusal below has to be
    // cleared in pointers_, not in p.
    pointers_.push_back(p);
    switch (p.held.kind) {
        case Kind::Button: {
            auto* b = static_cast<Button*>(c);
            if (b->IsInteractable())
                b->set_pressed(true);
            else
                pointers_.back().held = {};
            break;
        }
        case Kind::Slider:
            if (static_cast<Slider*>(c)->interactable())
                SetSlider(p.held, at);
            else
                pointers_.back().held = {};
            break;
        case Kind::OnScreenButton:
            static_cast<OnScreenButton*>(c)->PointerDown(id);
            break;
        case Kind::OnScreenJoystick:
            // Held by another finger: this one rests on it and changes nothing.
            if (!static_cast<OnScreenJoystick*>(c)->PointerDown(id, at))
                if (Pointer* mine = Find(id)) mine->held = {};
            break;
        case Kind::None:
            break;
    }
}

void UiEventSystem::Move(Pointer& p, Vector2 at) {
    p.position = at;
    Component* c = p.held.component.get();
    if (!c) return;
    switch (p.held.kind) {
        case Kind::Button: {
            Component* under = HandlerUnder(at);
            // Compares handlers, not elements: over the button's label the search climbs to the
            // same button, so it still looks pressed.
            static_cast<Button*>(c)->set_pressed(under == c);
            break;
        }
        case Kind::Slider:
            // A slider that became unusable is skipped but stays held, so the drag goes on if it
            // becomes usable again.
            if (static_cast<Slider*>(c)->interactable() && Usable(*c)) SetSlider(p.held, at);
            break;
        case Kind::OnScreenJoystick:
            static_cast<OnScreenJoystick*>(c)->Drag(p.id, at);
            break;
        case Kind::OnScreenButton:  // held until it is let go, wherever the finger slides
        case Kind::None:
            break;
    }
}

void UiEventSystem::Release(int id, Vector2 at, bool click) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
    if (it == pointers_.end()) return;
    // Copied and erased before the handler acts: a click's bindings may feed input and change
    // pointers_, which would leave the iterator dangling.
    const Handler held = it->held;
    pointers_.erase(it);
    Component* c = held.component.get();
    if (!c) return;
    switch (held.kind) {
        case Kind::Button: {
            auto* b = static_cast<Button*>(c);
            b->set_pressed(false);
            // Another element now covering the button gives a different handler or none, so the
            // release does not click.
            if (!click || HandlerUnder(at) != b || !b->IsInteractable()) break;
            // Nothing may touch b after this, since its bindings can destroy it.
            b->Press();
            Invalidate();  // its bindings may have changed anything
            break;
        }
        case Kind::Slider:
            // The mouse's release frame makes no Move call, so this is what carries the slider to
            // the final point.
            if (click && static_cast<Slider*>(c)->interactable() && Usable(*c)) SetSlider(held, at);
            break;
        case Kind::OnScreenButton:
            static_cast<OnScreenButton*>(c)->PointerUp(id);
            break;
        case Kind::OnScreenJoystick:
            static_cast<OnScreenJoystick*>(c)->PointerUp(id);
            break;
        case Kind::None:
            break;
    }
}

// Only the horizontal position counts, measured across the slider's own rectangle even when a
// child was hit. With x 100 and width 200, a pointer at 150 sets 0.25; past either end it clamps
// to 0 or 1.
void UiEventSystem::SetSlider(const Handler& h, Vector2 at) {
    auto* s = static_cast<Slider*>(h.component.get());
    GameObject* go = s ? s->gameObject() : nullptr;
    std::optional<Rect> rect = go ? UiLayout::ScreenRect(*go) : std::nullopt;
    if (!rect || !(rect->width > 0)) return;
    s->set_normalizedValue(Mathf::Clamp01((at.x - rect->x) / rect->width));
    Invalidate();  // its listeners may have changed anything
}

// A handler that is not a button casts to null, which clears the old highlight and sets none.
void UiEventSystem::Hover(Vector2 at) {
    Button* b = dynamic_cast<Button*>(HandlerUnder(at));
    if (b == hovered_.get()) return;
    ClearHover();
    if (b) b->set_highlighted(true);
    hovered_ = b;
}

void UiEventSystem::ClearHover() {
    if (Button* old = hovered_.get()) old->set_highlighted(false);
    hovered_ = nullptr;
}

// ---- hits -------------------------------------------------------------------------

void UiEventSystem::Refresh() {
    if (fresh_) return;
    canvases_ = Canvas::allCanvases();
    snapshotCount_ = canvases_.size();
    // Only ever grows, so the element lists keep their memory. After three canvases drop to two,
    // the third entry is leftover: readers must stop at snapshotCount_.
    if (snapshot_.size() < snapshotCount_) snapshot_.resize(snapshotCount_);
    for (size_t i = 0; i < snapshotCount_; ++i) {
        snapshot_[i].canvas = canvases_[i];
        UiLayout::Collect(*canvases_[i], snapshot_[i].elements);
    }
    fresh_ = true;
}

bool UiEventSystem::IsTarget(const UiElement& e) {
    GameObject* go = e.object;
    // Written as a negated comparison so that an alpha that is not a number is refused too.
    if (!go || go->destroyed() || !(e.alpha > 0)) return false;
    bool graphic = false;
    if (const Image* i = go->GetComponent<Image>(); i && i->enabled()) graphic = true;
    if (const RawImage* r = go->GetComponent<RawImage>(); !graphic && r && r->enabled()) graphic = true;
    if (const Text* t = go->GetComponent<Text>(); !graphic && t && t->enabled() && !t->text().empty()) graphic = true;
    return graphic && CanvasGroup::AllowsRaycasts(*go);
}

// Climbs from the element up to and including the canvas's object. On one object a Button wins
// over a Slider, then the on-screen controls. The Kind set here is what makes the static_casts in
// Press, Move and Release valid. Usability is not asked, so an unusable button still hides a
// handler above it.
UiEventSystem::Handler UiEventSystem::HandlerOf(GameObject* element, const GameObject* canvasRoot) {
    for (Transform* t = element->transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (auto* b = go->GetComponent<Button>()) return {Kind::Button, Ref<Component>(b)};
        if (auto* s = go->GetComponent<Slider>()) return {Kind::Slider, Ref<Component>(s)};
        if (auto* o = go->GetComponent<OnScreenButton>()) return {Kind::OnScreenButton, Ref<Component>(o)};
        if (auto* j = go->GetComponent<OnScreenJoystick>()) return {Kind::OnScreenJoystick, Ref<Component>(j)};
        if (go == canvasRoot) break;
    }
    return {};
}

std::optional<UiEventSystem::Hit> UiEventSystem::HitAt(Vector2 screen) {
    Refresh();
    // Tests before it decrements: three canvases are visited as 2, 1, 0, and with none the
    // unsigned index never enters the body.
    for (size_t i = snapshotCount_; i-- > 0;) {
        const CanvasSnapshot& s = snapshot_[i];
        for (auto e = s.elements.rbegin(); e != s.elements.rend(); ++e) {
            if (!e->rect.Contains(screen) || !IsTarget(*e)) continue;
            // A hit may carry an empty handler. WorldVerdict counts it as UI all the same, while
            // HandlerUnder answers null.
            return Hit{e->object, HandlerOf(e->object, s.canvas->gameObject())};
        }
    }
    return std::nullopt;
}

GameObject* UiEventSystem::ElementAt(Vector2 screen) {
    Invalidate();
    std::optional<Hit> hit = HitAt(screen);
    return hit ? hit->element : nullptr;
}

// Callers from outside may have changed the layout, so this rebuilds it; code within the frame
// uses HandlerUnder to share the snapshot.
Component* UiEventSystem::HandlerAt(Vector2 screen) {
    Invalidate();
    return HandlerUnder(screen);
}

Component* UiEventSystem::HandlerUnder(Vector2 screen) {
    std::optional<Hit> hit = HitAt(screen);
    return hit ? hit->handler.component.get() : nullptr;
}

// Looks at RawImages only and skips IsTarget, so neither an element covering the picture nor a
// group that blocks raycasts hides it here.
std::optional<Vector2> UiEventSystem::TexturePoint(std::string_view texture, Vector2 screen) {
    Invalidate();
    Refresh();
    if (texture.empty()) return std::nullopt;
    for (size_t i = snapshotCount_; i-- > 0;) {
        for (auto e = snapshot_[i].elements.rbegin(); e != snapshot_[i].elements.rend(); ++e) {
            const RawImage* raw = e->object ? e->object->GetComponent<RawImage>() : nullptr;
            if (!raw || !raw->enabled() || raw->texture() != texture || !(e->alpha > 0)) continue;
            const Rect& r = e->rect;
            if (!(r.width > 0) || !(r.height > 0) || !r.Contains(screen)) continue;
            const Rect uv = raw->uvRect();
            // Position within the rectangle, mapped into uvRect: 50 pixels into a width of 200 is
            // 0.25, and a uv x of 0 with width 0.5 makes it 0.125.
            return Vector2{uv.x + (screen.x - r.x) / r.width * uv.width,
                           uv.y + (screen.y - r.y) / r.height * uv.height};
        }
    }
    return std::nullopt;
}

// ---- keys and pad -------------------------------------------------------------------

Vector2 UiEventSystem::Centre(const Button& b) {
    std::optional<Rect> r = b.gameObject() ? UiLayout::ScreenRect(*b.gameObject()) : std::nullopt;
    return r ? r->center() : Vector2{};
}

std::vector<Button*> UiEventSystem::NavigableButtons() {
    Invalidate();
    Refresh();
    std::vector<Button*> out;
    for (size_t i = 0; i < snapshotCount_; ++i) {
        for (const UiElement& e : snapshot_[i].elements) {
            Button* b = e.object ? e.object->GetComponent<Button>() : nullptr;
            if (!b || !b->IsInteractable() || !(e.rect.width > 0) || !(e.rect.height > 0)) continue;
            // One a pointer could click: on the screen and not covered at its centre.
            Vector2 c = e.rect.center();
            // The lookup finds the snapshot fresh and does not rebuild it, so the lists being
            // walked stay put. The button needs a graphic at its centre, its own or a child's.
            if (OnScreen(c) && HandlerUnder(c) == b) out.push_back(b);
        }
    }
    return out;
}

void UiEventSystem::Navigate(const InputSystem& input) {
    const bool tab = input.GetKeyDown(KeyCode::Tab);
    const bool submit = input.GetKeyDown(KeyCode::Return) || input.GetButtonDown("Submit");
    Vector2 towards;
    for (const Direction& d : kDirections)
        if (input.GetButtonDown(d.button)) towards += d.towards;
    const bool move = !(towards == Vector2{});
    if (!tab && !submit && !move) return;

    std::vector<Button*> buttons = NavigableButtons();
    if (buttons.empty()) return;
    // A selected button that can no longer be clicked is not in the list, so navigation starts
    // over as if nothing were selected.
    auto at = std::find_if(buttons.begin(), buttons.end(), [](Button* b) { return b->selected(); });
    Button* selected = at == buttons.end() ? nullptr : *at;
    const bool back = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
    if (tab || move) {
        Button* next = nullptr;
        if (!selected) {
            // Nothing chosen yet: the first move only shows where the selection is.
            next = back && tab ? buttons.back() : buttons.front();
        } else if (tab) {
            size_t i = static_cast<size_t>(at - buttons.begin());
            // Wraps at both ends. With three buttons, back from 0 gives (0 + 2) % 3 = 2 and
            // forward from 2 gives 0; adding size - 1 avoids a negative unsigned index.
            next = buttons[(i + (back ? buttons.size() - 1 : 1)) % buttons.size()];
        } else {
            // The nearest ahead, with sideways distance counting double: a button in
            // line beats a closer one off to the side.
            const Vector2 from = Centre(*selected);
            const Vector2 dir = towards.normalized();
            float best = 0;
            for (Button* b : buttons) {
                Vector2 d = Centre(*b) - from;
                float along = Vector2::Dot(d, dir);
                // Only buttons more than half a pixel ahead qualify. With none, next stays null
                // and the selection stays where it is; directions do not wrap as Tab does.
                if (b == selected || !(along > 0.5f)) continue;
                // The cross product is the sideways distance. Moving right, a button at (100, 0)
                // scores 100 and beats one at (60, 30), which scores 60 + 2 * 30 = 120.
                float score = along + 2.0f * std::fabs(d.x * dir.y - d.y * dir.x);
                if (!next || score < best) {
                    next = b;
                    best = score;
                }
            }
        }
        if (next) {
            next->Select();
            selected = next;
        }
    }
    // Runs after the move, so Tab and Return in one frame press the newly selected button. Return
    // alone with nothing selected only selects the first.
    if (submit) {
        if (!selected) {
            buttons.front()->Select();
            return;
        }
        selected->Press();
        Invalidate();
    }
}

}  // namespace fh
