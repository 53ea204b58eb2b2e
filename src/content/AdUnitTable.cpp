/*
 * Turns the text of ads.json into slots that can be looked up by name. ParseAdUnitTable reads the
 * test device ids and hands each slot entry to ReadSlot, which passes one ok flag through ReadIds
 * and, for banners, ReadBanner. A Fault clears that flag, and a slot whose flag is cleared loses
 * its ids, while the other slots still load.
 */
#include "content/AdUnitTable.h"

#include <set>

#include <nlohmann/json.hpp>

#include "content/data/DataTables.h"
#include "platform/core/Log.h"

namespace fh::content {

namespace {

using nlohmann::json;

void Fault(std::string_view slot, const std::string& what, bool& ok) {
    Debug::LogError("ads.json: slot \"" + std::string(slot) + "\": " + what + "; this slot shows no ads");
    ok = false;
}

std::optional<AdSize> SizeNamed(std::string_view name) {
    if (name == "smart") return AdSize::SmartBanner();
    if (name == "mediumRectangle") return AdSize::MediumRectangle();
    if (name == "adaptive") return AdSize::LandscapeAnchoredAdaptive(AdSize::kFullWidth);
    return std::nullopt;
}

void ReadIds(std::string_view name, const json& entry, AdSlot& slot, bool& ok) {
    auto ids = entry.find("ids");
    if (ids == entry.end() || !ids->is_array() || ids->empty()) return Fault(name, "no id list", ok);
    std::set<std::string> seen;
    // The loop goes on after a bad id so that each gets its own error line; ids gathered meanwhile
    // are dropped by ReadSlot. For ["a", "a"] the second is reported and the slot ends with none.
    for (const json& id : *ids) {
        if (!id.is_string() || id.get_ref<const std::string&>().empty()) {
            Fault(name, "an empty id", ok);
            continue;
        }
        const auto& text = id.get_ref<const std::string&>();
        if (!seen.insert(text).second) Fault(name, "duplicate id \"" + text + "\"", ok);
        slot.ids.push_back(text);
    }
}

void ReadBanner(std::string_view name, const json& entry, AdSlot& slot, bool& ok) {
    std::string size = entry.value("size", std::string("smart"));
    slot.size = SizeNamed(size);
    if (!slot.size) Fault(name, "unknown size \"" + size + "\"", ok);
    // Tested as long long before the narrowing to int: 4294967296 would otherwise wrap to 0 and
    // pass.
    const json position = entry.value("position", json(0));
    if (!position.is_number_integer() || position.get<long long>() < 0 || position.get<long long>() > 6)
        return Fault(name, "position " + position.dump() + " is not 0 to 6", ok);
    slot.position = position.get<int>();
}

AdSlot ReadSlot(std::string_view name, const json& entry) {
    AdSlot slot;
    bool ok = true;
    if (!entry.is_object()) {
        Fault(name, "not an object", ok);
        return slot;
    }
    ReadIds(name, entry, slot, ok);
    if (entry.value("format", std::string()) == "banner") ReadBanner(name, entry, slot, ok);
    const json active = entry.value("active", json(true)), onFocus = entry.value("onFocus", json(false));
    slot.active = active.is_boolean() && active.get<bool>();
    slot.onFocus = onFocus.is_boolean() && onFocus.get<bool>();
    if (!ok) slot.ids.clear();
    return slot;
}

}  // namespace

// The result refers into this table, or to the static kNone when the name is not found, so the
// table must outlive its use.
const AdSlot& AdUnitTable::Slot(std::string_view name) const {
    static const AdSlot kNone;
    auto it = slots.find(name);
    return it == slots.end() ? kNone : it->second;
}

AdUnitTable ParseAdUnitTable(std::string_view text) {
    AdUnitTable table;
    // With exceptions off, malformed text gives a discarded value, which the is_object test
    // rejects just as it does a JSON array.
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Debug::LogError("ads.json: not a JSON object; no ads are shown");
        return table;
    }
    // Read before the slots check, so these ids are kept even when the slots object is missing.
    if (auto devices = doc.find("testDeviceIds"); devices != doc.end() && devices->is_array())
        for (const json& id : *devices)
            if (id.is_string() && !id.get_ref<const std::string&>().empty()) table.testDeviceIds.push_back(id);
    auto slots = doc.find("slots");
    if (slots == doc.end() || !slots->is_object()) {
        Debug::LogError("ads.json: no \"slots\" object; no ads are shown");
        return table;
    }
    for (const auto& [name, entry] : slots->items()) table.slots.emplace(name, ReadSlot(name, entry));
    return table;
}

AdUnitTable GameAdUnits() { return ParseAdUnitTable(data::Table("ads.json").value_or("")); }

}  // namespace fh::content
