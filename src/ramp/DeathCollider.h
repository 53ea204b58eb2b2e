#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// A stunt course's fail volume (the ground under a gap, the course's edges): the
// player's truck touching it fails the course, once for the volume's lifetime.
class DeathCollider : public Behaviour {
public:
    bool Once = false;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Fail(const Collider& other);
};

}  // namespace fh
