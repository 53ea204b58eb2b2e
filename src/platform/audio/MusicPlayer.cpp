/*
 * Steps a playlist through one audio source. Begin hands a track to the source and Resume lifts a
 * pause, while Update moves the fade on each frame and compares the player's state with the
 * source's to notice that a track has ended or the source was hidden. The volume sent to the
 * source is the player's volume times the fade level.
 */
#include "platform/audio/MusicPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Registration.h"
#include "platform/core/Time.h"

namespace fh {

namespace {

void TraceMusic(const std::string& text) {
    if (Trace::Enabled("audio")) Trace::Emit("audio", "music: " + text);
}

}  // namespace

MusicPlayer::MusicPlayer() {
    Operation("Play", [this] { Play(); });
    Operation("PlayPause", [this] { PlayPause(); });
    Operation("Pause", [this] { Pause(); });
    Operation("Stop", [this] { Stop(); });
    Operation("Next", [this] { Next(); });
    Operation("Previous", [this] { Previous(); });
}

MusicPlayer* MusicPlayer::Instance() { return Registration<MusicPlayer>::Get(); }

void MusicPlayer::Awake() {
    // A source assigned beforehand wins; the lookup is only a fallback.
    if (!source) source = GetComponent<AudioSource>();
    // The player decides when a track starts; the source must not start one by itself.
    if (AudioSource* s = source.get()) s->set_playOnAwake(false);
    Registration<MusicPlayer>::Register(*this, *this);
}

void MusicPlayer::OnDestroy() { Registration<MusicPlayer>::Unregister(*this); }

void MusicPlayer::OnDisable() { SourceLost(); }

// A hidden source stops and forgets its place; the track starts again when it is shown.
void MusicPlayer::SourceLost() {
    if (!isPlaying()) return;
    // Update reads this once the source is active again and begins the same track from its start.
    restartWhenShown_ = true;
    playing_ = false;
}

void MusicPlayer::Start() {
    // A track that other code has already started is not restarted.
    if (playOnStart && !isPlaying()) Play();
}

bool MusicPlayer::CheckPlaylist(const char* what) const {
    if (!playlist.empty() && source) return true;
    Debug::LogWarning("MusicPlayer \"" + HierarchyPath() + "\": " + (source ? "the playlist is empty" : "no source") +
                      "; nothing to " + what);
    return false;
}

AudioClipPtr MusicPlayer::currentClip() const {
    if (track_ < 0 || track_ >= trackCount()) return nullptr;
    return playlist[static_cast<size_t>(track_)];
}

float MusicPlayer::playTime() const {
    const AudioSource* s = source.get();
    // If the source has been given another clip, its time says nothing about this track.
    if (!s || !currentClip() || s->clip() != currentClip()) return 0;
    return s->time();
}

float MusicPlayer::clipLength() const {
    AudioClipPtr clip = currentClip();
    return clip ? static_cast<float>(clip->length()) : 0.0f;
}

void MusicPlayer::set_volume(float v) {
    if (!std::isfinite(v)) {
        Debug::LogError("MusicPlayer \"" + HierarchyPath() + "\": volume is not a number; kept");
        return;
    }
    volume_ = Mathf::Clamp01(v);
    ApplyVolume();
}

void MusicPlayer::ApplyVolume() {
    // Volume 0.8 at fade level 0.5 sends 0.4. Keeping the two factors apart lets the volume change
    // during a fade without ending it.
    if (AudioSource* s = source.get()) s->set_volume(volume_ * fade_);
}

void MusicPlayer::Begin(int index) {
    AudioSource* s = source.get();
    restartWhenShown_ = false;
    if (index < 0 || index >= trackCount()) {
        track_ = -1;
        playing_ = paused_ = false;
        return;
    }
    // Recorded before the source and clip are checked, so Next can move on even from a track that
    // failed to start.
    track_ = index;
    paused_ = false;
    playing_ = false;
    const AudioClipPtr& clip = playlist[static_cast<size_t>(index)];
    if (!s) return;
    // Comes before the clip check so that a track without a clip still silences the previous one.
    // It also rewinds when the same clip follows itself, since set_clip then changes nothing.
    s->Stop();
    if (!clip) {
        Debug::LogError("MusicPlayer \"" + HierarchyPath() + "\": track " + std::to_string(index) + " has no clip");
        return;
    }
    s->set_clip(clip);
    // One track round and round: the source loops it without a gap.
    s->set_loop(loopPlaylist && playlist.size() == 1);
    ApplyVolume();
    s->Play();
    // The source refuses to play while disabled or hidden, so the outcome is read back.
    playing_ = s->isPlaying();
    if (playing_) TraceMusic("track " + std::to_string(index) + " \"" + clip->name() + "\"");
}

void MusicPlayer::Resume() {
    if (isPlaying()) return;
    if (paused_ && playing_) {
        paused_ = false;
        if (AudioSource* s = source.get()) s->UnPause();
        TraceMusic("resumed track " + std::to_string(track_));
        return;
    }
    // With no valid current track, as after the list has run out, the first one starts.
    Begin(track_ >= 0 && track_ < trackCount() ? track_ : 0);
}

void MusicPlayer::Play() {
    if (!CheckPlaylist("play")) return;
    CancelFade(1);
    Resume();
    // Resuming from a pause does not pass through Begin, so the full level is sent here.
    ApplyVolume();
}

void MusicPlayer::PlayTrack(int index) {
    if (!CheckPlaylist("play")) return;
    // Refused before the fade is cancelled, so a bad index leaves the current track undisturbed.
    if (index < 0 || index >= trackCount()) {
        Debug::LogError("MusicPlayer \"" + HierarchyPath() + "\": no track " + std::to_string(index) + " of " +
                        std::to_string(trackCount()));
        return;
    }
    CancelFade(1);
    Begin(index);
}

void MusicPlayer::Pause() {
    if (!isPlaying()) return;
    paused_ = true;
    fading_ = false;
    if (AudioSource* s = source.get()) s->Pause();
    TraceMusic("paused track " + std::to_string(track_));
}

void MusicPlayer::PlayPause() {
    if (isPlaying())
        Pause();
    else
        Play();
}

void MusicPlayer::Stop() {
    if (AudioSource* s = source.get()) s->Stop();
    // track_ is kept, so a later Play begins the same track from its start.
    playing_ = false;
    paused_ = false;
    restartWhenShown_ = false;
    CancelFade(1);
}

void MusicPlayer::Next() {
    if (!CheckPlaylist("play next")) return;
    CancelFade(1);
    // Wraps even when loopPlaylist is off: with three tracks, 2 leads to 0.
    Begin(track_ < 0 ? 0 : (track_ + 1) % trackCount());
}

void MusicPlayer::Previous() {
    if (!CheckPlaylist("play back")) return;
    CancelFade(1);
    const int n = trackCount();
    // The first track, no track, or an index beyond a shortened list all lead to the last one.
    Begin(track_ <= 0 || track_ >= n ? n - 1 : track_ - 1);
}

void MusicPlayer::FadeIn(float seconds) {
    if (!CheckPlaylist("fade in")) return;
    if (!isPlaying()) {
        // Silent from the first sample, unless a fade out was on its way down.
        if (!fading_) fade_ = 0;
        ApplyVolume();
        Resume();
    }
    // Starts from the level reached so far: called at 0.3 during a fade out, it climbs from 0.3 to
    // 1 and drops the pending pause.
    StartFade(1, seconds, false);
}

void MusicPlayer::FadeOut(float seconds) {
    if (!isPlaying()) return;
    // Ends in a pause rather than a stop, so a later FadeIn continues from the same place.
    StartFade(0, seconds, true);
}

void MusicPlayer::StartFade(float to, float seconds, bool pauseAtEnd) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Debug::LogError("MusicPlayer \"" + HierarchyPath() + "\": fade time " + std::to_string(seconds) +
                        " refused; at once");
        seconds = 0;
    }
    fading_ = true;
    fadeFrom_ = fade_;
    fadeTo_ = to;
    fadeTime_ = seconds;
    fadeElapsed_ = 0;
    pauseAfterFade_ = pauseAtEnd;
    // Applies the starting level now; a fade of zero seconds finishes here, including its pause.
    StepFade(0);
}

// Only sets the level; callers that need it heard send it through Begin or ApplyVolume.
void MusicPlayer::CancelFade(float level) {
    fading_ = false;
    pauseAfterFade_ = false;
    fade_ = level;
}

void MusicPlayer::StepFade(double dt) {
    if (!fading_) return;
    fadeElapsed_ += dt;
    const double t = fadeTime_ > 0 ? std::min(1.0, fadeElapsed_ / fadeTime_) : 1.0;
    // Fading from 1 to 0 over 2 s, 0.5 s gives t = 0.25 and level 0.75. The end takes fadeTo_
    // itself, free of rounding.
    fade_ = t >= 1.0 ? fadeTo_ : static_cast<float>(fadeFrom_ + (fadeTo_ - fadeFrom_) * t);
    ApplyVolume();
    if (t < 1.0) return;
    fading_ = false;
    if (!pauseAfterFade_) return;
    pauseAfterFade_ = false;
    Pause();
}

void MusicPlayer::OnTrackEnded() {
    TraceMusic("track " + std::to_string(track_) + " ended");
    const int next = track_ + 1;
    if (next < trackCount()) return Begin(next);
    // The list may have been emptied while the track played.
    if (loopPlaylist && trackCount() > 0) return Begin(0);
    // With no current track, the next Play starts the list from the top.
    track_ = -1;
    playing_ = false;
}

void MusicPlayer::Update() {
    // Unscaled time matches the audio system's own step, so fades keep pace with the sound
    // whatever the game's time scale.
    StepFade(Time::unscaledDeltaTime());
    const AudioSource* s = source.get();
    if (!s) return;
    // A hidden source is not an ended track: it stopped and lost its place, so the
    // track starts again once the source is back.
    if (!s->isActiveAndEnabled()) return SourceLost();
    if (restartWhenShown_) {
        restartWhenShown_ = false;
        if (track_ >= 0 && track_ < trackCount()) Begin(track_);
        return;
    }
    // The source falling silent while the player expects sound counts as the end of the track,
    // even if other code paused or stopped it. One-shots on the same source delay this until they
    // finish.
    if (isPlaying() && !s->isPlaying()) OnTrackEnded();
}

}  // namespace fh
