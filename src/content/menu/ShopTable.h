#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/graphics/Material.h"

namespace fh::content::menu {

// One item of a shop gallery: its prices, the stats its panel shows (one per
// name of the gallery's stat list) and the shape and colour of its model.
struct ShopItem {
    std::string name;
    int cash = 0;
    int diamonds = 0;
    std::vector<int> stats;  // 0..100 each
    Color colour;
    Vector3 size;  // width, height, length in metres
};

// The shop: the truck and animal galleries, and the looks the three selectors
// cycle through. The menu shows them; the level puts the chosen looks on its
// vehicles, so both read the same table.
struct ShopTable {
    // The truck list marks trucks 1 to 10 as not owned: the gallery has at least 11.
    static constexpr std::size_t kMinTrucks = 11;
    // The big truck's and the helicopter's selectors choose among this many looks.
    static constexpr std::size_t kVehicleLooks = 6;

    std::vector<std::string> truckStats, animalStats;
    std::vector<ShopItem> trucks, animals;
    std::vector<Material> truckLooks;
    std::vector<Material> bigTruckLooks;
    std::vector<Material> helicopterBody, helicopterMainRotor, helicopterTailRotor;
};

// Reads and checks a shop table (JSON text named `source` in error lines). Every
// fault is one line that names the entry: a price below 0, stats that do not
// match the gallery's stat names, a look list of the wrong length. With any
// fault there is no table.
std::optional<ShopTable> ReadShopTable(std::string_view text, std::string_view source,
                                       std::vector<std::string>& errors);
// The table built into the game (src/content/data/shop.json).
std::optional<ShopTable> ReadBuiltInShopTable(std::vector<std::string>& errors);

}  // namespace fh::content::menu
