#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class PlayableDirector;

// The volume near the farm that the farm owner walks into to start the current
// quest's start cutscene. When the cutscene's time is up it hands over to the
// quest manager's camera shots. It fires once until it is hidden.
class PlayableCharacterTrigger : public Behaviour {
public:
    // Seconds from the entry to the hand-over: the length of every quest's start cutscene.
    static constexpr float kCutsceneTime = 46.09115f;

    PlayableCharacterTrigger();

    bool Once = false;                        // the cutscene has been started
    Ref<GameObject> Particles;                // the volume's marker effect
    Ref<PlayableDirector> playableDirector;   // carried by the scene; nothing reads it

    void OnTriggerEnter(Collider& other) override;
    // The start cutscene is over: the camera shots.
    void Oncutscen();
    // Hidden, it is armed again and shows its marker.
    void OnDisable() override;
};

}  // namespace fh
