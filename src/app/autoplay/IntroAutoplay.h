#pragma once
#include <cstdint>

#include "platform/core/Ref.h"

namespace fh {
class Engine;
class GameObject;
}  // namespace fh

namespace fh::app {

// The built-in player in the intro scene: it watches the intro to its end when no
// skip button is offered (the first run) and presses skip, after a moment's
// look, when one is. One trace line under "autoplay" for what it did.
class IntroAutoplay {
public:
    // After each frame; does nothing outside the intro.
    void Tick(Engine& engine);
    bool skipped() const { return skipped_; }

private:
    void LookUp(Engine& engine);

    uint64_t lookedUpAt_ = 0;  // the scene activation the controls were looked up in
    Ref<GameObject> skip_, loader_;
    double skipSeenAt_ = -1;  // unscaled time the skip button was first seen up
    bool done_ = false;       // skipped or watched to the end in this visit
    bool skipped_ = false;
};

}  // namespace fh::app
