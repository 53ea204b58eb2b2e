#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ads/AdSize.h"

namespace fh::content {

// One ad slot of the ad-unit table (data/ads.json).
struct AdSlot {
    std::vector<std::string> ids;  // empty when the slot was refused: its ads stay off
    std::optional<AdSize> size;    // banners
    int position = 0;              // banners, 0..6
    bool active = true;
    bool onFocus = false;
};

struct AdUnitTable {
    std::vector<std::string> testDeviceIds;
    std::map<std::string, AdSlot, std::less<>> slots;

    // The slot `name`; a missing one reads as a slot without ids.
    const AdSlot& Slot(std::string_view name) const;
};

// Reads the table. Each fault (an empty or duplicate id, an unknown size, a position
// outside 0 to 6, a malformed member) gets one error line naming the slot, and that
// slot's ids are dropped; the other slots are kept.
AdUnitTable ParseAdUnitTable(std::string_view text);
// The table built into the game.
AdUnitTable GameAdUnits();

}  // namespace fh::content
