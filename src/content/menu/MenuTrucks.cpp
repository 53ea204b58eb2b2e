// The truck selection view (the gallery's list, arrows and stat panels, the
// truck's paint) and the big truck's view (its paint, then on to the modes).
// Both leave the middle of the screen to the stage's model.
#include <string>

#include "ads/BannerRoom.h"
#include "common/ShownWith.h"
#include "content/menu/MenuParts.h"
#include "menu/BigTruckSelectionController.h"
#include "menu/MainMenuController.h"
#include "menu/TruckSelectionController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace fh::content::menu::detail {

namespace {

using ui::At;
using ui::Centre;
using ui::Fill;

constexpr float kListWidth = 300;
constexpr float kListRow = 44;

std::string PaintLabel(const std::vector<Material>& looks, int index) {
    if (index < 0 || index >= static_cast<int>(looks.size())) return "Paint";
    return "Paint: " + looks[static_cast<std::size_t>(index)].name;
}

// One list button: the truck's name, its price overlay (child 1, shown by the
// gallery for a truck not owned) and, for trucks 1 to 10, the "not owned" marker.
Button* TruckListButton(MenuBuild& b, GameObject* list, int index, const ShopItem& truck) {
    const float y = -kListRow * static_cast<float>(index);
    Button* button = ui::AddButton(list, "Truck" + std::to_string(index), truck.name,
                                   At({0.5f, 1}, {0, y}, {kListWidth - 12, kListRow - 4}), ui::Look::Secondary, 18);
    LeftLabel(button, kListWidth - 12, 70);
    GameObject* overlay = ui::AddImage(button->gameObject(), "PriceOverlay", At({1, 0.5f}, {-6, 0}, {62, 28}),
                                       ui::kTrack, false)
                              ->gameObject();
    ui::AddText(overlay, "Price", std::to_string(truck.cash), Fill(2), {16, ui::kGold});
    GameObject* marker = ui::AddImage(button->gameObject(), "Truckindexxred", At({0, 0.5f}, {6, 0}, {12, 12}),
                                      {0.9f, 0.2f, 0.15f, 1}, index >= 1)
                             ->gameObject();
    b.menu->Truckindexxred.emplace_back(marker);
    OnClick(b, button, [index](MainMenuController& m) {
        m.ChecktruckSelected(index);
        m.truckAssembler();
        m.truckAssemblera();
    });
    return button;
}

void TruckList(MenuBuild& b, GameObject* view) {
    const float height = kListRow * static_cast<float>(b.shop.trucks.size()) + 16;
    ui::AddImage(view, "TruckListPlate", At({0, 1}, {kEdge, -kBelowHeader}, {kListWidth, height}), ui::kTrack);
    GameObject* list =
        ui::AddElement(view, "truckssa", At({0, 1}, {kEdge, -kBelowHeader - 8}, {kListWidth, height - 16}));
    for (std::size_t i = 0; i < b.shop.trucks.size(); ++i)
        TruckListButton(b, list, static_cast<int>(i), b.shop.trucks[i]);
    b.menu->truckssa = list;
}

void TruckStats(MenuBuild& b, GameObject* view) {
    GameObject* panels = ui::AddElement(view, "truckspower",
                                        At({1, 1}, {-kEdge, -96}, {kStatWidth, 250}));
    for (std::size_t i = 0; i < b.shop.trucks.size(); ++i)
        AddStatPanel(panels, "Stats" + std::to_string(i), b.shop.trucks[i], b.shop.truckStats, kStatWidth);
    b.menu->truckspower = panels;
}

// The paint arrows: the selector changes the preview's body, which the gallery's
// other trucks copy, so whichever truck is shown wears the paint.
void TruckPaint(MenuBuild& b, GameObject* view) {
    Text* label = ui::AddText(view, "LookName", PaintLabel(b.shop.truckLooks, 0),
                              At({0.5f, 0}, {0, 196}, {300, 40}), {24, ui::kText});
    Ref<Text> shown(label);
    const std::vector<Ref<Renderer>> bodies = b.truckBodies;
    const std::vector<Material> looks = b.shop.truckLooks;
    auto repaint = [shown, bodies, looks] {
        TruckSelectionController* selector = TruckSelectionController::Instance();
        if (!selector) return;
        const int i = selector->CurrentIndex;
        if (Text* text = shown.get()) text->set_text(PaintLabel(looks, i));
        if (i < 0 || i >= static_cast<int>(looks.size())) return;
        for (const Ref<Renderer>& body : bodies)
            if (Renderer* r = body.get()) r->set_material(looks[static_cast<std::size_t>(i)]);
    };
    Button* prev = ui::AddButton(view, "PrevLook", "<", At({0.5f, 0}, {-190, 196}, {64, 52}), ui::Look::Secondary);
    Button* next = ui::AddButton(view, "NextLook", ">", At({0.5f, 0}, {190, 196}, {64, 52}), ui::Look::Secondary);
    prev->AddListener([repaint] {
        if (TruckSelectionController* s = TruckSelectionController::Instance()) s->PreviousItem();
        repaint();
    });
    next->AddListener([repaint] {
        if (TruckSelectionController* s = TruckSelectionController::Instance()) s->NextItem();
        repaint();
    });
}

void BuildTruckView(MenuBuild& b) {
    MainMenuController& m = *b.menu;
    GameObject* view = Group(b.canvas, "TruckSelectionUI", false);
    view->AddComponent<BannerRoom>();  // under the banner while one is up
    Bind(b, AddHeader(view, "Choose your truck"), &m, "BackFromOpenWorldTruckSelection");
    TruckList(b, view);
    TruckStats(b, view);
    Button* prev = ui::AddButton(view, "PrevTruck", "<", Centre({-kArrowX, kArrowY}, {72, 110}), ui::Look::Secondary, 44);
    Button* next = ui::AddButton(view, "NextTruck", ">", Centre({kArrowX, kArrowY}, {72, 110}), ui::Look::Secondary, 44);
    OnClick(b, prev, [](MainMenuController& c) { c.ButtonsArgument("prevTruck"); });
    OnClick(b, next, [](MainMenuController& c) { c.ButtonsArgument("nextTruck"); });
    m.prevbutton = prev->gameObject();
    m.nextbutton = next->gameObject();
    TruckPaint(b, view);
    m.TruckSelectionUI = view;
}

// The big truck's paint shows on the preview too (its selector only stores it).
void BigTruckPaint(MenuBuild& b, GameObject* view) {
    Text* label = ui::AddText(view, "LookName", PaintLabel(b.shop.bigTruckLooks, 0),
                              At({0.5f, 0}, {0, 130}, {300, 40}), {24, ui::kText});
    Ref<Text> shown(label);
    const std::vector<Material> looks = b.shop.bigTruckLooks;
    auto repaint = [shown, looks] {
        BigTruckSelectionController* selector = BigTruckSelectionController::Instance();
        if (!selector) return;
        const int i = selector->CurrentIndex;
        if (Text* text = shown.get()) text->set_text(PaintLabel(looks, i));
        Renderer* body = selector->TruckMesh.get();
        if (body && i >= 0 && i < static_cast<int>(looks.size())) body->set_material(looks[static_cast<std::size_t>(i)]);
    };
    Button* prev = ui::AddButton(view, "PrevLook", "<", At({0.5f, 0}, {-190, 130}, {64, 52}), ui::Look::Secondary);
    Button* next = ui::AddButton(view, "NextLook", ">", At({0.5f, 0}, {190, 130}, {64, 52}), ui::Look::Secondary);
    prev->AddListener([repaint] {
        if (BigTruckSelectionController* s = BigTruckSelectionController::Instance()) s->PreviousItem();
        repaint();
    });
    next->AddListener([repaint] {
        if (BigTruckSelectionController* s = BigTruckSelectionController::Instance()) s->NextItem();
        repaint();
    });
    b.bigTruckRepaint = repaint;
}

void BuildBigTruckView(MenuBuild& b) {
    MainMenuController& m = *b.menu;
    GameObject* view = Group(b.canvas, "BigTruckSelectionUI", false);
    view->AddComponent<BannerRoom>();  // under the banner while one is up
    // Going back resets the big truck's paint to the first look: the preview follows.
    Button* back = Bind(b, AddHeader(view, "Your big truck"), &m, "BackToTruckSelection");
    BigTruckPaint(b, view);
    back->AddListener(b.bigTruckRepaint);
    Button* next = ui::AddButton(view, "NextButton", "NEXT >", At({1, 0}, {-kEdge, kEdge}, {240, 84}));
    // On to the modes: the helicopter takes the stage from the big truck.
    Bind(b, Bind(b, next, &m, "GoToHelicopterSelection"), &m, "ActivateHelicopterSelectionUI");
    m.BigTruckSelectionUI = view;
}

}  // namespace

void BuildTruckViews(MenuBuild& b) {
    BuildTruckView(b);
    BuildBigTruckView(b);
}

}  // namespace fh::content::menu::detail
