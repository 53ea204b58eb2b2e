#pragma once
#include <optional>
#include <span>

namespace fh::app {

// What the built-in player decides in the menu, from what the menu shows: the
// shop's prices and what is owned, the wallets, the level list.
namespace menu_choice {

struct ShopTruck {
    int cash = 0;
    int diamonds = 0;
    bool owned = false;
};

// The truck not owned with the lowest cash price (then the fewest diamonds, then
// the first in the gallery); none once every truck is owned.
std::optional<int> CheapestNotOwned(std::span<const ShopTruck> trucks);

enum class Wallet { Affords, ShortOfCash, ShortOfDiamonds };
// Diamonds come only with the start, so a truck short of them stays out of reach;
// one short only of cash can be reached with the cash video.
Wallet Afford(const ShopTruck& truck, int cash, int diamonds);

// The truck the gallery is taken to: the one to buy, else the last one owned (the
// newest the player has); none when nothing is owned.
std::optional<int> TruckToShow(std::span<const ShopTruck> trucks, std::optional<int> buying);

// The level played: the first one not finished, within the list (a stored value
// past its end replays the last level, one below 0 the first); -1 for an empty list.
int LevelToPlay(int firstUnfinished, int levelCount);

}  // namespace menu_choice

}  // namespace fh::app
