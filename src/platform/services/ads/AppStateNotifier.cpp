#include "platform/services/ads/AppStateNotifier.h"

#include <string>

#include "platform/core/Log.h"

namespace fh {

void AppStateNotifier::Report(AppState state) {
    std::lock_guard lock(mutex_);
    reported_.push_back(state);
}

void AppStateNotifier::Deliver() {
    std::vector<AppState> states;
    {
        std::lock_guard lock(mutex_);
        states.swap(reported_);
    }
    for (AppState state : states) {
        Trace::Emit("ads", "app state " + std::string(AppStateName(state)));
        onStateChanged.Invoke(state);
    }
}

}  // namespace fh
