/*
 * Forwards its own enable and disable to isvectory through Place::Show.
 */
#include "common/OnEnableA.h"

#include "common/Placement.h"

namespace fh {

void OnEnableA::OnEnable() { Place::Show(isvectory, true); }

void OnEnableA::OnDisable() { Place::Show(isvectory, false); }

}  // namespace fh
