#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {
class Animator;
class CharacterMover;
class WebThrowBase;
}  // namespace fh

namespace fh::content::level {

// Plays the web-throwing walker's animation states: "Shooting" (the throw, whose
// clip events throw the rope and finish the throw) from each throw until the
// throw is finished, else "Walk" while the mover walks and "Idle" while it stands.
class WebThrowerMotion : public Behaviour {
public:
    static constexpr float kWalkingSpeed = 0.3f;  // metres per second; slower stands
    static constexpr const char* kThrowState = "Shooting";

    Ref<Animator> animator;
    Ref<CharacterMover> mover;
    Ref<WebThrowBase> web;

    void Update() override;

private:
    bool wasThrowing_ = false;
};

}  // namespace fh::content::level
