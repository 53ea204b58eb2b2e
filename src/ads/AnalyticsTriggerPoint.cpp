#include "ads/AnalyticsTriggerPoint.h"

#include "ads/AnalyticsLogger.h"
#include "platform/physics/Collider.h"

namespace fh {

AnalyticsTriggerPoint::AnalyticsTriggerPoint() = default;

void AnalyticsTriggerPoint::OnTriggerEnter(Collider& other) {
    if (Once) return;
    // Whatever enters first takes the turn, the player or not.
    Once = true;
    if (other.CompareTag("Player")) AnalyticsLogger::Instance()->LogEvent(LogName);
}

void AnalyticsTriggerPoint::OnTriggerExit(Collider& other) { Once = false; }

}  // namespace fh
