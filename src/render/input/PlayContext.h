#pragma once
#include "render/input/ControlActions.h"

namespace fh {

// The contexts whose controls apply now: the menus always; the big map while it is
// open; otherwise the way the player moves (the level's active player driving, on
// foot or flying) with the camera. Outside the level, where nothing says how the
// player moves, all three ways apply.
ContextSet ActivePlayContexts();

}  // namespace fh
