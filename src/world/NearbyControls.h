#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class Transform;

// Controls for something in the world that the player takes over on the spot
// (the farm's bull): its on-screen kit is shown, and what it steers is in play,
// only while the game controller's ActivePlayer is one of `players` and stands
// within `distance` of `near`. Out of reach or out of play, the kit hides and
// the steered behaviour is disabled, so it neither moves nor listens.
class NearbyControls : public Behaviour {
public:
    Ref<GameObject> kit;
    std::vector<Ref<GameObject>> players;
    Ref<Transform> near;
    float distance = 15.0f;   // metres; exactly this far still reaches
    Ref<Behaviour> steered;   // enabled while the kit is shown

    bool inReach() const;

    void Update() override;
    void OnDisable() override;

private:
    void Apply(bool shown);
};

}  // namespace fh
