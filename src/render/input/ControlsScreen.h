#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "render/input/ControlBindings.h"

namespace fh {

class Button;
class Engine;
class GameObject;
class Text;

// The controls screen: every action with its keys and pad controls, grouped by
// where they apply, over the whole window. Pressing an entry (a click, a tap or
// Submit) waits for the next key or pad press and binds the action to it; each
// change is saved at once. A control that two actions in use together share is
// shown beside both in the warning colour. It lives in the engine's persistent
// scene, so it is there in every scene; the front-end's input opens and closes it
// and routes the presses that end a wait.
class ControlsScreen : public Component {
public:
    static constexpr int kSortingOrder = 1000;  // above every scene's canvases
    static constexpr Color kTextColor{0.92f, 0.94f, 0.96f, 1.0f};
    // Orange reads as a warning for every kind of colour vision.
    static constexpr Color kWarningColor{1.0f, 0.62f, 0.1f, 1.0f};
    static constexpr Color kWaitingColor{0.45f, 0.8f, 1.0f, 1.0f};

    // Builds the screen, hidden, in `engine`'s persistent scene.
    static ControlsScreen* Create(Engine& engine, std::shared_ptr<ControlBindings> bindings);

    bool isOpen() const;
    // Shows the entries as the bindings stand, the first one selected.
    void Open();
    // Drops a wait, hides the screen and gives the game back its selected button.
    void Close();

    std::optional<size_t> waitingFor() const { return waiting_; }
    void BeginRebind(size_t action);
    void CancelRebind();
    // The press that ends a wait: the action's keys (or pad controls) become this
    // one, and the bindings are saved. Nothing happens without a wait.
    void RebindKey(KeyCode key);
    void RebindPad(PadControl control);

    // An action's entry and its texts (tests, and the front-end's pad handling).
    Button* entry(size_t action) const;
    Text* bindingText(size_t action) const;
    Text* conflictText(size_t action) const;
    const ControlBindings& bindings() const { return *bindings_; }

private:
    struct Row {
        Ref<Button> button;
        Ref<Text> binding;
        Ref<Text> conflict;
    };
    void Build();
    void Refresh();
    void Changed();

    std::shared_ptr<ControlBindings> bindings_;
    std::vector<Row> rows_;
    std::optional<size_t> waiting_;
    Ref<Button> gameSelection_;
};

}  // namespace fh
