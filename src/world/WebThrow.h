#pragma once
#include "world/WebThrowBase.h"

namespace fh {

// The web throw of a character with an animation controller of its own.
class WebThrow : public WebThrowBase {
public:
    // Finds the character's animation controller.
    void Start() override;
};

}  // namespace fh
