#pragma once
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

private:
    std::mutex mutex_;
    std::vector<AppState> reported_;
};

}  // namespace fh
