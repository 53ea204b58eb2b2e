#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace fh {

// The target marker on the map, with its short success effect.
class MapPointer : public Behaviour {
public:
    static constexpr int kExecutionOrder = kPublisherOrder;

    MapPointer();

    // The live marker: the first one created in the scene.
    static MapPointer* Instance();

    Ref<GameObject> winParticle;  // the success effect

    // Creation: the first live marker is the instance; a later one removes its object.
    void Awake() override;

    // Shows the effect; Hide runs 2 s later.
    void WinParticle();
    void Hide();
};

}  // namespace fh
