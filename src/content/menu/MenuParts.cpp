/*
 * Makes the pieces the menu's window groups are put together from: plain objects, checked click
 * bindings, coloured boxes for the preview models, headers and stat panels. A mistake found on the
 * way goes into the build's fault list instead of stopping it, so one run can gather several.
 * Click handlers hold a Ref to the controller and check it at each click.
 */
#include "content/menu/MenuParts.h"

#include <algorithm>
#include <utility>

#include "content/BoxLook.h"
#include "menu/MainMenuController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace fh::content::menu::detail {

using ui::At;
using ui::Fill;

GameObject* MenuBuild::Obj(std::string name, GameObject* parent, bool active) {
    // With neither a parent nor a root the object goes to the top of the scene.
    GameObject* under = parent ? parent : root;
    GameObject* go = scene.CreateGameObject(std::move(name), under ? under->transform() : nullptr);
    go->SetActive(active);
    return go;
}

Button* Bind(MenuBuild& b, Button* button, Behaviour* target, const char* operation) {
    // The operation is looked up by name, so a misspelt one shows up while building. The button is
    // still returned, unbound, so callers can go on using it.
    if (!target || !target->HasOperation(operation)) {
        b.faults.push_back(button->HierarchyPath() + ": bound to " + (target ? target->HierarchyPath() : "nothing") +
                           "." + operation + ", which does not exist");
        return button;
    }
    button->Bind(target, operation);
    return button;
}

Button* OnClick(MenuBuild& b, Button* button, std::function<void(MainMenuController&)> fn) {
    // The controller is taken from the build now, so b.menu must be set before this runs. The
    // build itself is not captured: it is gone by the time anyone clicks.
    Ref<MainMenuController> menu(b.menu);
    button->AddListener([menu, fn = std::move(fn)] {
        if (MainMenuController* live = menu.get()) fn(*live);
    });
    return button;
}

Renderer* Shape(MenuBuild& b, GameObject* parent, std::string name, Vector3 size, Vector3 centre, Color color) {
    GameObject* go = b.Obj(std::move(name), parent);
    go->transform()->set_localPosition(centre);
    return AddBoxLook(*go, size, color);
}

Renderer* Shape(MenuBuild& b, GameObject* parent, std::string name, Vector3 size, Vector3 centre, const Material& look) {
    Renderer* r = Shape(b, parent, std::move(name), size, centre, look.color);
    r->set_material(look);
    return r;
}

GameObject* Group(GameObject* parent, std::string name, bool shown) {
    return ui::AddElement(parent, std::move(name), Fill(), shown);
}

Button* AddHeader(GameObject* screen, const std::string& title) {
    // The button spans 20 to 80 units below the top edge and the plate 88 to 128, which keeps the
    // header within kBelowHeader (136).
    Button* back = ui::AddButton(screen, "BackButton", "< Back", At({0, 1}, {kEdge, -kEdge}, {150, 60}),
                                 ui::Look::Secondary);
    // Under the back button: the top bar has the rest of the top edge on a tall screen.
    GameObject* plate = ui::AddImage(screen, "TitlePlate", At({0, 1}, {kEdge, -88}, {300, 40}), ui::kTrack)
                            ->gameObject();
    ui::AddText(plate, "Title", title, Fill(6), {24, ui::kGold, TextAnchor::MiddleLeft});
    return back;
}

GameObject* AddStatPanel(GameObject* parent, std::string name, const ShopItem& item,
                         const std::vector<std::string>& statNames, float width) {
    GameObject* panel = ui::AddImage(parent, std::move(name), Fill(), ui::kPanel, false)->gameObject();
    ui::AddText(panel, "Name", item.name, At({0.5f, 1}, {0, -12}, {width - 24, 44}), {30, ui::kGold});
    constexpr float kRow = 52;
    // Stops at the shorter of the two lists, so a name without a value gets no row.
    for (std::size_t s = 0; s < statNames.size() && s < item.stats.size(); ++s) {
        float y = -70 - kRow * static_cast<float>(s);
        ui::AddText(panel, statNames[s], statNames[s], At({0, 1}, {16, y}, {110, 36}),
                    {22, ui::kTextMuted, TextAnchor::MiddleLeft});
        // At a width of 300 the label ends at 126 and the bar runs from 134 to 284. The extra 8
        // down centres the 20-high bar on the 36-high label.
        Image* bar = ui::AddBar(panel, statNames[s] + "Bar", At({1, 1}, {-16, y - 8}, {width - 150, 20}), ui::kMeter);
        // A stat of 75 fills 0.75 of the bar; 120 fills it whole and -5 leaves it empty.
        bar->set_fillAmount(std::clamp(static_cast<float>(item.stats[s]) / 100.0f, 0.0f, 1.0f));
    }
    return panel;
}

void LeftLabel(Button* button, float width, float right) {
    Transform* label = button->gameObject()->transform()->Find("Label");
    if (!label) return;
    constexpr float kLeft = 24;
    // A 300-wide button keeping 60 on the right gives its label 216 units.
    ui::Place(*label->gameObject(), At({0, 0.5f}, {kLeft, 0}, {width - kLeft - right, 40}));
    label->gameObject()->GetComponent<Text>()->set_alignment(TextAnchor::MiddleLeft);
}

}  // namespace fh::content::menu::detail
