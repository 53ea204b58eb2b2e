/*
 * Turns each sound request into a one-shot on a single audio source, with PlayOnce as the shared
 * path that checks source and clip. Awake settles the source before registering, so the player is
 * published ready to play.
 */
#include "level/SoundPlayer.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace fh {

void SoundPlayer::Awake() {
    if (!AudioPlayer) AudioPlayer = GetComponent<AudioSource>();
    Sounds::Register(*this, *this);
}

void SoundPlayer::OnDestroy() { Sounds::Unregister(*this); }

void SoundPlayer::PlayOnce(const AudioClipPtr& clip, float volumeScale, const char* what) {
    AudioSource* source = AudioPlayer.get();
    if (!source || !clip) {
        // A missing source is reported ahead of a missing clip, so the sound's own name appears
        // only when the source exists.
        Debug::LogWarning("SoundPlayer \"" + HierarchyPath() + "\": no " + (source ? std::string(what) : "source") +
                          " to play");
        return;
    }
    source->PlayOneShot(clip, volumeScale);
}

void SoundPlayer::PlayButtonClickSound() { PlayOnce(ButtonClickSound, 1.0f, "click"); }

void SoundPlayer::PlayTriggerSound() { PlayOnce(EnterTriggerSound, 1.0f, "trigger sound"); }

void SoundPlayer::PlayGameWinSound() { PlayOnce(GameWinSound, 1.0f, "win sound"); }

void SoundPlayer::PlayFootSound(bool right) {
    PlayOnce(right ? RightFootSound : LeftFootSound, footVolume, right ? "right footstep" : "left footstep");
}

}  // namespace fh
