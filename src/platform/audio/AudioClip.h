#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fh {

// A sound: mono samples synthesised by the content at a sample rate, or just a
// length for sounds nobody needs to hear (the null device only keeps time).
// Clips are shared and never change once made.
class AudioClip {
public:
    static constexpr int kMinRate = 1000;
    static constexpr int kMaxRate = 384000;
    static constexpr double kMaxLength = 3600.0;

    // Non-finite samples become silence and the rate is kept inside the bounds,
    // each with an error line.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);
    // A silent clip of a given length.
    AudioClip(std::string name, double lengthSeconds, int sampleRate = 44100);

    // A sine tone: handy for content that synthesises its sounds.
    static std::shared_ptr<const AudioClip> Tone(std::string name, double frequency, double seconds,
                                                 float amplitude = 0.5f, int sampleRate = 44100);

    const std::string& name() const { return name_; }
    int sampleRate() const { return rate_; }
    double length() const { return length_; }
    bool hasSamples() const { return !data_.empty(); }
    int64_t sampleCount() const { return static_cast<int64_t>(data_.size()); }
    // Sample `index`, or silence outside the clip.
    float Sample(int64_t index) const;
    // The signal at `seconds`, linearly between samples; silence outside the clip.
    float ValueAt(double seconds) const;
    // The same for a clip played as a loop: any time maps into the clip, and the
    // last sample leads into the first instead of into silence.
    float LoopValueAt(double seconds) const;

private:
    std::string name_;
    std::vector<float> data_;
    int rate_ = 44100;
    double length_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace fh
