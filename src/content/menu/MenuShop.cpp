// The animal gallery and the shop bar both galleries share: the price panel
// with the buy button, and the use button of an owned item. The bar buys and
// uses whatever the open gallery shows.
#include <string>

#include "ads/BannerRoom.h"
#include "common/Placement.h"
#include "common/ShownWith.h"
#include "content/menu/MenuParts.h"
#include "menu/MainMenuController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/StoredKeys.h"

namespace fh::content::menu::detail {

namespace {

using ui::At;
using ui::Centre;
using ui::Fill;

constexpr float kAnimalButtonWidth = 108;
constexpr Color kCash{0.30f, 0.78f, 0.36f, 1};
constexpr Color kDiamond{0.40f, 0.85f, 0.95f, 1};

bool Shown(const Ref<GameObject>& go) { return go.get() && go->activeSelf(); }

// The list button of the animal shown is raised, the others lowered: a press
// lowers the current one, moves, and raises the new one.
void AnimalList(MenuBuild& b, GameObject* window) {
    const int count = static_cast<int>(b.shop.animals.size());
    const float width = (kAnimalButtonWidth + 8) * static_cast<float>(count);
    GameObject* list = ui::AddElement(window, "animalsa", At({0.5f, 0}, {0, 118}, {width, 130}));
    for (int i = 0; i < count; ++i) {
        const float x = (kAnimalButtonWidth + 8) * (static_cast<float>(i) + 0.5f) - width / 2;
        Button* button = ui::AddButton(list, "Animal" + std::to_string(i), b.shop.animals[static_cast<std::size_t>(i)].name,
                                       At({0.5f, 1}, {x, MainMenuController::kLoweredAnimalButtonY},
                                          {kAnimalButtonWidth, 50}),
                                       ui::Look::Secondary, 20);
        // The raising move goes one step forward: start one before the animal pressed.
        OnClick(b, button, [i](MainMenuController& m) {
            m.ButtonsArgument("buttondown");
            m.Checkcurrentanimal(i - 1);
            m.ButtonsArgument("nextanimalsa");
        });
    }
    b.menu->animalsa = list;
}

void AnimalArrows(MenuBuild& b, GameObject* window) {
    Button* prev = ui::AddButton(window, "PrevAnimal", "<", Centre({-kArrowX, kArrowY}, {72, 110}), ui::Look::Secondary, 44);
    Button* next = ui::AddButton(window, "NextAnimal", ">", Centre({kArrowX, kArrowY}, {72, 110}), ui::Look::Secondary, 44);
    OnClick(b, prev, [](MainMenuController& m) {
        m.ButtonsArgument("buttondown");
        m.ButtonsArgument("prevanimalsa");
    });
    OnClick(b, next, [](MainMenuController& m) {
        m.ButtonsArgument("buttondown");
        m.ButtonsArgument("nextanimalsa");
    });
    b.menu->PrevButtonanimals = prev->gameObject();
    b.menu->nextButtonanimal = next->gameObject();
}

void CloseAnimals(MainMenuController& m, const Ref<GameObject>& window) {
    Place::Show(window, false);
    Place::Show(m.MainMenuWindow, true);
}

// A price: the wallet's mark and the amount in its text.
Text* PriceTag(GameObject* parent, std::string name, const char* mark, Color colour, float x) {
    GameObject* icon = ui::AddImage(parent, name + "Mark", At({0, 0.5f}, {x, 0}, {36, 36}), colour)->gameObject();
    ui::AddText(icon, "Label", mark, Fill(), {22, ui::kTextDark});
    return ui::AddText(parent, std::move(name), "", At({0, 0.5f}, {x + 44, 0}, {120, 44}),
                       {30, colour, TextAnchor::MiddleLeft});
}

// The prices of one gallery, shown while that gallery is up; the texts carry the fields' names.
struct PriceFields {
    const char* group;
    const char* cashName;
    const char* diamondsName;
};

GameObject* Prices(GameObject* panel, const PriceFields& names, Ref<Text>& cash, Ref<Text>& diamonds) {
    GameObject* group = ui::AddElement(panel, names.group, Fill(), false);
    cash = PriceTag(group, names.cashName, "$", kCash, 16);
    diamonds = PriceTag(group, names.diamondsName, "D", kDiamond, 190);
    return group;
}

}  // namespace

void BuildAnimalGallery(MenuBuild& b) {
    MainMenuController& m = *b.menu;
    GameObject* window = Group(b.canvas, "AnimalsWindow", false);
    window->AddComponent<BannerRoom>();  // under the banner while one is up
    b.animalsWindow = window;
    Ref<GameObject> self(window);
    OnClick(b, AddHeader(window, "Farm animals"), [self](MainMenuController& c) { CloseAnimals(c, self); });
    AnimalList(b, window);
    GameObject* panels = ui::AddElement(window, "animalsPower", At({1, 1}, {-kEdge, -96}, {kStatWidth, 250}));
    for (std::size_t i = 0; i < b.shop.animals.size(); ++i)
        AddStatPanel(panels, "Stats" + std::to_string(i), b.shop.animals[i], b.shop.animalStats, kStatWidth);
    m.animalsPower = panels;
    AnimalArrows(b, window);
    for (std::size_t i = 0; i < b.shop.animals.size(); ++i) {
        m.animalsPrices.push_back(b.shop.animals[i].cash);
        m.animalsdiamondsPrices.push_back(b.shop.animals[i].diamonds);
    }
    // The main menu's animal button opens the gallery on its current animal.
    Transform* open = m.MainMenuWindow->transform()->Find("AnimalsButton");
    if (!open) {
        b.faults.push_back("menu: no AnimalsButton to open the animal gallery");
        return;
    }
    OnClick(b, open->gameObject()->GetComponent<Button>(), [self](MainMenuController& c) {
        Place::Show(self, true);
        c.animalassembler();
    });
}

void BuildShopBar(MenuBuild& b) {
    MainMenuController& m = *b.menu;
    GameObject* bar = ui::AddElement(b.canvas, "ShopBar", At({0.5f, 0}, {0, kEdge}, {560, 90}), false);
    GameObject* panel = ui::AddImage(bar, "purchaseScnerio", Fill(), ui::kPanel)->gameObject();
    GameObject* truckPrices =
        Prices(panel, {"TruckPrices", "PriceText", "PriceDiamonds"}, m.PriceText, m.PriceDiamonds);
    GameObject* animalPrices = Prices(panel, {"AnimalPrices", "PriceTextanimals", "PriceDiamondsanimals"},
                                      m.PriceTextanimals, m.PriceDiamondsanimals);
    Button* buy = ui::AddButton(panel, "BuyButton", "BUY", At({1, 0.5f}, {-10, 0}, {170, 70}));
    Button* use = ui::AddButton(bar, "equipButton", "USE", Fill(), ui::Look::Go, 36);
    m.purchaseScnerio = panel;
    m.equipButton = use->gameObject();
    for (std::size_t i = 0; i < b.shop.trucks.size(); ++i) {
        m.truckPrices.push_back(b.shop.trucks[i].cash);
        m.DiamondsPrices.push_back(b.shop.trucks[i].diamonds);
    }
    const Ref<GameObject> animals = b.animalsWindow;
    OnClick(b, buy, [animals](MainMenuController& c) {
        if (Shown(animals)) {
            c.Purchaseanimals();
        } else {
            c.ButtonsArgument("purchase");
            // A truck bought has no price: its list button drops the price overlay.
            GameObject* list = c.truckssa.get();
            const int i = c.truckindex;
            if (list && i >= 0 && i < list->transform()->childCount() && keys::Truck(i).Get() > 0)
                if (Transform* overlay = list->transform()->GetChild(i)->Find("PriceOverlay"))
                    overlay->gameObject()->SetActive(false);
        }
        c.Scoredisplay();
    });
    // Using an owned truck drives on to the big truck; an owned animal closes its gallery.
    OnClick(b, use, [animals](MainMenuController& c) {
        if (Shown(animals)) {
            CloseAnimals(c, animals);
            return;
        }
        c.GoToBigTruckSelection();
    });
    // The bar, with the right gallery's prices, is up with either gallery.
    auto* withTrucks = m.TruckSelectionUI->AddComponent<ShownWith>();
    withTrucks->others = {bar, truckPrices};
    auto* withAnimals = animals->AddComponent<ShownWith>();
    withAnimals->others = {bar, animalPrices, m.AnimalContent};
}

}  // namespace fh::content::menu::detail
