#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class PlayableDirector;

// Rewinds a cutscene whenever its object is hidden and sets it playing, so the
// next time the object is shown the cutscene runs from the start.
class TestTIME : public Behaviour {
public:
    Ref<PlayableDirector> playableDirector;

    void Awake() override;
    void OnDisable() override;

private:
    bool Missing();

    bool warned_ = false;
};

}  // namespace fh
