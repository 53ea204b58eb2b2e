#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace fh {

class Behaviour;

// A clickable element. Scene content binds its clicks to component operations;
// the front-end presses it with mouse, touch or pad, headless runs through UI::Press.
class Button : public Component {
public:
    // How the button looks this frame: the pointer's hover and hold come from the
    // UI's pointer handling, selection from Select(), disabled from IsInteractable().
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    State state() const;
    void set_highlighted(bool on) { highlighted_ = on; }
    void set_pressed(bool on) { pressed_ = on; }

    bool interactable() const { return interactable_; }
    void set_interactable(bool on) { interactable_ = on; }
    // The highlighted button; selecting one clears the others of the loaded scenes.
    bool selected() const { return selected_; }
    void Select();
    void Deselect() { selected_ = false; }

    // Click bindings run in the order added.
    void AddListener(std::function<void()> fn);
    // Runs `target`'s own operation `operation` on click. Refused (error line) when
    // the target is missing or has no such operation.
    void Bind(Behaviour* target, std::string operation);
    void RemoveAllListeners() { bindings_.clear(); }
    size_t bindingCount() const { return bindings_.size(); }

    // Interactable, enabled, shown, and let through by every enclosing group.
    bool IsInteractable() const;
    // Runs the bindings when IsInteractable(); false otherwise.
    bool Press();

private:
    struct Binding {
        std::function<void()> fn;   // either a plain callable...
        Ref<Behaviour> target;      // ...or an operation of a component
        std::string operation;
    };
    void Run(const Binding& b);

    bool interactable_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool pressed_ = false;
    std::vector<Binding> bindings_;
};

}  // namespace fh
