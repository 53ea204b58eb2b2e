#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class GameObject;

// A stunt course's finish volume: the player's truck touching it passes the
// course, once for the volume's lifetime; its marker effect gives way to the
// victory effect.
class FinishCollider : public Behaviour {
public:
    bool Once = false;
    Ref<GameObject> ColliderParticles, VictoryParticles;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Finish(const Collider& other);
};

}  // namespace fh
