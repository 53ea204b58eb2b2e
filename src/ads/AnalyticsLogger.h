#pragma once
#include <string_view>

#include "platform/services/analytics/AnalyticsStatus.h"
#include "common/Singleton.h"

namespace fh {

// The game's way to the analytics service: one per process, made by the first use
// when no scene has one, and kept across scene loads.
class AnalyticsLogger : public Singleton<AnalyticsLogger> {
public:
    AnalyticsLogger();

    // Status of the dependency check; meaningful once it has answered.
    AnalyticsStatus dependencyStatus = AnalyticsStatus::Available;
    bool analyticsInitialized = false;
    bool IsLogEnabled = false;
    bool isLogErrorshow = false;

    // Checks the service; when it is available, enables collection and logs the login event.
    void Start() override;

    // Sends the event at once, whether or not the check has answered yet.
    void LogEvent(std::string_view info);

private:
    void OnDependencies(AnalyticsStatus status);
};

}  // namespace fh
