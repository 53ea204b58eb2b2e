/*
 * Checks addresses before they leave the game, records the accepted ones and hands them to the
 * installed handler. OpenURL runs IsAcceptableUrl first and the later steps rely on it: the log
 * shows the address unescaped, and the handler gets it as it is. A refused address reaches the log
 * only through ForLog, which escapes it.
 */
#include "platform/services/os/OSService.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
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

std::string OSService::ForLog(std::string_view url) {
    // The cut to 200 bytes bounds the log line whatever the length of the address, as escaping
    // turns a byte into at most six characters.
    url = url.substr(0, 200);
    url = url.substr(0, url.find_first_of("?#"));
    std::string out = "\"";
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20 || u == 0x7f) {
            // Room for a backslash, 'u', four digits and the ending NUL, 7 bytes in all.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

bool OSService::IsAcceptableUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    // No spaces, quotes or control characters: a handler may pass it to another program.
    bool clean = std::all_of(url.begin(), url.end(), [](char c) {
        // Bytes from 0x80 up pass, so UTF-8 that is not percent-encoded is accepted.
        auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u != 0x7f && c != '"' && c != '\'' && c != '`' && c != '\\';
    });
    if (!clean) return false;
    bool web = StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://");
    if (web) {
        // A host must follow: "https:///path" or "https://?q" names none.
        std::string_view rest = url.substr(url.find("//") + 2);
        return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
    }
    // Something must follow the 7 characters of "mailto:".
    return StartsWithNoCase(url, "mailto:") && url.size() > 7;
}

bool OSService::OpenURL(std::string_view url) {
    if (!IsAcceptableUrl(url)) {
        Debug::LogError("OS: refused to open the address " + ForLog(url));
        return false;
    }
    std::string address(url);
    // Recorded before the handler runs, so openedUrls also lists addresses that the handler then
    // failed to open.
    opened_.push_back(address);
    // Accepted addresses hold no quotes or control characters: shown bare, query cut.
    const std::string shown = address.substr(0, address.find_first_of("?#"));
    Trace::Emit("os", "open url " + shown);
    if (!handler_) return true;  // headless: recorded is opened
    try {
        if (handler_(address)) return true;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("OS: the browser hand-off failed: ") + e.what());
        return false;
    }
    Debug::LogWarning("OS: could not open " + shown);
    return false;
}

void OSService::KeepScreenAwake(bool on) {
    keepAwake_ = on;
    Trace::Emit("os", on ? "screen kept awake" : "screen may sleep");
}

}  // namespace fh
