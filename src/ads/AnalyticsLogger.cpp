#include "ads/AnalyticsLogger.h"

#include <string>

#include "common/RequiredService.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/services/analytics/Analytics.h"

namespace fh {

namespace {
Analytics* Service() { return RequiredService<Analytics>("AnalyticsLogger", "analytics service"); }
}  // namespace

AnalyticsLogger::AnalyticsLogger() = default;

void AnalyticsLogger::Start() {
    if (!IsInstance()) return;  // a duplicate, destroyed at the end of this frame
    Analytics* analytics = Service();
    if (!analytics) return;
    // The answer comes in a later frame; the logger may be gone by then.
    Ref<AnalyticsLogger> self(this);
    analytics->CheckDependencies([self](AnalyticsStatus status) {
        if (AnalyticsLogger* logger = self.get()) logger->OnDependencies(status);
    });
}

void AnalyticsLogger::OnDependencies(AnalyticsStatus status) {
    dependencyStatus = status;
    if (status != AnalyticsStatus::Available) {
        Debug::LogError("Could not resolve all analytics dependencies: " + std::string(AnalyticsStatusName(status)));
        return;
    }
    Analytics* analytics = Service();
    if (!analytics) return;
    analytics->SetCollectionEnabled(true);
    analyticsInitialized = true;
    analytics->LogEvent(Analytics::kEventLogin);
}

void AnalyticsLogger::LogEvent(std::string_view info) {
    if (Analytics* analytics = Service()) analytics->LogEvent(info);
}

}  // namespace fh
