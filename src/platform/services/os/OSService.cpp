#include "platform/services/os/OSService.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "platform/core/Log.h"

namespace fh {

namespace {

constexpr size_t kMaxUrlLength = 2048;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool OSService::IsAcceptableUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    // No spaces, quotes or control characters: a handler may pass it to another program.
    bool clean = std::all_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u != 0x7f && c != '"' && c != '\'' && c != '`' && c != '\\';
    });
    if (!clean) return false;
    bool web = StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://");
    if (web) return url.size() > url.find("//") + 2;  // a host must follow
    return StartsWithNoCase(url, "mailto:") && url.size() > 7;
}

bool OSService::OpenURL(std::string_view url) {
    if (!IsAcceptableUrl(url)) {
        Debug::LogError("OS: refused to open the address \"" + std::string(url.substr(0, 200)) + "\"");
        return false;
    }
    std::string address(url);
    opened_.push_back(address);
    Trace::Emit("os", "open url " + address);
    if (!handler_) return true;  // headless: recorded is opened
    try {
        if (handler_(address)) return true;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("OS: the browser hand-off failed: ") + e.what());
        return false;
    }
    Debug::LogWarning("OS: could not open " + address);
    return false;
}

void OSService::KeepScreenAwake(bool on) {
    keepAwake_ = on;
    Trace::Emit("os", on ? "screen kept awake" : "screen may sleep");
}

}  // namespace fh
