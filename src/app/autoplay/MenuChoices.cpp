/*
 * Pure decisions over the values passed in, with no state kept between calls: gallery answers are
 * indexes into the given span, and an empty result or -1 means there is nothing to choose.
 */
#include "app/autoplay/MenuChoices.h"

#include <algorithm>
#include <tuple>

namespace fh::app::menu_choice {

std::optional<int> CheapestNotOwned(std::span<const ShopTruck> trucks) {
    std::optional<int> best;
    for (size_t i = 0; i < trucks.size(); ++i) {
        const ShopTruck& t = trucks[i];
        if (t.owned) continue;
        if (best) {
            const ShopTruck& b = trucks[static_cast<size_t>(*best)];
            // Skipping on >= lets the earlier truck win a full tie: after (500, 2), another (500,
            // 2) is passed over but (500, 1) takes its place.
            if (std::tie(t.cash, t.diamonds) >= std::tie(b.cash, b.diamonds)) continue;
        }
        best = static_cast<int>(i);
    }
    return best;
}

Wallet Afford(const ShopTruck& truck, int cash, int diamonds) {
    // Diamonds come first, so a truck short of both reports ShortOfDiamonds.
    if (diamonds < truck.diamonds) return Wallet::ShortOfDiamonds;
    if (cash < truck.cash) return Wallet::ShortOfCash;
    return Wallet::Affords;
}

std::optional<int> TruckToShow(std::span<const ShopTruck> trucks, std::optional<int> buying) {
    if (buying && *buying >= 0 && static_cast<size_t>(*buying) < trucks.size()) return buying;
    for (size_t i = trucks.size(); i-- > 0;)
        if (trucks[i].owned) return static_cast<int>(i);
    return std::nullopt;
}

int LevelToPlay(int firstUnfinished, int levelCount) {
    if (levelCount <= 0) return -1;
    return std::clamp(firstUnfinished, 0, levelCount - 1);
}

}  // namespace fh::app::menu_choice
