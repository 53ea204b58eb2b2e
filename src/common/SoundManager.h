#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class GameObject;

// The scene's player of short sounds: button clicks, footsteps, the chime of a
// trigger entered, the win sound. Each short sound is a one-shot on one source,
// so quick presses overlap rather than cut each other off. The last manager
// created is the one everybody reaches (`Instance`, or the `Sounds` calls below).
// The plays are virtual so a test can listen in.
class SoundManager : public Behaviour {
public:
    // Published before the rest of its scene wakes.
    static constexpr int kExecutionOrder = kPublisherOrder;
    static constexpr float kFootPitchMin = 0.6f;
    static constexpr float kFootPitchMax = 1.2f;
    static constexpr float kFootVolume = 0.75f;

    // The live manager, or null.
    static SoundManager* Instance();

    Ref<AudioSource> AudioPlayer;  // the own object's source when not set
    AudioClipPtr RightFootSound, LeftFootSound, ButtonClickSound, EnterTriggerSound;
    Ref<GameObject> GameWinSound;  // plays the win sound when shown

    void Awake() override;
    void OnDestroy() override;

    virtual void PlayButtonClickSound();
    virtual void PlayTriggerSound();
    // Shows the win-sound object. A win called again while it still sounds adds nothing;
    // the content's object hides itself when its sound is over, ready for the next win.
    virtual void PlayGameWinSound();
    // A footstep of the right foot, or else the left, at a random pitch and under the other sounds.
    virtual void PlayFootSound(bool Right);

private:
    AudioSource* Source(const AudioClipPtr& clip, const char* what);
};

// Calls with no live sound manager are traced ("audio") and play nothing.
namespace Sounds {
void PlayButtonClickSound();
void PlayTriggerSound();
void PlayGameWinSound();
void PlayFootSound(bool right);
}  // namespace Sounds

}  // namespace fh
