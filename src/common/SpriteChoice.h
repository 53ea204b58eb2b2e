#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace fh {

// A picture drawn from parts: of its object's children only the one named like
// the sprite of the picture element on its object is shown, and none while the
// picture is disabled or has no sprite. Whoever sets the sprite chooses the part.
class SpriteChoice : public Behaviour {
public:
    // After the frame's steps, so a sprite set in any of them shows the same frame.
    void LateUpdate() override;

private:
    std::string shown_;
    bool chosen_ = false;  // a choice has been made at least once
};

}  // namespace fh
