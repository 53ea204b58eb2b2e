/*
 * Connects the desktop to the engine's services: Install hands the URL opener to the OS service,
 * and Handle turns focus and background events into app-state reports for the ad network. Install
 * must come first, since Handle ignores events without an engine.
 */
#include "render/os/SdlOsHooks.h"

#include "platform/core/Engine.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/os/OSService.h"

namespace fh {

bool SdlOsHooks::OpenWithSdl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

SdlOsHooks::SdlOsHooks(UrlOpener opener) : opener_(std::move(opener)) {}

// The engine is kept even when the OS service is missing, so app-state reports still work.
void SdlOsHooks::Install(Engine& engine) {
    engine_ = &engine;
    OSService* os = engine.GetService<OSService>();
    if (!os) {
        engine.log().Log(LogLevel::Error, "OS: this engine has no OS service; addresses will not open in the browser");
        return;
    }
    os->set_urlHandler(opener_);
}

std::optional<AppState> SdlOsHooks::StateOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND: return AppState::Background;
        case SDL_APP_DIDENTERFOREGROUND: return AppState::Foreground;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return AppState::Background;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return AppState::Foreground;
            return std::nullopt;
        default: return std::nullopt;
    }
}

bool SdlOsHooks::Handle(const SDL_Event& event) {
    const std::optional<AppState> next = StateOf(event);
    // Losing focus and then being sent to the background is one trip away, not two.
    if (!next || *next == state_ || !engine_) return false;
    // The state is recorded whether or not there is an ad network, so state() and the duplicate
    // check stay right.
    state_ = *next;
    if (AdNetwork* ads = engine_->GetService<AdNetwork>()) ads->appState().Report(state_);
    return true;
}

}  // namespace fh
