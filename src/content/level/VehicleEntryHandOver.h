#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh::content::level {

class IntroHandOver;

// Beside the vehicle entry volume's own component: tells the story's hand-over
// that the player walked in.
class VehicleEntryHandOver : public Behaviour {
public:
    Ref<IntroHandOver> handOver;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace fh::content::level
