/*
 * Turns the shop's JSON text into a checked ShopTable, or into error lines and no table. Stat
 * names are read first, because the length of those lists fixes how many stats a truck or an
 * animal must carry. Helpers signal a fault by throwing TableError. Inside a gallery it is caught
 * per entry, so several bad entries are reported in one go; elsewhere it ends the reading. The
 * error list is shared with the caller and only appended to.
 */
#include "content/menu/ShopTable.h"

#include <climits>
#include <string>
#include <utility>

#include "content/data/DataTables.h"
#include "content/data/TableField.h"

namespace fh::content::menu {

namespace {

constexpr const char* kShopTableFile = "shop.json";
constexpr int kMaxStat = 100;
constexpr float kMaxModelSize = 20;  // metres: anything larger would not fit the preview

// "trucks[3] \"Hay Hauler\"": how an error line names an entry.
std::string EntryName(const TableField& entry) {
    std::string name = entry.path();
    if (entry.Has("name")) {
        try {
            name += " \"" + entry["name"].String() + "\"";
        } catch (const TableError&) {
            // the name's own fault is reported where it is read
        }
    }
    return name;
}

// "shop.json: trucks[3].cash: ..." becomes "shop.json: trucks[3] \"Hay Hauler\": cash: ...".
std::string NamedByTitle(std::string line, const TableField& entry) {
    const std::string& path = entry.path();
    std::size_t at = line.find(path);
    if (at == std::string::npos) return line;
    std::size_t end = at + path.size();
    bool member = end < line.size() && line[end] == '.';
    // For a member's fault the dot goes too, since ": " takes its place. A fault on the entry
    // itself keeps the text after the path: "trucks[3]: ..." becomes "trucks[3] \"Hay Hauler\":
    // ...".
    line.replace(at, member ? path.size() + 1 : path.size(), EntryName(entry) + (member ? ": " : ""));
    return line;
}

int Price(const TableField& entry, std::string_view key) {
    TableField field = entry[key];
    // The full int range is let through so that a negative price gets the message below. Zero is a
    // valid price.
    int value = field.Int(INT_MIN, INT_MAX);
    if (value < 0) field.Fail("a price below 0 (" + std::to_string(value) + ")");
    return value;
}

std::vector<std::string> Names(const TableField& list) {
    std::vector<std::string> names;
    for (const TableField& item : list.Items(1)) names.push_back(item.String());
    return names;
}

// The first fault throws, so one entry adds at most one error line however many fields are wrong.
ShopItem ReadItem(const TableField& entry, std::size_t statCount) {
    ShopItem item;
    item.name = entry["name"].String();
    item.cash = Price(entry, "cash");
    item.diamonds = Price(entry, "diamonds");
    TableField stats = entry["stats"];
    std::vector<TableField> values = stats.Items();
    // Values match the stat names by position, so the counts must agree: two values under three
    // names fail with "2 stats for 3 stat names".
    if (values.size() != statCount)
        stats.Fail(std::to_string(values.size()) + " stats for " + std::to_string(statCount) + " stat names");
    for (const TableField& v : values) item.stats.push_back(v.Int(0, kMaxStat));
    item.colour = entry["colour"].Colour();
    item.size = entry["size"].Vec3(0.1f, kMaxModelSize);
    return item;
}

// Each entry on its own: one bad entry does not hide the faults of the next.
std::vector<ShopItem> ReadGallery(const TableField& list, std::size_t minCount, std::size_t statCount,
                                  std::vector<std::string>& errors) {
    std::vector<ShopItem> items;
    for (const TableField& entry : list.Items(minCount)) {
        try {
            items.push_back(ReadItem(entry, statCount));
        } catch (const TableError& e) {
            // The bad entry is left out, which shifts later indexes, but the added line makes
            // ReadShopTable drop the whole table.
            errors.push_back(NamedByTitle(e.what(), entry));
        }
    }
    return items;
}

std::vector<Material> ReadLooks(const TableField& list, std::size_t minCount) {
    std::vector<Material> looks;
    for (const TableField& entry : list.Items(minCount)) looks.push_back({entry["name"].String(), entry["colour"].Colour(), ""});
    return looks;
}

// A list whose length a selector relies on.
std::vector<Material> ReadLooks(const TableField& list, std::size_t exactCount, std::string_view forWhom) {
    std::vector<TableField> items = list.Items();
    if (items.size() != exactCount)
        list.Fail(std::to_string(items.size()) + " looks; " + std::string(forWhom) + " chooses among " +
                  std::to_string(exactCount));
    // Two arguments pick the overload above, so this is not recursion.
    return ReadLooks(list, exactCount);
}

void ReadAllLooks(const TableField& looks, ShopTable& table) {
    // At least one look is needed: the gallery trucks are built wearing truckLooks[0].
    table.truckLooks = ReadLooks(looks["truck"], 1);
    // The same constant becomes the selectors' MaxLength in the preview stage, so list and
    // selector must stay equal in length.
    table.bigTruckLooks = ReadLooks(looks["bigTruck"], ShopTable::kVehicleLooks, "the big truck's selector");
    TableField heli = looks["helicopter"];
    const char* forHeli = "the helicopter's selector";
    table.helicopterBody = ReadLooks(heli["body"], ShopTable::kVehicleLooks, forHeli);
    table.helicopterMainRotor = ReadLooks(heli["mainRotor"], ShopTable::kVehicleLooks, forHeli);
    table.helicopterTailRotor = ReadLooks(heli["tailRotor"], ShopTable::kVehicleLooks, forHeli);
}

}  // namespace

std::optional<ShopTable> ReadShopTable(std::string_view text, std::string_view source,
                                       std::vector<std::string>& errors) {
    // The caller's list may already hold faults: with two on entry, only a third one refuses this
    // table.
    const std::size_t before = errors.size();
    ShopTable table;
    try {
        nlohmann::json json = TableField::Parse(text, source);
        TableField root(json, source);
        table.truckStats = Names(root["truckStats"]);
        table.animalStats = Names(root["animalStats"]);
        table.trucks = ReadGallery(root["trucks"], ShopTable::kMinTrucks, table.truckStats.size(), errors);
        table.animals = ReadGallery(root["animals"], 1, table.animalStats.size(), errors);
        ReadAllLooks(root["looks"], table);
    } catch (const TableError& e) {
        // Gallery faults gathered before this one stay in the list, but the sections after it go
        // unread.
        errors.emplace_back(e.what());
    }
    if (errors.size() != before) return std::nullopt;
    return table;
}

std::optional<ShopTable> ReadBuiltInShopTable(std::vector<std::string>& errors) {
    std::optional<std::string_view> text = data::Table(kShopTableFile, errors);
    if (!text) return std::nullopt;
    return ReadShopTable(*text, kShopTableFile, errors);
}

}  // namespace fh::content::menu
