#pragma once
#include <SDL.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/services/ads/AdTypes.h"

namespace fh {

class Engine;

// What the window tells the platform's OS-facing services: addresses the game
// opens go to the desktop's browser, and the window losing or regaining the
// player (focus, or the system sending the app to the background and back) goes
// to the ad SDK's app-state notifier, once per change.
class SdlOsHooks {
public:
    // Hands an address to the desktop; true when it was opened.
    using UrlOpener = std::function<bool(const std::string&)>;
    static bool OpenWithSdl(const std::string& url);

    explicit SdlOsHooks(UrlOpener opener = OpenWithSdl);

    // The OS service's address handler becomes the opener (the service checks every
    // address before it gets there).
    void Install(Engine& engine);
    // True when the event moved the app to the background or back.
    bool Handle(const SDL_Event& event);
    AppState state() const { return state_; }

private:
    static std::optional<AppState> StateOf(const SDL_Event& event);

    UrlOpener opener_;
    Engine* engine_ = nullptr;
    AppState state_ = AppState::Foreground;  // a window opens in front of the player
};

}  // namespace fh
