#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

// The volume where the on-foot driver reaches the vehicle: it places the quest's
// pick-up point and puts the player into the quest character's vehicle. The
// quest manager moves it to the quest's marker. It fires once until it is hidden.
class VehicleEntryPoint : public Behaviour {
public:
    bool Once = false;
    Ref<GameObject> Particles;  // the marker effect
    Ref<GameObject> MapSprite;  // the map icon

    void OnTriggerEnter(Collider& other) override;
    // Hidden, it is armed again with its marker and map icon.
    void OnDisable() override;
};

}  // namespace fh
