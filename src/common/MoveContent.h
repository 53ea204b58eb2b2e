#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// Nudges its own object, a content pane, sideways: a UI pane by its anchored
// position, any other object by its position. Bound to a control of the scene
// (a slider passing how far it moved).
class MoveContent : public Behaviour {
public:
    // Adds `value` to the pane's x; a value that is not a number moves nothing.
    void MoveContentPane(float value);
};

}  // namespace fh
