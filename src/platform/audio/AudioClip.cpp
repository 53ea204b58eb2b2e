/*
 * Holds a sound as samples at a fixed rate, or as a bare length without samples, and reads its
 * value at a given time. The constructors bring rate, length and samples into range and log what
 * they changed, so the readers need not check them again. ValueAt treats everything outside the
 * clip as silence, while LoopValueAt wraps the time; both blend linearly between neighbouring
 * samples.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace fh {

namespace {

int CheckedRate(const std::string& name, int rate) {
    if (rate >= AudioClip::kMinRate && rate <= AudioClip::kMaxRate) return rate;
    int kept = std::clamp(rate, AudioClip::kMinRate, AudioClip::kMaxRate);
    Debug::LogError("AudioClip \"" + name + "\": sample rate " + std::to_string(rate) + " out of range; using " +
                    std::to_string(kept));
    return kept;
}

}  // namespace

// CheckedRate reads name_ because the parameter has been moved from by then; name_ must therefore
// be declared before rate_ in the class.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), data_(std::move(samples)), rate_(CheckedRate(name_, sampleRate)) {
    // The cap uses the corrected rate, not the one passed in, so it matches the length computed
    // below.
    auto maxSamples = static_cast<size_t>(kMaxLength * rate_);
    if (data_.size() > maxSamples) {
        Debug::LogError("AudioClip \"" + name_ + "\": longer than an hour; cut");
        data_.resize(maxSamples);
    }
    // Counted so that a damaged clip logs one line, not one per sample.
    size_t bad = 0;
    for (float& s : data_)
        if (!std::isfinite(s)) {
            s = 0;
            ++bad;
        }
    if (bad) Debug::LogError("AudioClip \"" + name_ + "\": " + std::to_string(bad) + " samples were not numbers");
    length_ = static_cast<double>(data_.size()) / rate_;
}

// Leaves data_ empty: such a clip has a length, but ValueAt and LoopValueAt return 0 for it.
AudioClip::AudioClip(std::string name, double lengthSeconds, int sampleRate)
    : name_(std::move(name)), rate_(CheckedRate(name_, sampleRate)) {
    if (!(lengthSeconds >= 0 && lengthSeconds <= kMaxLength)) {
        Debug::LogError("AudioClip \"" + name_ + "\": length " + std::to_string(lengthSeconds) + " refused; 0 s");
        lengthSeconds = 0;
    }
    length_ = lengthSeconds;
}

std::shared_ptr<const AudioClip> AudioClip::Tone(std::string name, double frequency, double seconds, float amplitude,
                                                 int sampleRate) {
    if (!(seconds >= 0 && seconds <= kMaxLength) || !std::isfinite(frequency) || !std::isfinite(amplitude)) {
        Debug::LogError("AudioClip \"" + name + "\": tone parameters refused; silent clip");
        return std::make_shared<AudioClip>(std::move(name), 0.0, sampleRate);
    }
    // Clamped here only to size and fill the buffer. The constructor gets the original rate, so it
    // reports a bad one and arrives at the same value.
    int rate = std::clamp(sampleRate, kMinRate, kMaxRate);
    std::vector<float> data(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = amplitude * static_cast<float>(std::sin(2.0 * Mathf::PI * frequency * static_cast<double>(i) / rate));
    return std::make_shared<AudioClip>(std::move(name), std::move(data), sampleRate);
}

float AudioClip::Sample(int64_t index) const {
    if (index < 0 || index >= sampleCount()) return 0.0f;
    return data_[static_cast<size_t>(index)];
}

float AudioClip::ValueAt(double seconds) const {
    if (data_.empty() || !(seconds >= 0)) return 0.0f;
    // Position 2.25 between samples 0.4 and 0.8 gives 0.5. Past the last sample the neighbour
    // reads as 0, so the end slopes to silence.
    double pos = seconds * rate_;
    // Compare before converting: a huge or infinite time does not fit the index type.
    if (!(pos < static_cast<double>(sampleCount()))) return 0.0f;
    auto i = static_cast<int64_t>(std::floor(pos));
    float frac = static_cast<float>(pos - static_cast<double>(i));
    return Sample(i) + (Sample(i + 1) - Sample(i)) * frac;
}

float AudioClip::LoopValueAt(double seconds) const {
    if (data_.empty() || !std::isfinite(seconds)) return 0.0f;
    const auto n = static_cast<double>(sampleCount());
    double pos = std::fmod(seconds * rate_, n);
    // fmod keeps the sign of the time: with 4 samples, position -0.5 becomes 3.5, halfway between
    // the last sample and the first.
    if (pos < 0) pos += n;
    auto i = static_cast<int64_t>(std::floor(pos));
    if (i >= sampleCount()) i = 0;  // a rounding step past the end
    const int64_t next = i + 1 < sampleCount() ? i + 1 : 0;
    const float frac = static_cast<float>(pos - static_cast<double>(i));
    return Sample(i) + (Sample(next) - Sample(i)) * frac;
}

}  // namespace fh
