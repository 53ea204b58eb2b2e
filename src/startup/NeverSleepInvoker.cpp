/*
 * Asks the system at Start to keep the screen awake.
 */
#include "startup/NeverSleepInvoker.h"

#include "platform/services/os/OS.h"

namespace fh {

NeverSleepInvoker::NeverSleepInvoker() = default;

void NeverSleepInvoker::Start() { OS::KeepScreenAwake(true); }

}  // namespace fh
