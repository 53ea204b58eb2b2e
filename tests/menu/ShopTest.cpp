/*
 * Checks browsing and buying trucks and animals against a menu that the fixture loads: which item
 * is shown, whether its prices or the use button appear, what a purchase takes, and where the
 * galleries stop. A typical test loads the menu, selects an item, presses a command by its text,
 * and then compares the stored keys with the controller's totals and the active objects. Stored
 * keys outlive RestartEngine, so two tests load the menu a second time to see what a later start
 * makes of them. Keys that should influence the start have to be written before LoadMenu.
 */
#include "MenuFixture.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

class ShopTest : public MenuFixture {
protected:
    // The command is plain text, so a misspelt one still compiles and reaches the controller as an
    // unknown command. The lambda holds its own copy of the string and does not depend on the
    // caller's.
    void Press(const std::string& command) {
        Do([this, command] { menu->ButtonsArgument(command); });
    }
    // Selection and assembly run in one action, in this order. The price, panel and button checks
    // that follow a call refer to truck i.
    void ShowTruck(int i) {
        Do([this, i] {
            menu->ChecktruckSelected(i);
            menu->truckAssembler();
        });
    }
    void ShowAnimal(int i) {
        Do([this, i] {
            menu->Checkcurrentanimal(i);
            menu->animalassembler();
        });
    }
    // Demands one panel up and the other down. With both shown or both hidden, this and
    // PricesShown are false together, so a half-finished switch fails whichever of the two a test
    // expects.
    bool UseButtonShown() const { return menu->equipButton->activeSelf() && !menu->purchaseScnerio->activeSelf(); }
    bool PricesShown() const { return menu->purchaseScnerio->activeSelf() && !menu->equipButton->activeSelf(); }
    // Relies on child order: the truck's button is the child of truckssa at the truck's index, and
    // the overlay is that button's second child.
    GameObject* PriceOverlay(int truck) const { return Child(Ref<GameObject>(Child(menu->truckssa, truck)), 1); }
    Button* TruckButton(int truck) const { return Child(menu->truckssa, truck)->GetComponent<Button>(); }
    // Each wallet is held twice, in a stored key and in the controller's static total. A payment
    // that reaches only one of the two fails here.
    void ExpectWallets(int cash, int diamonds) {
        EXPECT_EQ(keys::reward.Get(), cash);
        EXPECT_EQ(MainMenuController::totalCash(), cash);
        EXPECT_EQ(keys::Diamonds.Get(), diamonds);
        EXPECT_EQ(MainMenuController::totalDiamonds(), diamonds);
    }
};

TEST_F(ShopTest, FirstStartOwnsTruckZeroAndPricesEverythingElse) {
    LoadMenu();
    EXPECT_EQ(ShownChild(menu->trucks), 0);
    EXPECT_EQ(ShownChild(menu->truckspower), 0);
    EXPECT_TRUE(UseButtonShown());
    EXPECT_TRUE(TruckButton(0)->selected());
    // Ends with truck 5 selected, which the check after the restart depends on.
    for (int truck = 1; truck < 6; ++truck) {
        ShowTruck(truck);
        EXPECT_TRUE(PricesShown()) << truck;
        EXPECT_EQ(menu->PriceText->text(), std::to_string(menu->truckPrices[static_cast<size_t>(truck)]));
        EXPECT_EQ(menu->PriceDiamonds->text(), std::to_string(menu->DiamondsPrices[static_cast<size_t>(truck)]));
        EXPECT_TRUE(PriceOverlay(truck)->activeSelf());
        // Showing a truck is enough to store its index under both keys; it does not have to be
        // owned.
        EXPECT_EQ(keys::truckIndex.Get(), truck);
        EXPECT_EQ(keys::truckbf.Get(), truck);
    }
    // Starts at 0, unlike the truck loop, because no animal is owned at the first start.
    for (int animal = 0; animal < 3; ++animal) {
        ShowAnimal(animal);
        EXPECT_TRUE(PricesShown()) << animal;
        EXPECT_EQ(ShownChild(menu->animals), animal);
        EXPECT_EQ(menu->PriceTextanimals->text(), std::to_string(menu->animalsPrices[static_cast<size_t>(animal)]));
    }

    // The next start opens the gallery on the truck last shown.
    RestartEngine();
    LoadMenu();
    EXPECT_EQ(ShownChild(menu->trucks), 5);
    EXPECT_TRUE(PricesShown());
    EXPECT_EQ(menu->PriceText->text(), "150");
    EXPECT_TRUE(TruckButton(5)->selected());
}

TEST_F(ShopTest, BuyingTruckFourPaysBothWalletsAndMarksItOwned) {
    LoadMenu();
    ShowTruck(4);
    Press("purchase");
    // An owned truck's key holds a number above 0, here the truck's own index. Truck 0 is the
    // exception and holds 1, since 0 means not owned.
    EXPECT_EQ(keys::Truck(4).Get(), 4);
    EXPECT_FALSE(menu->Truckindexxred[4]->activeSelf());
    EXPECT_TRUE(menu->Truckindexxred[3]->activeSelf());
    // From 200 cash and 5 diamonds, a price of 150 and 2 leaves 50 and 3.
    ExpectWallets(50, 3);
    EXPECT_TRUE(UseButtonShown());
    EXPECT_TRUE(TruckButton(4)->selected());

    ShowTruck(5);  // the same prices, with 50 cash left
    // The 3 diamonds left would cover the price of 2, but 50 cash does not cover 150. The refusal
    // must leave both wallets whole, not take the diamonds alone.
    Press("purchase");
    EXPECT_EQ(keys::Truck(5).Get(), 0);
    ExpectWallets(50, 3);
    EXPECT_TRUE(PricesShown());

    RestartEngine();  // the marker stays hidden on later starts
    LoadMenu();
    EXPECT_FALSE(menu->Truckindexxred[4]->activeSelf());
    EXPECT_TRUE(menu->Truckindexxred[5]->activeSelf());
}

// The first two fields are the price of truck 1, not the player's totals; the last is the expected
// outcome.
struct PriceCase {
    int cash, diamonds;
    bool bought;
};

class Affordable : public ShopTest, public ::testing::WithParamInterface<PriceCase> {};

// Totals of 200 cash and 5 diamonds against truck 1's price.
TEST_P(Affordable, BuysOnlyWithEnoughOfBoth) {
    const PriceCase c = GetParam();
    // Each list has one entry per truck, and only index 1 carries the price under test.
    LoadMenu({.truckPrices = {0, c.cash, 0, 0, 0, 0}, .truckDiamonds = {0, c.diamonds, 0, 0, 0, 0}});
    ShowTruck(1);
    Press("purchase");
    EXPECT_EQ(keys::Truck(1).Get() > 0, c.bought);
    if (c.bought)
        ExpectWallets(200 - c.cash, 5 - c.diamonds);
    else
        ExpectWallets(200, 5);
}

// The rows sit on the limits. A price equal to both totals is bought and leaves 0 and 0; one cash
// or one diamond too many is refused even when the other price is 0; a price of 0 and 0 still
// counts as a purchase.
INSTANTIATE_TEST_SUITE_P(Table, Affordable,
                         ::testing::Values(PriceCase{200, 5, true}, PriceCase{201, 0, false}, PriceCase{0, 6, false},
                                           PriceCase{199, 4, true}, PriceCase{0, 0, true}));

TEST_F(ShopTest, AnAnimalIsBoughtOnceAndUsedAfter) {
    LoadMenu();
    ShowAnimal(1);
    EXPECT_EQ(menu->PriceTextanimals->text(), "60");
    EXPECT_EQ(menu->PriceDiamondsanimals->text(), "1");
    Do([this] { menu->Purchaseanimals(); });
    EXPECT_EQ(keys::Animal(1).Get(), 1);
    EXPECT_EQ(keys::animalindex.Get(), 1);
    EXPECT_TRUE(UseButtonShown());
    // 200 less 60 cash and 5 less 1 diamond.
    ExpectWallets(140, 4);
    Do([this] { menu->Purchaseanimals(); });  // owned: not paid for again
    ExpectWallets(140, 4);
    // Truck 0 is owned from the first start, so the same purchase command must change neither
    // wallet nor its stored 1.
    ShowTruck(0);
    Press("purchase");
    ExpectWallets(140, 4);
    EXPECT_EQ(keys::Truck(0).Get(), 1);
}

// The selection is set to `from`, the command is pressed once, and the index must then be `to`.
// The `animal` flag decides which gallery's index, objects and arrows are compared.
struct EndCase {
    const char* command;
    bool animal;
    int from, to;
    const char* hiddenArrow;  // null: both arrows shown
};

class GalleryEnds : public ShopTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GalleryEnds, StopAtTheEndsAndHideThatArrow) {
    const EndCase c = GetParam();
    LoadMenu();
    Do([this, c] {
        if (c.animal)
            menu->Checkcurrentanimal(c.from);
        else
            menu->ChecktruckSelected(c.from);
    });
    Press(c.command);
    EXPECT_EQ(c.animal ? menu->animalIndex : menu->truckindex, c.to);
    EXPECT_EQ(ShownChild(c.animal ? menu->animals : menu->trucks), c.to);
    const Ref<GameObject>& next = c.animal ? menu->nextButtonanimal : menu->nextbutton;
    const Ref<GameObject>& prev = c.animal ? menu->PrevButtonanimals : menu->prevbutton;
    // A std::string must not be built from a null pointer, so a case without a hidden arrow needs
    // the fallback before the comparisons.
    const std::string hidden = c.hiddenArrow ? c.hiddenArrow : "";
    EXPECT_EQ(next->activeSelf(), hidden != "next");
    EXPECT_EQ(prev->activeSelf(), hidden != "prev");
}

// Two rows start outside the gallery. Stepping back from 40 must give 5; bringing 40 into range
// first and then stepping would give 4 and fail. Stepping back from -7 must give 0.
INSTANTIATE_TEST_SUITE_P(
    Table, GalleryEnds,
    ::testing::Values(EndCase{"nextTruck", false, 5, 5, "next"}, EndCase{"nextTruck", false, 4, 5, "next"},
                      EndCase{"prevTruck", false, 0, 0, "prev"}, EndCase{"nextTruck", false, 2, 3, nullptr},
                      EndCase{"prevTruck", false, 40, 5, "next"}, EndCase{"prevanimals", true, 0, 0, "prev"},
                      EndCase{"nextanimals", true, 2, 2, "next"}, EndCase{"nextanimals", true, 0, 1, nullptr},
                      EndCase{"prevanimals", true, -7, 0, "prev"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ShopTest, SmallCommands) {
    LoadMenu();
    auto height = [this](int i) { return Child(menu->animalsa, i)->GetComponent<RectTransform>()->anchoredPosition(); };
    EXPECT_EQ(height(0).y, MainMenuController::kRaisedAnimalButtonY) << "the gallery opens on animal 0";
    Press("nextanimalsa");
    EXPECT_EQ(height(1).y, MainMenuController::kRaisedAnimalButtonY);
    // The horizontal place is checked as well, so a raise that resets x to 0 does not pass.
    EXPECT_EQ(height(1).x, 10.0f);
    Do("ButtonsArgument(buttondown)");  // the form a button binds
    EXPECT_EQ(height(1).y, MainMenuController::kLoweredAnimalButtonY);

    ShowTruck(3);
    Press("Buy");
    // Buy puts the shown truck's index in the static currentveh and hides the truck gallery, which
    // is why the gallery is switched on again before the next step.
    EXPECT_EQ(MainMenuController::currentveh(), 3);
    EXPECT_FALSE(menu->trucks->activeSelf());

    menu->trucks->SetActive(true);
    ShowTruck(0);
    // Truck 0 is owned and may already show the use button. Both panels are set the wrong way
    // round by hand, so the check can only pass through what SSS does.
    menu->equipButton->SetActive(false);
    menu->purchaseScnerio->SetActive(true);
    Press("SSS");
    EXPECT_TRUE(UseButtonShown());

    Press("nextTruckX");  // not a command
    EXPECT_EQ(menu->truckindex, 0);
}

// Stored values and designer lists that do not match the gallery are held to it.
TEST_F(ShopTest, OutOfRangeValuesAreClampedOrRefused) {
    // Written before the menu loads, because the start reads them. The 12 is held to 5, the last
    // truck, and the 9 to 2, the last animal.
    keys::truckbf.Set(12);
    keys::lvl.Set(9);
    keys::Truck(5).Set(5);
    // Three entries for six trucks leave indexes 3 to 5 without a price.
    LoadMenu({.truckPrices = {0, 100, -50}, .truckDiamonds = {0, 1, 0}});
    EXPECT_TRUE(Warned("stored truckbf 12 is outside 0..5; using 5"));
    EXPECT_EQ(ShownChild(menu->trucks), 5);
    EXPECT_EQ(ShownChild(menu->animals), 2);
    EXPECT_EQ(menu->animalIndex, 2);

    ShowTruck(3);  // no price for it
    EXPECT_TRUE(Logged("MainMenuController.truckPrices[3] is missing (3 entries)"));
    Press("purchase");
    EXPECT_EQ(keys::Truck(3).Get(), 0);
    ShowTruck(2);  // a price below 0 would pay the player
    Press("purchase");
    EXPECT_TRUE(Logged("MainMenuController.truckPrices[2] is -50, below 0; not for sale"));
    EXPECT_EQ(keys::Truck(2).Get(), 0);
    // Neither refused purchase may have touched a wallet.
    ExpectWallets(200, 5);
}

TEST_F(ShopTest, AShortMarkerListIsReported) {
    // Owning truck 5 makes the start look for its marker, while the list cut to three entries ends
    // at index 2.
    keys::Truck(5).Set(5);
    LoadMenu({.extra = [](Scene&, MainMenuController& m) { m.Truckindexxred.resize(3); }});
    EXPECT_TRUE(Logged("MainMenuController.Truckindexxred[5] is missing (3 entries)"));
}

TEST_F(ShopTest, AnEmptyGalleryShowsNothingAndSaysSo) {
    LoadMenu({.trucks = 0, .animals = 0});
    // With no entries there is no index to clamp to, so even a stored 0 is reported.
    EXPECT_TRUE(Logged("stored truckbf 0 has nothing to pick from (0 entries)"));
    Press("nextTruck");
    Press("prevanimals");
    EXPECT_TRUE(Logged("trucks has nothing to show"));
    EXPECT_TRUE(Logged("animals has nothing to show"));
}

}  // namespace
}  // namespace fh::test
