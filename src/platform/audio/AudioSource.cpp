/*
 * Keeps the playback state of one source, a main clip plus a list of one-shots, and turns it into
 * samples. Enabling registers the source with the audio system, which mixes a frame from the
 * current positions first and advances them afterwards. Mixing reads forward from those positions
 * and the spectrum reads back from them, both through VoiceValue, and neither moves a position.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/Fft.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace fh {

namespace {

// More overlapping one-shots than anyone can tell apart; the oldest gives way.
constexpr size_t kMaxOneShots = 32;

// x runs from 0 at the first sample to 1 at the last, so n must be at least 2. Triangle, for
// example, weighs both ends 0 and the middle 1.
float WindowWeight(FFTWindow w, size_t i, size_t n) {
    const double x = static_cast<double>(i) / static_cast<double>(n - 1);
    const double pi2 = 2.0 * Mathf::PI;
    switch (w) {
        case FFTWindow::Rectangular: return 1.0f;
        case FFTWindow::Triangle: return static_cast<float>(1.0 - std::fabs(2.0 * x - 1.0));
        case FFTWindow::Hamming: return static_cast<float>(0.54 - 0.46 * std::cos(pi2 * x));
        case FFTWindow::Hanning: return static_cast<float>(0.5 - 0.5 * std::cos(pi2 * x));
        case FFTWindow::Blackman:
            return static_cast<float>(0.42 - 0.5 * std::cos(pi2 * x) + 0.08 * std::cos(2 * pi2 * x));
        case FFTWindow::BlackmanHarris:
            return static_cast<float>(0.35875 - 0.48829 * std::cos(pi2 * x) + 0.14128 * std::cos(2 * pi2 * x) -
                                      0.01168 * std::cos(3 * pi2 * x));
    }
    return 1.0f;
}

int MixRate() {
    AudioSystem* audio = AudioSystem::Current();
    return audio ? audio->mixRate() : AudioSystem::kDefaultRate;
}

void TraceAudio(const std::string& text) {
    if (Trace::Enabled("audio")) Trace::Emit("audio", text);
}

}  // namespace

void AudioSource::set_clip(AudioClipPtr clip) {
    if (clip == clip_) return;
    // One-shots hold their own clip pointers and play on; only the main clip's state is reset.
    clip_ = std::move(clip);
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::set_volume(float v) {
    if (!std::isfinite(v)) {
        Debug::LogError("AudioSource \"" + name() + "\": volume is not a number; kept");
        return;
    }
    volume_ = Mathf::Clamp01(v);
}

void AudioSource::set_pitch(float p) {
    if (!std::isfinite(p)) {
        Debug::LogError("AudioSource \"" + name() + "\": pitch is not a number; kept");
        return;
    }
    pitch_ = Mathf::Clamp(p, -kMaxPitch, kMaxPitch);
}

void AudioSource::Play() {
    if (!clip_) {
        Debug::LogWarning("AudioSource \"" + name() + "\": no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource \"" + name() + "\": cannot play while disabled or hidden");
        return;
    }
    // A paused clip still counts as playing_, so Play restarts it from 0 instead of resuming it. A
    // time set while stopped is kept unless it lies at the end.
    if (playing_ || time_ >= clip_->length()) time_ = 0;
    playing_ = true;
    paused_ = false;
    TraceAudio("play \"" + clip_->name() + "\" on \"" + name() + "\"");
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // The flag holds back the clip and the one-shots alike, so an idle source must not take it: a
    // later one-shot would then wait for UnPause.
    if (isPlaying()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("AudioSource \"" + name() + "\": no clip to play once");
        return;
    }
    if (!std::isfinite(volumeScale) || volumeScale < 0) {
        Debug::LogError("AudioSource \"" + name() + "\": one-shot volume " + std::to_string(volumeScale) + " refused");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource \"" + name() + "\": cannot play once while disabled or hidden");
        return;
    }
    if (oneShots_.size() >= kMaxOneShots) {
        Debug::LogWarning("AudioSource \"" + name() + "\": too many one-shots; the oldest was cut");
        // New voices are appended, so the front one is the oldest.
        oneShots_.erase(oneShots_.begin());
    }
    TraceAudio("play once \"" + clip->name() + "\" on \"" + name() + "\"");
    // Volume 0.5 and scale 0.8 fix the gain at 0.4 for the life of this voice. The paused flag is
    // left alone, so a one-shot added to a paused source waits with the rest.
    oneShots_.push_back({std::move(clip), 0.0, volumeScale * volume_, false, pitch_});
}

float AudioSource::oneShotPitch(int i) const {
    return i >= 0 && i < oneShotCount() ? oneShots_[static_cast<size_t>(i)].pitch : 0.0f;
}

float AudioSource::oneShotGain(int i) const {
    return i >= 0 && i < oneShotCount() ? oneShots_[static_cast<size_t>(i)].gain : 0.0f;
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::set_time(float seconds) {
    if (!std::isfinite(seconds)) {
        Debug::LogError("AudioSource \"" + name() + "\": time is not a number; kept");
        return;
    }
    double length = clip_ ? clip_->length() : 0.0;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, length);
}

void AudioSource::Advance(float dt) {
    // Written as !(dt > 0) so that a NaN step is turned away along with zero and negative ones.
    if (paused_ || !(dt > 0)) return;
    double step = static_cast<double>(dt) * pitch_;
    if (playing_ && clip_) {
        double length = clip_->length();
        time_ += step;
        if (loop_ && length > 0) {
            time_ = std::fmod(time_, length);
            // fmod keeps the sign of its first argument, so backward loops need this: at length 2,
            // time 0.5 and step -1 give -0.5, which becomes 1.5.
            if (time_ < 0) time_ += length;
        } else if (time_ >= length || time_ < 0) {
            // Running off either end stops the clip and rewinds it. A looping clip of length 0
            // also ends here, because it has no range to wrap into.
            playing_ = false;
            time_ = 0;
            TraceAudio("ended \"" + clip_->name() + "\" on \"" + name() + "\"");
        }
    }
    for (Voice& v : oneShots_) v.time += static_cast<double>(dt) * v.pitch;
    std::erase_if(oneShots_, [](const Voice& v) { return v.time >= v.clip->length() || v.time < 0; });
}

// Built afresh on each call, so changes to volume, pitch or loop reach the main clip at once,
// unlike a one-shot.
AudioSource::Voice AudioSource::MainVoice() const { return {clip_, time_, volume_, loop_, pitch_}; }

float AudioSource::VoiceValue(const Voice& v, double t) {
    if (v.loop && v.clip->length() > 0) return v.clip->LoopValueAt(t) * v.gain;
    return v.clip->ValueAt(t) * v.gain;
}

void AudioSource::MixInto(std::span<float> out, int rate) const {
    // Mute only leaves the samples out; Advance ignores it, so a muted clip keeps its place in
    // time.
    if (!isPlaying() || rate <= 0 || mute_) return;
    auto add = [&](const Voice& v) {
        // Clip seconds per output sample: pitch 2 at 44100 Hz moves 2/44100 s each time. Samples
        // are added to what out already holds, so the caller clears the buffer before the first
        // source.
        const double step = static_cast<double>(v.pitch) / rate;
        for (size_t i = 0; i < out.size(); ++i) out[i] += VoiceValue(v, v.time + step * static_cast<double>(i));
    };
    if (playing_ && clip_) add(MainVoice());
    for (const Voice& v : oneShots_) add(v);
}

void AudioSource::GetSpectrumData(std::span<float> out, int channel, FFTWindow window) const {
    // Cleared first, so each early return below leaves zeros.
    std::fill(out.begin(), out.end(), 0.0f);
    const size_t n = out.size();
    if (n < kMinSpectrum || n > kMaxSpectrum || !Fft::IsPowerOfTwo(n)) {
        Debug::LogError("AudioSource \"" + name() + "\": spectrum size " + std::to_string(n) +
                        " must be a power of two from 64 to 8192");
        return;
    }
    if (channel != 0) {
        Debug::LogError("AudioSource \"" + name() + "\": sources are mono; no channel " + std::to_string(channel));
        return;
    }
    if (!isPlaying() || mute_) return;
    // The window ends at the play cursor: what the listener has just heard.
    const size_t size = n * 2;
    const int rate = MixRate();
    std::vector<std::complex<float>>& data = spectrum_;
    data.resize(size);
    double weightSum = 0;
    auto sampleAt = [&](const Voice& v, size_t j) {
        // Index 0 lies size output samples before the cursor and the last index one sample before
        // it. Times before the start are silence for a plain voice and wrap round for a loop.
        return VoiceValue(v, v.time - static_cast<double>(v.pitch) / rate * static_cast<double>(size - j));
    };
    for (size_t j = 0; j < size; ++j) {
        float s = 0;
        if (playing_ && clip_) s += sampleAt(MainVoice(), j);
        for (const Voice& v : oneShots_) s += sampleAt(v, j);
        float w = WindowWeight(window, j, size);
        weightSum += w;
        data[j] = {s * w, 0.0f};
    }
    Fft::Forward(data);
    // A sine of amplitude a is split between its bin and the mirrored one, each about a ×
    // weightSum / 2, so this factor restores a. A rectangular window over 128 samples gives 2/128.
    const float scale = weightSum > 0 ? static_cast<float>(2.0 / weightSum) : 0.0f;
    // The input is real, so the upper half of the transform mirrors the lower and is not copied.
    for (size_t k = 0; k < n; ++k) out[k] = std::abs(data[k]) * scale;
}

void AudioSource::GetSpectrumData(float* out, int n, int channel, FFTWindow window) const {
    // Checked while n is still signed; a negative count would become a huge size in the cast
    // below.
    if (!out || n <= 0) {
        Debug::LogError("AudioSource \"" + name() + "\": no room for the spectrum");
        return;
    }
    GetSpectrumData(std::span<float>(out, static_cast<size_t>(n)), channel, window);
}

void AudioSource::OnEnable() {
    if (AudioSystem* audio = AudioSystem::Current()) audio->Register(this);
    // Applies at each enabling, not just the first; OnDisable has rewound the clip, so it starts
    // from 0.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* audio = AudioSystem::Current()) audio->Unregister(this);
}

}  // namespace fh
