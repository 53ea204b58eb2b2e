#pragma once
#include "level/SoundManagerLink.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace fh {

// Plays a scene's short sounds for the sound interface (clicks, the trigger
// chime, the win sound, footsteps): each a one-shot on one source, so quick
// presses overlap rather than cut each other off. Registers itself when created;
// the last created wins.
class SoundPlayer : public Behaviour, public ISoundManager {
public:
    // Published before the rest of its scene wakes.
    static constexpr int kExecutionOrder = kPublisherOrder;

    Ref<AudioSource> AudioPlayer;  // the own object's source when not set
    AudioClipPtr RightFootSound, LeftFootSound, ButtonClickSound, EnterTriggerSound, GameWinSound;
    float footVolume = 0.75f;  // footsteps sit under the interface's sounds

    void Awake() override;
    void OnDestroy() override;

    void PlayButtonClickSound() override;
    void PlayTriggerSound() override;
    void PlayGameWinSound() override;
    void PlayFootSound(bool right) override;

private:
    void PlayOnce(const AudioClipPtr& clip, float volumeScale, const char* what);
};

}  // namespace fh
