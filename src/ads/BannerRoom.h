#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace fh {

// Keeps a UI group clear of a banner strip shown along the top of the screen: the
// group's rectangle gives up the strip's height at its top while the strip is up, so
// whatever hangs from its top edge moves down under the banner and back after.
// Boxes at the top (a medium rectangle in a corner) are left alone: giving them room
// would push the whole group half-way down the screen.
class BannerRoom : public Behaviour {
public:
    // Canvas units taken off the group's top this frame.
    float room() const { return room_; }

    void Awake() override;
    void Update() override;

private:
    float TopStripHeight() const;

    Vector2 basePosition_{};
    Vector2 baseSize_{};
    float room_ = 0;
};

}  // namespace fh
