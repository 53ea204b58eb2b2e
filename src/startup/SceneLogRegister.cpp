/*
 * Sends LogName to the analytics logger whenever the component is enabled.
 */
#include "startup/SceneLogRegister.h"

#include "ads/AnalyticsLogger.h"

namespace fh {

SceneLogRegister::SceneLogRegister() = default;

void SceneLogRegister::OnEnable() { AnalyticsLogger::Instance()->LogEvent(LogName); }

}  // namespace fh
