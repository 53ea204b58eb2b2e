#pragma once
#include <complex>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace fh {

enum class FFTWindow { Rectangular, Triangle, Hamming, Hanning, Blackman, BlackmanHarris };

// Plays a clip, and any number of overlapping one-shots, at a pitch and volume.
// Time advances on the audio system's device (a null device in headless runs),
// so playing state, time and spectrum behave the same with or without sound.
class AudioSource : public Component {
public:
    static constexpr int kMinSpectrum = 64;
    static constexpr int kMaxSpectrum = 8192;
    static constexpr float kMaxPitch = 3.0f;

    const AudioClipPtr& clip() const { return clip_; }
    // Changing the clip stops what the source was playing from the old one.
    void set_clip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void set_volume(float v);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void set_pitch(float p);  // clamped to -3..3; negative plays backwards
    bool loop() const { return loop_; }
    void set_loop(bool on) { loop_ = on; }
    bool mute() const { return mute_; }
    void set_mute(bool on) { mute_ = on; }
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool on) { playOnAwake_ = on; }

    // Plays the clip from `time` (0 unless set); restarts it if it was playing.
    void Play();
    // Stops the clip and every one-shot; time goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once on top of whatever plays, at volume × volumeScale. A one-shot
    // keeps the pitch and volume the source had when it started (so a footstep played
    // at a random pitch keeps it after the source is set back); mute still silences it.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    // The clip or a one-shot is playing (a paused source is not).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position in the clip, seconds.
    float time() const { return static_cast<float>(time_); }
    void set_time(float seconds);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
    // The pitch and the gain (volume × scale) the one-shot `i` plays at, oldest first; 0 past the end.
    float oneShotPitch(int i) const;
    float oneShotGain(int i) const;

    // Magnitudes of the spectrum of what plays over the last 2 × out.size() samples
    // at the mix rate: bin k covers k × rate / (2 × size) Hz, and a sine of
    // amplitude a reads about a in its bin. Zeros when nothing plays. The size
    // must be a power of two from 64 to 8192 (else zeros and an error line).
    void GetSpectrumData(std::span<float> out, int channel, FFTWindow window) const;
    void GetSpectrumData(float* out, int n, int channel, FFTWindow window) const;

    // ---- audio system side ----
    // Moves every voice on by `dt` seconds of playback (× pitch).
    void Advance(float dt);
    // Adds `out.size()` samples at `rate`, from the voices' current positions on.
    void MixInto(std::span<float> out, int rate) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Voice {
        AudioClipPtr clip;
        double time = 0;
        float gain = 1;
        bool loop = false;
        float pitch = 1;  // one-shots: the source's pitch when it started
    };
    Voice MainVoice() const;
    static float VoiceValue(const Voice& v, double t);

    AudioClipPtr clip_;
    double time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    std::vector<Voice> oneShots_;
    // The spectrum's transform buffer, kept between calls (read every frame by visualisers).
    mutable std::vector<std::complex<float>> spectrum_;
};

}  // namespace fh
