#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The plain value types of the ad network's surface.
namespace fh {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen, Native };

constexpr std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::RewardedInterstitial: return "rewarded interstitial";
        case AdFormat::AppOpen: return "app open";
        case AdFormat::Native: return "native";
    }
    return "unknown";
}

// Banner places on screen, numbered as the game passes them around.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// A number from game data is checked before it becomes a position.
constexpr std::optional<AdPosition> AdPositionFromIndex(int index) {
    if (index < 0 || index > 6) return std::nullopt;
    return static_cast<AdPosition>(index);
}

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight, PortraitUpsideDown };

// Application states reported by the app-state notifier.
enum class AppState { Background = 0, Foreground = 1 };

constexpr std::string_view AppStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

// A failed load: a code and a description meant for a person.
struct AdError {
    static constexpr int kInternal = 0;
    static constexpr int kInvalidRequest = 1;
    static constexpr int kNetwork = 2;
    static constexpr int kNoFill = 3;

    int code = kInternal;
    std::string message;
};

// A request. The app passes the player's consent answer with it; a request that does
// not says nothing, and the network falls back on the stored answer.
struct AdRequest {
    std::vector<std::string> keywords;
    std::optional<int> userConsent;
    bool nonPersonalised = false;  // asks for ads chosen without the player's data
};

struct AdReward {
    std::string type;
    double amount = 0;
};

struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
};

// What the network saw of one request, kept so tests and the console can check it.
struct AdRequestRecord {
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    int userConsent = 0;        // the stored answer at request time
    bool personalised = false;  // userConsent != 0
    bool testDevice = false;    // this device is one of the configured test devices
    std::vector<std::string> keywords;
    double time = 0;            // engine unscaled seconds
};

struct AdRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const AdRect&, const AdRect&) = default;
};

// An ad on screen, as the front-end draws it.
struct ShownAd {
    std::uint64_t id = 0;
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    bool fullScreen = false;
    AdRect rect;                // banners: where; full-screen ads: the whole screen
    double shownFor = 0;        // unscaled seconds on screen
    double watchSeconds = 0;    // full-screen play length
    bool rewarded = false;
    bool rewardEarned = false;
};

}  // namespace fh
