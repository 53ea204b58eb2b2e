/*
 * Builds the names of analytics events that end in a number, with quest indexes counted from 1.
 */
#include "ads/AnalyticsEvents.h"

#include "platform/core/Log.h"

namespace fh::events {

std::string Numbered(std::string_view name, long long number) {
    if (number < 0) {
        Debug::LogError("Analytics event \"" + std::string(name) + "\": number " + std::to_string(number) +
                        " is negative; sent as 0");
        number = 0;
    }
    return std::string(name) + std::to_string(number);
}

std::string ForQuest(std::string_view name, int questIndex) {
    // Widened before the addition, so even the largest int gains one without overflowing.
    return Numbered(name, static_cast<long long>(questIndex) + 1);
}

}  // namespace fh::events
