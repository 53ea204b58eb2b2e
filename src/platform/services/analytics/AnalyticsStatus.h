#pragma once
#include <string_view>

namespace fh {

// Outcome of the analytics dependency check; Available is 0, as callers test it.
enum class AnalyticsStatus {
    Available = 0,
    NoDataFolder = 1,     // the engine has no data folder to keep events in
    SinkNotWritable = 2,  // events.jsonl cannot be opened for appending
};

constexpr std::string_view AnalyticsStatusName(AnalyticsStatus status) {
    switch (status) {
        case AnalyticsStatus::Available: return "Available";
        case AnalyticsStatus::NoDataFolder: return "NoDataFolder";
        case AnalyticsStatus::SinkNotWritable: return "SinkNotWritable";
    }
    return "Unknown";
}

}  // namespace fh
