#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineService.h"

namespace fh {

// What the game asks of the operating system: open a web address, quit, keep the
// screen awake. Headless runs record the addresses; the front-end installs a
// handler that hands them to the desktop's browser.
class OSService final : public EngineService {
public:
    // Receives an address that passed the checks; returns whether it was opened.
    using UrlHandler = std::function<bool(const std::string&)>;

    // Only http, https and mailto addresses without spaces or control characters
    // are accepted; anything else is refused with a log line.
    bool OpenURL(std::string_view url);
    const std::vector<std::string>& openedUrls() const { return opened_; }
    void set_urlHandler(UrlHandler handler) { handler_ = std::move(handler); }

    void KeepScreenAwake(bool on);
    bool screenAwake() const { return keepAwake_; }

    static bool IsAcceptableUrl(std::string_view url);
    // An address as log lines show it: quoted and escaped, without its query or fragment,
    // which may carry keys or tokens.
    static std::string ForLog(std::string_view url);

private:
    std::vector<std::string> opened_;
    UrlHandler handler_;
    bool keepAwake_ = false;
};

}  // namespace fh
