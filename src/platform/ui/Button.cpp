/*
 * Keeps a button's flags and click bindings, and runs the bindings on a press. Press checks
 * IsInteractable, then hands each binding to Run, which calls either the plain function or the
 * named operation on the component. The same check decides whether state() reports Disabled.
 */
#include "platform/ui/Button.h"

#include <exception>

#include "platform/core/Behaviour.h"
#include "platform/core/FindObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UI.h"

namespace fh {

void Button::Select() {
    // The sweep can reach this button too, so its own flag is set afterwards. Without an engine
    // only this button changes.
    if (Engine::TryGet())
        for (Button* other : FindObjectsOfType<Button>(true)) other->selected_ = false;
    selected_ = true;
}

void Button::AddListener(std::function<void()> fn) {
    if (!fn) {
        Debug::LogError("Button \"" + name() + "\": an empty click binding was not added");
        return;
    }
    bindings_.push_back({std::move(fn), nullptr, {}});
}

void Button::Bind(Behaviour* target, std::string operation) {
    if (!target || target->destroyed()) {
        Debug::LogError("Button \"" + name() + "\": no component to bind \"" + operation + "\" to");
        return;
    }
    if (!target->HasOperation(operation)) {
        Debug::LogError("Button \"" + name() + "\": \"" + target->name() + "\" has no operation \"" + operation + "\"");
        return;
    }
    bindings_.push_back({nullptr, Ref<Behaviour>(target), std::move(operation)});
}

Button::State Button::state() const {
    // The first match wins: a button both held and hovered reports Pressed, and selection shows
    // only when neither applies.
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (highlighted_) return State::Highlighted;
    return selected_ ? State::Selected : State::Normal;
}

bool Button::IsInteractable() const {
    GameObject* go = gameObject();
    // The null test on the object comes first because the return below dereferences it.
    if (!go || destroyed() || !interactable_ || !enabled()) return false;
    return go->activeInHierarchy() && CanvasGroup::AllowsInteraction(*go);
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    if (Trace::Enabled("ui")) Trace::Emit("ui", "button pressed \"" + gameObject()->HierarchyPath() + "\"");
    // A binding may change the bindings or destroy this button: run a copy, and
    // keep the button alive should a binding tear its scene down at once.
    auto keep = shared_from_this();
    auto bindings = bindings_;
    for (const Binding& b : bindings) Run(b);
    return true;
}

void Button::Run(const Binding& b) {
    if (b.fn) {
        try {
            b.fn();
        } catch (const std::exception& e) {
            // The failure ends this binding alone; Press goes on to the next one.
            Debug::LogError("Button \"" + name() + "\": a click binding failed: " + e.what());
        }
        return;
    }
    // Looked up on each click, since the component may have been destroyed after Bind accepted it.
    Behaviour* target = b.target.get();
    if (!target) {
        Debug::LogWarning("Button \"" + name() + "\": the component bound to \"" + b.operation + "\" is gone");
        return;
    }
    target->Call(b.operation);
}

}  // namespace fh
