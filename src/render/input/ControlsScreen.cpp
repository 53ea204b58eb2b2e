/*
 * Builds the controls screen once from the ControlActions() table and keeps its rows in step with
 * the shared bindings. Row i of rows_ belongs to action i of that table, and each listener, lookup
 * and repaint relies on that one index. Pressing an entry stores its action in waiting_; RebindKey
 * or RebindPad then writes the new binding, saves it and ends the wait. Refresh is the only place
 * that fills in the binding and conflict texts, so whatever changes waiting_ or the bindings while
 * the screen is showing has to call it.
 */
#include "render/input/ControlsScreen.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/FindObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace fh {

namespace {

// Canvas units on the 1280 x 720 reference screen.
constexpr float kColumnWidth = 580;
constexpr float kLeftColumn = 40;
constexpr float kRightColumn = 660;
// Vertical positions are negative because they are measured from the parent's top edge with y
// pointing up. The hint ends at -56 - 24 = -80, which leaves 12 units above the first header.
constexpr float kTop = -92;
constexpr float kRowHeight = 24;
constexpr float kRowStep = 25;
constexpr float kHeaderStep = 28;
constexpr float kLabelWidth = 150;
// The bands of a row must not overlap: the label ends at 8 + 150 = 158, the binding at 160 + 240 =
// 400 and the conflict at 405 + 170 = 575, inside the 580 of the column.
constexpr float kBindingX = 160;
constexpr float kBindingWidth = 240;
constexpr float kConflictX = 405;
constexpr float kConflictWidth = 170;

constexpr Color kBackdrop{0.05f, 0.07f, 0.1f, 0.94f};
constexpr Color kRowColor{1, 1, 1, 0.07f};

// A rectangle hanging from its parent's top left corner.
RectTransform* PlaceTopLeft(GameObject& go, Vector2 at, Vector2 size) {
    // Anchors and pivot share the same corner, so `at` is the offset of the object's own top left
    // corner and `size` is its full size.
    auto* rt = go.AddComponent<RectTransform>();
    rt->set_anchorMin({0, 1});
    rt->set_anchorMax({0, 1});
    rt->set_pivot({0, 1});
    rt->set_anchoredPosition(at);
    rt->set_sizeDelta(size);
    return rt;
}

// A band of the full height of its parent, from `x` along `width`.
void PlaceBand(GameObject& go, float x, float width) {
    // The anchors span the parent's height, so a size delta of 0 in y means exactly as tall as the
    // parent, while x and width stay in plain units.
    auto* rt = go.AddComponent<RectTransform>();
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 1});
    rt->set_pivot({0, 0.5f});
    rt->set_anchoredPosition({x, 0});
    rt->set_sizeDelta({width, 0});
}

Text* AddText(GameObject& go, std::string text, int size, TextAnchor alignment,
              Color color = ControlsScreen::kTextColor) {
    auto* t = go.AddComponent<Text>();
    t->set_text(std::move(text));
    t->set_fontSize(size);
    t->set_alignment(alignment);
    t->set_color(color);
    return t;
}

// Contexts not named here go to the right column.
bool LeftColumn(ControlContext c) {
    return c == ControlContext::Driving || c == ControlContext::Camera || c == ControlContext::OnFoot;
}

// Gives an empty string when nothing clashes, otherwise the labels joined by commas after one
// "conflicts with".
std::string ConflictText(const ControlBindings& bindings, size_t action) {
    std::string out;
    for (size_t other : bindings.ConflictsOf(action))
        out += (out.empty() ? "conflicts with " : ", ") + std::string(ControlActions()[other].label);
    return out;
}

}  // namespace

ControlsScreen* ControlsScreen::Create(Engine& engine, std::shared_ptr<ControlBindings> bindings) {
    GameObject* root = engine.persistentScene().CreateGameObject("ControlsScreen");
    root->SetActive(false);  // hidden before anything on it wakes
    auto* screen = root->AddComponent<ControlsScreen>();
    // Refresh dereferences bindings_, so it is set before the screen is handed out. Build leaves
    // the row texts blank, and the first Open fills them.
    screen->bindings_ = std::move(bindings);
    screen->Build();
    return screen;
}

void ControlsScreen::Build() {
    // Every name starts with "Controls": lookups by name elsewhere never land here.
    GameObject& root = *gameObject();
    root.AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    Transform* top = root.transform();
    // The backdrop fills the screen, so the game's UI under it takes no clicks.
    GameObject* backdrop = GameObject::Create("ControlsBackdrop", top);
    backdrop->AddComponent<Image>()->set_color(kBackdrop);
    Transform* panel = backdrop->transform();

    GameObject* title = GameObject::Create("ControlsTitle", panel);
    PlaceTopLeft(*title, {kLeftColumn, -16}, {800, 40});
    AddText(*title, "Controls", 28, TextAnchor::MiddleLeft);
    GameObject* hint = GameObject::Create("ControlsHint", panel);
    PlaceTopLeft(*hint, {kLeftColumn, -56}, {1000, 24});
    AddText(*hint, "Press an entry, then the new key or pad control (Escape keeps the old one). F1 or Escape closes.",
            14, TextAnchor::MiddleLeft);
    GameObject* close = GameObject::Create("ControlsClose", panel);
    // The right edge lands at 1120 + 120 = 1240, in line with the right column's 660 + 580.
    PlaceTopLeft(*close, {1280 - 40 - 120, -20}, {120, 36});
    close->AddComponent<Image>()->set_color(kRowColor);
    close->AddComponent<Button>()->AddListener([self = Ref<ControlsScreen>(this)] {
        if (ControlsScreen* s = self.get()) s->Close();
    });
    GameObject* closeLabel = GameObject::Create("ControlsLabel", close->transform());
    AddText(*closeLabel, "Close", 16, TextAnchor::MiddleCenter);

    const auto table = ControlActions();
    // Each column has its own running y, so one can grow without moving the other.
    float y[2] = {kTop, kTop};
    std::optional<ControlContext> lastContext;
    for (size_t i = 0; i < table.size(); ++i) {
        const ControlAction& action = table[i];
        const int column = LeftColumn(action.context) ? 0 : 1;
        const float x = column == 0 ? kLeftColumn : kRightColumn;
        // The empty optional differs from every context, so the first action gets a header too.
        // Only the previous action is compared, so actions of one context must stand together in
        // the table or their header appears again.
        if (action.context != lastContext) {
            lastContext = action.context;
            GameObject* header = GameObject::Create("Controls " + std::string(ContextLabel(action.context)), panel);
            PlaceTopLeft(*header, {x, y[column]}, {kColumnWidth, kRowHeight});
            AddText(*header, std::string(ContextLabel(action.context)), 18, TextAnchor::LowerLeft);
            // In a fresh column the header sits at -92, its first row at -120 and the next row at
            // -145.
            y[column] -= kHeaderStep;
        }
        GameObject* row = GameObject::Create("Controls" + std::string(action.id), panel);
        PlaceTopLeft(*row, {x, y[column]}, {kColumnWidth, kRowHeight});
        y[column] -= kRowStep;
        row->AddComponent<Image>()->set_color(kRowColor);
        auto* button = row->AddComponent<Button>();
        // The index is captured by value, since the loop variable is gone by the time the entry is
        // pressed.
        button->AddListener([self = Ref<ControlsScreen>(this), i] {
            if (ControlsScreen* s = self.get()) s->BeginRebind(i);
        });
        GameObject* label = GameObject::Create("ControlsLabel", row->transform());
        PlaceBand(*label, 8, kLabelWidth);
        AddText(*label, std::string(action.label), 15, TextAnchor::MiddleLeft);
        GameObject* binding = GameObject::Create("ControlsBinding", row->transform());
        PlaceBand(*binding, kBindingX, kBindingWidth);
        GameObject* conflict = GameObject::Create("ControlsConflict", row->transform());
        PlaceBand(*conflict, kConflictX, kConflictWidth);
        rows_.push_back({button, AddText(*binding, "", 14, TextAnchor::MiddleLeft),
                         AddText(*conflict, "", 12, TextAnchor::MiddleLeft, kWarningColor)});
    }
}

bool ControlsScreen::isOpen() const {
    GameObject* go = gameObject();
    return go && go->activeSelf();
}

void ControlsScreen::Open() {
    // A second Open must not run the search below again: it could take one of this screen's own
    // entries for the game's selection.
    if (isOpen()) return;
    waiting_.reset();
    Refresh();
    // The game's pad and keyboard selection comes back when the screen closes.
    gameSelection_ = nullptr;
    // This runs before the first entry is selected, while the selection still belongs to the game.
    // If several buttons report being selected, the last one found is kept.
    for (Button* b : FindObjectsOfType<Button>(true))
        if (b->selected()) gameSelection_ = b;
    gameObject()->SetActive(true);
    if (Button* first = entry(0)) first->Select();
}

void ControlsScreen::Close() {
    if (!isOpen()) return;
    waiting_.reset();
    gameObject()->SetActive(false);
    // Empty when Open found no selected button; then there is nothing to give back and the first
    // entry is deselected instead.
    if (Button* b = gameSelection_.get()) {
        b->Select();
    } else if (Button* first = entry(0)) {
        first->Deselect();
    }
    gameSelection_ = nullptr;
}

// Calling this during a wait moves the wait to the new action, and Refresh puts the earlier row's
// texts back. An index beyond the rows is ignored.
void ControlsScreen::BeginRebind(size_t action) {
    if (action >= rows_.size()) return;
    waiting_ = action;
    Refresh();
}

void ControlsScreen::CancelRebind() {
    waiting_.reset();
    Refresh();
}

// The single key replaces the action's whole key list, so an action that had two keys is left with
// one. Its pad controls stay as they are.
void ControlsScreen::RebindKey(KeyCode key) {
    if (!waiting_) return;
    bindings_->SetKeys(*waiting_, {key});
    Changed();
}

// The counterpart for pads: the action's keys are untouched.
void ControlsScreen::RebindPad(PadControl control) {
    if (!waiting_) return;
    bindings_->SetPad(*waiting_, {control});
    Changed();
}

// The wait is cleared before Refresh, or the row would go on showing the prompt. Without an engine
// there is no log to pass, so nothing is saved, but the new binding still applies in memory.
void ControlsScreen::Changed() {
    waiting_.reset();
    if (Engine* engine = Engine::TryGet()) bindings_->Save(engine->log());
    Refresh();
}

// Repaints every row, not just the changed one, because a new binding can create or remove
// conflicts in other rows.
void ControlsScreen::Refresh() {
    for (size_t i = 0; i < rows_.size(); ++i) {
        Text* binding = rows_[i].binding.get();
        Text* conflict = rows_[i].conflict.get();
        if (!binding || !conflict) continue;
        // An empty waiting_ equals no index, so no wait is never mistaken for a wait on action 0.
        if (waiting_ == i) {
            binding->set_text("press a key or a pad control...");
            binding->set_color(kWaitingColor);
            conflict->set_text("");
            continue;
        }
        const ActionBinding& b = bindings_->binding(i);
        // Reads, for example, "W / UpArrow   pad righttrigger", with "-" for a side that has no
        // control.
        binding->set_text(DescribeKeys(b) + "   pad " + DescribePad(b));
        binding->set_color(kTextColor);
        conflict->set_text(ConflictText(*bindings_, i));
    }
}

// Null for an index beyond the rows, as with the two text lookups below, so callers have to check.
Button* ControlsScreen::entry(size_t action) const {
    return action < rows_.size() ? rows_[action].button.get() : nullptr;
}

Text* ControlsScreen::bindingText(size_t action) const {
    return action < rows_.size() ? rows_[action].binding.get() : nullptr;
}

Text* ControlsScreen::conflictText(size_t action) const {
    return action < rows_.size() ? rows_[action].conflict.get() : nullptr;
}

}  // namespace fh
