#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/autoplay/MenuChoices.h"

namespace fh::app {
namespace {

using menu_choice::ShopTruck;
using menu_choice::Wallet;

// The truck bought is the cheapest one still to own, whatever the gallery order;
// equal cash prices go to the fewer diamonds, then to the first.
TEST(MenuChoicesTest, CheapestNotOwned) {
    struct Case {
        std::vector<ShopTruck> trucks;
        std::optional<int> expected;
    } cases[] = {
        {{{0, 0, true}, {150, 1, false}, {900, 0, false}}, 1},
        {{{0, 0, true}, {150, 1, true}, {900, 0, false}}, 2},
        {{{0, 0, true}, {2000, 0, false}, {900, 0, false}, {1600, 0, false}}, 2},
        {{{0, 0, true}, {900, 2, false}, {900, 1, false}, {900, 1, false}}, 2},
        {{{0, 0, false}, {150, 1, false}}, 0},  // a free truck not yet owned
        {{{0, 0, true}, {150, 1, true}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(menu_choice::CheapestNotOwned(c.trucks), c.expected);
}

// Both prices are paid together: exactly the price affords it, one less of either does not.
TEST(MenuChoicesTest, AffordNeedsCashAndDiamondsTogether) {
    const ShopTruck truck{150, 1, false};
    EXPECT_EQ(menu_choice::Afford(truck, 150, 1), Wallet::Affords);
    EXPECT_EQ(menu_choice::Afford(truck, 149, 1), Wallet::ShortOfCash);
    EXPECT_EQ(menu_choice::Afford(truck, 150, 0), Wallet::ShortOfDiamonds);
    // Short of both: the cash video would not be enough.
    EXPECT_EQ(menu_choice::Afford(truck, 0, 0), Wallet::ShortOfDiamonds);
}

TEST(MenuChoicesTest, TruckToShowIsTheOneBoughtElseTheLastOwned) {
    const std::vector<ShopTruck> trucks{{0, 0, true}, {150, 1, false}, {900, 0, true}, {1600, 0, false}};
    EXPECT_EQ(menu_choice::TruckToShow(trucks, 3), 3);
    EXPECT_EQ(menu_choice::TruckToShow(trucks, std::nullopt), 2);
    EXPECT_EQ(menu_choice::TruckToShow(trucks, 4), 2);  // past the gallery: not taken there
    const std::vector<ShopTruck> none{{0, 0, false}};
    EXPECT_EQ(menu_choice::TruckToShow(none, std::nullopt), std::nullopt);
}

// "lvl" is 0-based; with 20 levels, 20 is past the last one.
TEST(MenuChoicesTest, LevelToPlayStaysInTheList) {
    struct Case {
        int lvl, count, expected;
    } cases[] = {{0, 20, 0}, {3, 20, 3}, {19, 20, 19}, {20, 20, 19}, {1000, 20, 19}, {-1, 20, 0}, {0, 0, -1}, {5, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(menu_choice::LevelToPlay(c.lvl, c.count), c.expected) << "lvl " << c.lvl << " of " << c.count;
}

}  // namespace
}  // namespace fh::app
