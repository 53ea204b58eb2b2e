/*
 * Collects foreground and background reports under a mutex and hands them to subscribers later,
 * when Deliver runs.
 */
#include "platform/services/ads/AppStateNotifier.h"

#include <string>

#include "platform/core/Log.h"

namespace fh {

void AppStateNotifier::Report(AppState state) {
    {
        std::lock_guard lock(mutex_);
        if (held_) return;
    }
    Take(state);
}

void AppStateNotifier::ReplayReport(AppState state) { Take(state); }

void AppStateNotifier::Take(AppState state) {
    Observer observer;
    {
        std::lock_guard lock(mutex_);
        reported_.push_back(state);
        // Copied under the lock but called after it: an observer that calls back into the notifier
        // would otherwise deadlock on the mutex.
        observer = observer_;
    }
    if (observer) observer(state);
}

void AppStateNotifier::set_observer(Observer observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

void AppStateNotifier::Hold(bool held) {
    std::lock_guard lock(mutex_);
    held_ = held;
}

void AppStateNotifier::Deliver() {
    std::vector<AppState> states;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the queue, so a report that arrives during delivery waits for the next
        // call.
        states.swap(reported_);
    }
    for (AppState state : states) {
        Trace::Emit("ads", state == AppState::Foreground ? "app state foreground" : "app state background");
        onStateChanged.Invoke(state);
    }
}

}  // namespace fh
