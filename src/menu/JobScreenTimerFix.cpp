/*
 * Hides the Timer object on enabling and shows it again on disabling, if Fix is set.
 */
#include "menu/JobScreenTimerFix.h"

#include "common/Placement.h"

namespace fh {

void JobScreenTimerFix::OnEnable() {
    if (Fix) Place::Show(Timer, false);
}

void JobScreenTimerFix::OnDisable() {
    if (Fix) Place::Show(Timer, true);
}

}  // namespace fh
