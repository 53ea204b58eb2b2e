/*
 * Reports Background once the run reaches at_ and Foreground once duration_ more seconds have
 * passed, each a single time.
 */
#include "app/HeadlessPause.h"

#include "platform/core/Engine.h"
#include "platform/services/ads/AdNetwork.h"

namespace fh::app {

void HeadlessPause::Tick(Engine& engine, double seconds) {
    if (!at_ || back_) return;
    AdNetwork* ads = engine.GetService<AdNetwork>();
    if (!ads) return;
    if (!away_ && seconds >= *at_) {
        away_ = true;
        ads->appState().Report(AppState::Background);
    }
    // A separate test, so a zero duration reports both in one Tick.
    if (away_ && seconds >= *at_ + duration_) {
        back_ = true;
        ads->appState().Report(AppState::Foreground);
    }
}

}  // namespace fh::app
