/*
 * Plays the scene's short sounds through one shared audio source. Awake settles the source and
 * registers the manager, and OnDestroy withdraws it. The free functions in Sounds go through Route
 * to the registered manager, and its clip methods go through Source, so a missing manager, source
 * or clip ends in a message and no sound.
 */
#include "common/SoundManager.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registration.h"

namespace fh {

SoundManager* SoundManager::Instance() { return Registration<SoundManager>::Get(); }

void SoundManager::Awake() {
    if (!AudioPlayer) AudioPlayer = GetComponent<AudioSource>();
    Registration<SoundManager>::Register(*this, *this);
}

void SoundManager::OnDestroy() { Registration<SoundManager>::Unregister(*this); }

// A missing source is reported ahead of a missing clip; `what` names the clip only.
AudioSource* SoundManager::Source(const AudioClipPtr& clip, const char* what) {
    AudioSource* source = AudioPlayer.get();
    if (source && clip) return source;
    Debug::LogWarning("SoundManager \"" + HierarchyPath() + "\": no " + (source ? std::string(what) : "source") +
                      " to play");
    return nullptr;
}

void SoundManager::PlayButtonClickSound() {
    if (AudioSource* s = Source(ButtonClickSound, "click")) s->PlayOneShot(ButtonClickSound);
}

void SoundManager::PlayTriggerSound() {
    if (AudioSource* s = Source(EnterTriggerSound, "trigger sound")) s->PlayOneShot(EnterTriggerSound);
}

// Needs no audio source, since showing the object is what plays the sound, so Source is bypassed.
void SoundManager::PlayGameWinSound() {
    GameObject* win = GameWinSound.get();
    if (!win) {
        Debug::LogWarning("SoundManager \"" + HierarchyPath() + "\": no win sound to show");
        return;
    }
    win->SetActive(true);
}

void SoundManager::PlayFootSound(bool Right) {
    const AudioClipPtr& clip = Right ? RightFootSound : LeftFootSound;
    AudioSource* s = Source(clip, Right ? "right footstep" : "left footstep");
    if (!s) return;
    s->set_pitch(Random::Range(kFootPitchMin, kFootPitchMax));
    s->set_volume(kFootVolume);
    s->PlayOneShot(clip);
    // The source is shared, so later clicks and trigger sounds would otherwise inherit the
    // footstep's pitch and volume.
    s->set_pitch(1);
    s->set_volume(1);
}

namespace Sounds {

namespace {
// Null tells the caller to do nothing; the trace names the call, as in "PlayFootSound: no sound
// manager, nothing played".
SoundManager* Route(const char* call) {
    SoundManager* manager = SoundManager::Instance();
    if (!manager) Trace::Emit("audio", std::string(call) + ": no sound manager, nothing played");
    return manager;
}
}  // namespace

void PlayButtonClickSound() {
    if (SoundManager* m = Route("PlayButtonClickSound")) m->PlayButtonClickSound();
}

void PlayTriggerSound() {
    if (SoundManager* m = Route("PlayTriggerSound")) m->PlayTriggerSound();
}

void PlayGameWinSound() {
    if (SoundManager* m = Route("PlayGameWinSound")) m->PlayGameWinSound();
}

void PlayFootSound(bool right) {
    if (SoundManager* m = Route("PlayFootSound")) m->PlayFootSound(right);
}

}  // namespace Sounds

}  // namespace fh
