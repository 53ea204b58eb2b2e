#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/ads/AdTypes.h"

namespace fh {

class Logger;

// What a load for one ad unit brings, and what the ad is like once shown.
struct AdOutcome {
    enum class Kind { Fill, NoFill, Error };

    Kind kind = Kind::Fill;
    AdError error;                  // Kind::Error (NoFill reports AdError::kNoFill)
    std::optional<double> latency;  // unset: the network's load latency
    double watchSeconds = 5.0;      // full-screen play length; rewards come at its end
    AdReward reward{"reward", 1};
    // Native ads.
    std::string headline;
    std::string callToAction;
    std::string advertiser;
    int images = 1;

    // The failure a load reports, or nothing for a fill.
    std::optional<AdError> failure() const {
        if (kind == Kind::Fill) return std::nullopt;
        if (kind == Kind::NoFill) return AdError{AdError::kNoFill, "No fill"};
        return error;
    }
};

// How shown full-screen ads leave the screen when nobody clicks.
struct ViewerPolicy {
    enum class Mode {
        Manual,      // the front-end's close control (AdNetwork::Close)
        WatchToEnd,  // closed when the play length is over, after any reward
        CloseAfter,  // closed after closeAfterSeconds, rewarded only if that reaches the end
    };
    Mode mode = Mode::WatchToEnd;
    double closeAfterSeconds = 0;
};

// The --ads-config file, a JSON object; every member is optional:
//
//   {
//     "latency": 0.5,              seconds (engine unscaled time) from a load to its result, 0..600
//     "initLatency": 0.1,          seconds from Initialize to its completion, 0..600
//     "viewer": "watch",           "watch" (to the end), "manual" (front-end closes), or
//                                  {"closeAfter": 2.5} (the viewer closes after that long)
//     "deviceId": "desk-1",        this device, matched against the request configuration's
//                                  test-device ids
//     "screen": {"width": 1280, "height": 720},   the screen banners are placed on
//     "default": OUTCOME,          for ids not under "units"
//     "units": {"ID": OUTCOME, ...}
//   }
//
// OUTCOME is "fill", "nofill" or "error", or an object:
//
//   {
//     "outcome": "fill" | "nofill" | "error",
//     "code": 2, "message": "Network error",            error details ("error" only)
//     "latency": 0.2,                                   overrides the network's latency
//     "watchSeconds": 15,                               full-screen play length, 0..3600
//     "reward": {"type": "coins", "amount": 10},        what rewarded formats grant
//     "headline": "...", "callToAction": "...", "advertiser": "...",   native texts
//     "images": 1                                       native main pictures, 0..4
//   }
//
// Without "default", ids starting with "test/" fill and any other id fails with an
// invalid-request error that names it. A bad member gets a log line and keeps its
// default; the rest of the file still applies.
class AdNetworkConfig {
public:
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    double loadLatencySeconds = 0.5;
    double initLatencySeconds = 0.1;
    std::optional<ViewerPolicy> viewer;  // unset: watch to the end headless, manual in a window
    std::string deviceId = "farmhaul-device";
    int screenWidth = 1280;
    int screenHeight = 720;
    std::optional<AdOutcome> fallback;
    std::map<std::string, AdOutcome, std::less<>> units;

    // Defaults (and a log line) when the file is missing, too large or malformed.
    static AdNetworkConfig Load(const std::filesystem::path& file, Logger& log);
    static AdNetworkConfig Parse(std::string_view text, Logger& log);

    AdOutcome OutcomeFor(std::string_view adUnitId) const;
};

}  // namespace fh
