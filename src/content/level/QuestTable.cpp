/*
 * Turns the quest table's JSON text into a QuestTable, then checks that table against the world's
 * anchors and the level's rules. ReadQuestTable parses the text and hands its sections to readers;
 * a reader that meets a bad value adds a line to the caller's error list and mostly carries on, so
 * one pass can report several faults. Missing markers are worked out from given ones as a quest is
 * read. CheckQuestTable runs afterwards and uses the flags set during reading to skip what was
 * already reported.
 */
#include "content/level/QuestTable.h"

#include <climits>
#include <cmath>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "level/TargetRules.h"

namespace fh::content::level {

using Json = nlohmann::json;

MarkerAt MarkerAt::Moved(Vector3 local) const {
    MarkerAt moved = *this;
    // The step is turned by this marker's own turn before it is added, because offset is kept in
    // the anchor's frame. With turn 90, a local step of (0, 0, -8) adds (-8, 0, 0) to the offset.
    moved.offset = offset + Quaternion::Euler(0, turn, 0) * local;
    return moved;
}

MarkerPlace Resolve(const Anchor& anchor, const MarkerAt& marker) {
    Quaternion facing = Quaternion::Euler(0, anchor.yaw, 0);
    float yaw = anchor.yaw + marker.turn;
    // The offset is rotated by the anchor's yaw alone; the marker's turn changes only which way it
    // faces. The yaw is a plain sum and is not wrapped: an anchor at 270 with a turn of 180 gives
    // 450.
    return {anchor.position + facing * marker.offset, Quaternion::Euler(0, yaw, 0), yaw};
}

namespace {

// Derived places, in the frame of the marker they come from. The vehicle is put
// 8 m behind the pick-up when it is done, and 7 m past the drop-off for the
// unloading scene: both outside the 8 m volumes, so a vehicle left standing
// there never sets a later quest's point off.
constexpr Vector3 kResumeFromPickUp{0, 0, -8};
constexpr Vector3 kAnimalFromPickUp{4, 0, 3};
constexpr Vector3 kUnloadFromDropOff{0, 0, 7};
// The vehicle entry volume 12 m to the driver's right, where the farm's trucks
// park: clear of the 8 m volume, so the driver handed the quest walks into it.
constexpr Vector3 kVehicleEntryFromDriver{12, 0, 0};

// Collects the faults of one table, each on one line that names where it is.
class Faults {
public:
    // Both arguments are kept as a view and a reference, so they must outlive this object.
    Faults(std::string_view source, std::vector<std::string>& out) : source_(source), out_(out) {}

    void Table(const std::string& what) { out_.push_back(std::string(source_) + ": " + what); }
    void Quest(int index, const std::string& title, const std::string& field, const std::string& what) {
        std::string who = "quest " + std::to_string(index) + (title.empty() ? "" : " \"" + title + "\"");
        out_.push_back(std::string(source_) + ": " + who + ": " + field + ": " + what);
    }
    // Counts the whole list, including lines that were there before this object, so callers
    // compare the count before and after their work instead of testing for 0.
    std::size_t count() const { return out_.size(); }

private:
    std::string_view source_;
    std::vector<std::string>& out_;
};

// A value as the error line quotes it, cut short when long.
std::string Shown(const Json& v) {
    std::string text = v.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

bool ReadInt(const Json& v, int& out) {
    // The parser stores non-negative whole numbers as unsigned, so they are tested first and
    // compared as unsigned; 3000000000 is refused here rather than wrapping in the cast. A number
    // written with a fraction, such as 5.0, is refused too. On failure out is left as it was.
    if (v.is_number_unsigned()) {
        auto n = v.get<unsigned long long>();
        if (n > static_cast<unsigned long long>(INT_MAX)) return false;
        out = static_cast<int>(n);
        return true;
    }
    if (!v.is_number_integer()) return false;
    auto n = v.get<long long>();
    if (n < INT_MIN || n > INT_MAX) return false;
    out = static_cast<int>(n);
    return true;
}

bool ReadFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // The bound is tested on the double, before narrowing; 1000000 itself still passes.
    if (!std::isfinite(d) || std::fabs(d) > 1e6) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadVector(const Json& v, Vector3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    // Elements are written as they are read, so a failure part-way leaves the earlier ones
    // changed: [1, 2, "x"] sets x and y, then returns false.
    for (int i = 0; i < 3; ++i)
        if (!ReadFloat(v[static_cast<std::size_t>(i)], out[i])) return false;
    return true;
}

// "anchor_name", or {"anchor": "anchor_name", "offset": [x, y, z], "turn": degrees}.
// The error text is empty on success.
std::string ReadMarker(const Json& v, MarkerAt& out) {
    if (v.is_string()) {
        out.anchor = v.get<std::string>();
        return out.anchor.empty() ? "an anchor name, not an empty text" : "";
    }
    if (!v.is_object()) return Shown(v) + " is neither an anchor name nor {\"anchor\", \"offset\", \"turn\"}";
    for (auto& [key, value] : v.items()) {
        if (key == "anchor") {
            if (!value.is_string() || value.get<std::string>().empty()) return "anchor: " + Shown(value) + " is not an anchor name";
            out.anchor = value.get<std::string>();
        } else if (key == "offset") {
            if (!ReadVector(value, out.offset)) return "offset: " + Shown(value) + " is not [x, y, z] in metres";
        } else if (key == "turn") {
            if (!ReadFloat(value, out.turn)) return "turn: " + Shown(value) + " is not a number of degrees";
        } else {
            return "\"" + key + "\" is not a field of a marker (anchor, offset, turn)";
        }
    }
    return out.anchor.empty() ? "anchor is missing" : "";
}

// Pairs each marker's name in the JSON with its member. ReadMarkers looks names up here and
// CheckQuest walks the same list, so a marker added to QuestMarkers is neither read nor checked
// against the world until it has a row here.
const std::vector<std::pair<const char*, MarkerAt QuestMarkers::*>>& MarkerFields() {
    static const std::vector<std::pair<const char*, MarkerAt QuestMarkers::*>> fields = {
        {"pickUp", &QuestMarkers::pickUp},
        {"dropOff", &QuestMarkers::dropOff},
        {"delivery", &QuestMarkers::delivery},
        {"resume", &QuestMarkers::resume},
        {"animal", &QuestMarkers::animal},
        {"loadLineUp", &QuestMarkers::loadLineUp},
        {"unloadLineUp", &QuestMarkers::unloadLineUp},
        {"vehicleEntry", &QuestMarkers::vehicleEntry},
        {"characterStart", &QuestMarkers::characterStart},
    };
    return fields;
}

void ReadMarkers(const Json& v, int index, QuestEntry& quest, Faults& faults) {
    if (!v.is_object()) {
        faults.Quest(index, quest.title, "markers", Shown(v) + " is not an object of markers");
        return;
    }
    for (auto& [key, value] : v.items()) {
        MarkerAt QuestMarkers::*field = nullptr;
        for (auto& [name, member] : MarkerFields())
            if (key == name) field = member;
        if (!field) {
            faults.Quest(index, quest.title, "markers." + key, "not a marker of a quest");
            continue;
        }
        std::string error = ReadMarker(value, quest.markers.*field);
        if (!error.empty()) faults.Quest(index, quest.title, "markers." + key, error);
    }
}

// The places not given, from the ones that are.
// The places not given, from the ones that are. Only given places are checked
// against the world: a derived one names the same anchor as its source.
void Derive(MarkerAt& marker, const MarkerAt& from, Vector3 local) {
    // A marker from the table is kept, and nothing is made from a source that is itself missing.
    if (marker.given() || !from.given()) return;
    marker = from.Moved(local);
    // Set after the copy, which brings over the source's own flag; CheckAnchor passes over markers
    // that carry it.
    marker.derived = true;
}

void DeriveMarkers(QuestEntry& quest) {
    QuestMarkers& m = quest.markers;
    Derive(m.resume, m.pickUp, kResumeFromPickUp);
    Derive(m.animal, m.pickUp, kAnimalFromPickUp);
    Derive(m.loadLineUp, m.pickUp, {});
    Derive(m.unloadLineUp, m.dropOff, kUnloadFromDropOff);
    // Without a known driver there is no anchor name to build, so the last two markers stay as
    // read. CheckQuest reports the number itself if the quest was otherwise read without a fault.
    if (quest.character < 0 || quest.character > 2) return;
    // The scene checks the drivers' places itself.
    MarkerAt driver{"spawn_driver_" + std::to_string(quest.character), {}, 0};
    Derive(m.vehicleEntry, driver, kVehicleEntryFromDriver);
    Derive(m.characterStart, driver, {});
}

// The field keeps its default of 0 when it is missing or wrong; the fault added here is what makes
// ReadQuest mark the quest incomplete.
void ReadIntField(const Json& q, const char* key, int index, QuestEntry& quest, int& out, Faults& faults) {
    auto it = q.find(key);
    if (it == q.end()) {
        faults.Quest(index, quest.title, key, "is missing");
        return;
    }
    if (!ReadInt(*it, out)) faults.Quest(index, quest.title, key, Shown(*it) + " is not a whole number");
}

void ReadStrings(const Json& v, const char* key, int index, QuestEntry& quest, std::vector<std::string>& out,
                 Faults& faults) {
    if (!v.is_array()) {
        faults.Quest(index, quest.title, key, Shown(v) + " is not a list of texts");
        return;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string()) {
            faults.Quest(index, quest.title, std::string(key) + "[" + std::to_string(i) + "]",
                         Shown(v[i]) + " is not a text");
            // Bad items are left out, so the kept ones move up: ["a", 5, "b"] gives two lines and
            // a fault for item 1.
            continue;
        }
        out.push_back(v[i].get<std::string>());
    }
}

// Has to match the fields ReadQuest reads: a key missing from this set is reported as a fault even
// if ReadQuest handles it.
const std::set<std::string>& QuestKeys() {
    static const std::set<std::string> keys = {"title", "description", "type", "character", "animal",
                                               "prize", "markers", "dialog", "pickUpCutsceneTime"};
    return keys;
}

QuestEntry ReadQuest(const Json& q, int index, Faults& faults) {
    QuestEntry quest;
    // Compared with the count at the end to set complete, since the list may already hold faults
    // from other quests.
    std::size_t before = faults.count();
    if (!q.is_object()) {
        faults.Quest(index, "", "quest", Shown(q) + " is not an object");
        quest.complete = false;
        return quest;
    }
    // The title is read first so that later faults of this quest can quote it.
    if (auto it = q.find("title"); it != q.end() && it->is_string()) quest.title = it->get<std::string>();
    else faults.Quest(index, "", "title", it == q.end() ? "is missing" : Shown(*it) + " is not a text");
    for (auto& [key, value] : q.items())
        if (!QuestKeys().count(key)) faults.Quest(index, quest.title, key, "is not a field of a quest");
    // The description, the dialog and the cutscene time may be absent without a fault; the
    // cutscene time then stays at 4 seconds.
    if (auto it = q.find("description"); it != q.end()) {
        if (it->is_string()) quest.description = it->get<std::string>();
        else faults.Quest(index, quest.title, "description", Shown(*it) + " is not a text");
    }
    ReadIntField(q, "type", index, quest, quest.type, faults);
    ReadIntField(q, "character", index, quest, quest.character, faults);
    ReadIntField(q, "animal", index, quest, quest.animal, faults);
    // ReadInt accepts negative numbers, so the sign is tested separately: -5 is stored in prize
    // and also reported.
    if (auto it = q.find("prize"); it == q.end()) faults.Quest(index, quest.title, "prize", "is missing");
    else if (!ReadInt(*it, quest.prize) || quest.prize < 0)
        faults.Quest(index, quest.title, "prize", Shown(*it) + " is not a whole number of coins (0 or more)");
    if (auto it = q.find("pickUpCutsceneTime"); it != q.end() &&
                                                (!ReadFloat(*it, quest.pickUpCutsceneTime) || quest.pickUpCutsceneTime <= 0))
        faults.Quest(index, quest.title, "pickUpCutsceneTime", Shown(*it) + " is not a number of seconds above 0");
    if (auto it = q.find("markers"); it == q.end()) faults.Quest(index, quest.title, "markers", "is missing");
    else ReadMarkers(*it, index, quest, faults);
    if (auto it = q.find("dialog"); it != q.end()) ReadStrings(*it, "dialog", index, quest, quest.dialog, faults);
    // Has to follow both the markers and the character, because it works from given markers and
    // builds the driver's anchor name from the character number.
    DeriveMarkers(quest);
    quest.complete = faults.count() == before;
    return quest;
}

void ReadAnimalKinds(const Json& v, QuestTable& table, Faults& faults) {
    std::size_t before = faults.count();
    if (!v.is_array() || v.empty()) {
        faults.Table("animalKinds: " + Shown(v) + " is not a list of animal kinds");
        table.animalKindsRead = false;
        return;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::string field = "animalKinds[" + std::to_string(i) + "]";
        const Json& k = v[i];
        AnimalKind kind;
        if (!k.is_object() || !k.contains("name") || !k["name"].is_string()) {
            faults.Table(field + ": " + Shown(k) + " is not {\"name\", \"size\", \"color\"}");
        } else {
            kind.name = k["name"].get<std::string>();
            Vector3 colour{1, 1, 1};
            if (k.contains("size") && (!ReadVector(k["size"], kind.size) || kind.size.x <= 0 || kind.size.y <= 0 ||
                                       kind.size.z <= 0))
                faults.Table(field + ".size: " + Shown(k["size"]) + " is not [width, height, length] above 0");
            if (k.contains("color") && !ReadVector(k["color"], colour))
                faults.Table(field + ".color: " + Shown(k["color"]) + " is not [red, green, blue]");
            // Colour parts outside 0 to 1 are clamped without a fault, so [1.5, 0, 0] becomes
            // plain red; alpha is fixed at 1.
            kind.color = {Mathf::Clamp01(colour.x), Mathf::Clamp01(colour.y), Mathf::Clamp01(colour.z), 1};
        }
        // A faulty entry is still added so that later ones keep their index: if entry 1 is bad, a
        // quest with animal 2 still points at the third entry.
        table.animalKinds.push_back(kind);
    }
    table.animalKindsRead = faults.count() == before;
}

void ReadTruckStarts(const Json& v, QuestTable& table, Faults& faults) {
    if (!v.is_array()) {
        faults.Table("truckStarts: " + Shown(v) + " is not a list of markers");
        table.truckStartsRead = false;
        return;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        MarkerAt start;
        std::string error = ReadMarker(v[i], start);
        if (!error.empty()) {
            faults.Table("truckStarts[" + std::to_string(i) + "]: " + error);
            table.truckStartsRead = false;
        }
        // Added even when it could not be read, because the position in this list is the quest
        // number.
        table.truckStarts.push_back(start);
    }
}

// ---- checks against the world and the level's rules

void CheckAnchor(const LevelWorld& world, const MarkerAt& marker, int index, const QuestEntry& quest,
                 const std::string& field, Faults& faults) {
    Anchor unused;
    // Markers not given are passed over here; CheckQuest reports the ones a quest must have. Find
    // also fills in the anchor, but only its result is used.
    if (marker.given() && !marker.derived && !world.Find(marker.anchor, unused))
        faults.Quest(index, quest.title, field, "no anchor \"" + marker.anchor + "\" in the world");
}

bool GoesToWorkShop(int index, const QuestEntry& quest) {
    return quest.type == 1 || TargetRules::StartsAtDeliveryPoint(index);
}

void CheckQuest(const QuestTable& table, const LevelWorld& world, int index, const QuestEntry& quest, Faults& faults) {
    auto fault = [&](const std::string& field, const std::string& what) { faults.Quest(index, quest.title, field, what); };
    if (quest.type != 0 && quest.type != 1)
        fault("type", std::to_string(quest.type) +
                          " places nothing after the pick-up, so the quest could not be finished "
                          "(0: drop-off; 1: work shop, then back to the farm)");
    if (quest.character < 0 || quest.character > 2)
        fault("character", std::to_string(quest.character) +
                               " drives no vehicle, so the quest could not be played (0 truck, 1 big truck, 2 helicopter)");
    // Skipped when the animal kinds had faults, so that one bad list does not bring a follow-on
    // fault for quest after quest. The negative test comes first because the cast would turn -1
    // into a huge number.
    if (table.animalKindsRead &&
        (quest.animal < 0 || static_cast<std::size_t>(quest.animal) >= table.animalKinds.size()))
        fault("animal", std::to_string(quest.animal) + " is past animalKinds (" +
                            std::to_string(table.animalKinds.size()) + " entries)");
    bool ownTruck = quest.character == 0 && index <= kLastQuestWithOwnTruck;
    // With 8 truck starts, quest 7 passes and quest 8 is reported. A table without truckStarts
    // still counts as read, so small-truck quests up to number 10 are reported here.
    if (ownTruck && table.truckStartsRead && static_cast<std::size_t>(index) >= table.truckStarts.size())
        fault("truckStarts[" + std::to_string(index) + "]",
              "is past the array (" + std::to_string(table.truckStarts.size()) +
                  " entries): the quest's truck starts there");
    if (TargetRules::StartsAtDeliveryPoint(index) && quest.type == 1)
        fault("type", "1 at a quest that starts at the work shop: its second work shop would never end");
    if (!quest.markers.pickUp.given()) fault("markers.pickUp", "is missing");
    if (!quest.markers.dropOff.given()) fault("markers.dropOff", "is missing");
    if (GoesToWorkShop(index, quest) && !quest.markers.delivery.given())
        fault("markers.delivery", "is missing: the quest goes to the work shop");
    for (auto& [name, member] : MarkerFields())
        CheckAnchor(world, quest.markers.*member, index, quest, std::string("markers.") + name, faults);
}

}  // namespace

std::optional<QuestTable> ReadQuestTable(std::string_view json, std::string_view source,
                                         std::vector<std::string>& errors) {
    Faults faults(source, errors);
    // With exceptions turned off, bad text comes back as a discarded value, which becomes a fault
    // line below.
    Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        faults.Table("not valid JSON");
        return std::nullopt;
    }
    if (!doc.is_object()) {
        faults.Table("the table is not a JSON object");
        return std::nullopt;
    }
    QuestTable table;
    for (auto& [key, value] : doc.items())
        if (key != "animalKinds" && key != "truckStarts" && key != "quests")
            faults.Table("\"" + key + "\" is not a field of the table (animalKinds, truckStarts, quests)");
    if (doc.contains("animalKinds")) ReadAnimalKinds(doc["animalKinds"], table, faults);
    else faults.Table("animalKinds is missing");
    // May be missing without a fault; whether a quest needs a truck start is left to CheckQuest.
    if (doc.contains("truckStarts")) ReadTruckStarts(doc["truckStarts"], table, faults);
    auto quests = doc.find("quests");
    if (quests == doc.end() || !quests->is_array() || quests->empty()) {
        faults.Table("quests: is missing or not a list of quests");
        return table;
    }
    // A quest's number is its place in this list from 0, so a record that failed to read is added
    // too, marked incomplete.
    for (std::size_t i = 0; i < quests->size(); ++i)
        table.quests.push_back(ReadQuest((*quests)[i], static_cast<int>(i), faults));
    return table;
}

bool CheckQuestTable(const QuestTable& table, const LevelWorld& world, std::string_view source,
                     std::vector<std::string>& errors) {
    Faults faults(source, errors);
    // The caller may pass the list ReadQuestTable filled, so only faults added from here on count.
    // A true result therefore says nothing about faults found while reading.
    std::size_t before = faults.count();
    Anchor unused;
    for (std::size_t i = 0; i < table.truckStarts.size(); ++i) {
        const MarkerAt& start = table.truckStarts[i];
        if (start.given() && !world.Find(start.anchor, unused))
            faults.Table("truckStarts[" + std::to_string(i) + "]: no anchor \"" + start.anchor + "\" in the world");
    }
    // A quest whose record could not be read has had its faults reported once already.
    for (std::size_t i = 0; i < table.quests.size(); ++i)
        if (table.quests[i].complete) CheckQuest(table, world, static_cast<int>(i), table.quests[i], faults);
    return faults.count() == before;
}

}  // namespace fh::content::level
