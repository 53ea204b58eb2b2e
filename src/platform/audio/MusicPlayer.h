#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

// Plays a playlist of clips, one after the other, through an audio source (its
// own object's unless one is set). Play, pause and resume, stop, next and
// previous (both wrap round the list), a volume and fades. When a track ends the
// next one starts; after the last, the list starts again if `loopPlaylist` is
// set, else no track is selected any more. Fades run on unscaled time, so a
// paused game (time scale 0) does not hold them.
//
// The last player created is the live one (`Instance`) until it is destroyed.
class MusicPlayer : public Behaviour {
public:
    // Published before the rest of its scene wakes, so displays find it.
    static constexpr int kExecutionOrder = kPublisherOrder;

    // The live player, or null.
    static MusicPlayer* Instance();

    // ---- set by the scene
    std::vector<AudioClipPtr> playlist;
    Ref<AudioSource> source;    // the own object's when not set
    bool loopPlaylist = true;   // after the last track, the first again
    bool playOnStart = true;    // the first track starts with the scene

    // Play, PlayPause, Pause, Stop, Next and Previous can be bound by name.
    MusicPlayer();

    // Plays the selected track (the first when none is) at full fade; resumes a
    // paused one where it was. An empty playlist plays nothing and says so.
    void Play();
    // Plays track `index` from its start; an index outside the list is refused.
    void PlayTrack(int index);
    // Holds the track where it is; Play resumes it.
    void Pause();
    // Pause while playing, else Play: the one button of a player.
    void PlayPause();
    // Ends the track; it stays selected and plays from its start on Play.
    void Stop();
    // The next or previous track, round the list, played from its start.
    void Next();
    void Previous();

    // 0..1; a value that is not a number is refused with an error line.
    float volume() const { return volume_; }
    void set_volume(float v);
    // From the fade's level now (silence when nothing plays) up to the volume in
    // `seconds` of unscaled time, starting or resuming the music.
    void FadeIn(float seconds);
    // From the level now down to silence in `seconds` of unscaled time, then pauses.
    void FadeOut(float seconds);
    bool fading() const { return fading_; }
    // The share of the volume the fade lets through now, 0..1.
    float fadeLevel() const { return fade_; }

    // The selected track, or -1 while none is.
    int currentTrack() const { return track_; }
    int trackCount() const { return static_cast<int>(playlist.size()); }
    // The selected track's clip, or null.
    AudioClipPtr currentClip() const;
    // Seconds into the selected track, and its length; 0 while none is selected.
    float playTime() const;
    float clipLength() const;
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool CheckPlaylist(const char* what) const;
    // Selects track `index` (inside the list) and plays it from its start.
    void Begin(int index);
    void Resume();
    void OnTrackEnded();
    void SourceLost();
    void StepFade(double dt);
    void StartFade(float to, float seconds, bool pauseAtEnd);
    void CancelFade(float level);
    void ApplyVolume();

    int track_ = -1;
    bool playing_ = false;  // a track was started and neither ended nor was stopped
    bool paused_ = false;
    float volume_ = 1;
    // The fade: from `fadeFrom_` to `fadeTo_` over `fadeTime_` unscaled seconds.
    float fade_ = 1;
    bool fading_ = false;
    float fadeFrom_ = 1, fadeTo_ = 1;
    double fadeTime_ = 0, fadeElapsed_ = 0;
    bool pauseAfterFade_ = false;
    bool restartWhenShown_ = false;  // hidden while playing: the source lost its place
};

}  // namespace fh
