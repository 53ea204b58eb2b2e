#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "platform/services/ads/AdEvent.h"
#include "platform/services/ads/AdTypes.h"

namespace fh {

// Tells subscribers when the application goes to the background or comes back. The
// platform may report from any thread (a window system's event thread); subscribers
// hear about it at the start of the next frame, on the main thread.
class AppStateNotifier {
public:
    AdEvent<AppState> onStateChanged;

    // Any thread.
    void Report(AppState state);
    // Main thread, once per frame: delivers the reports in the order they came.
    void Deliver();

    // Told of each report as it is taken, on the reporting thread: a recorded run
    // keeps them with the input.
    using Observer = std::function<void(AppState)>;
    void set_observer(Observer observer);
    // While held, reports are ignored but for a replay's own (ReplayReport): the
    // window's focus must not mix with a replayed run's.
    void Hold(bool held);
    void ReplayReport(AppState state);

private:
    void Take(AppState state);

    std::mutex mutex_;
    std::vector<AppState> reported_;
    Observer observer_;
    bool held_ = false;
};

}  // namespace fh
