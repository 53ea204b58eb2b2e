#pragma once
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Ref.h"

namespace fh {

class AudioSource;

// The sound device. Each frame, after drawing, it moves every playing source on
// by the unscaled frame time × its pitch, ends non-looping clips at their length
// and drops finished one-shots. Without an output this is the null device of
// headless runs. With an output open, the frame's sound is also mixed (mono,
// times the global volume) into a queue that the front-end's audio callback
// drains through Mix, from any thread.
class AudioSystem final : public EngineService {
public:
    static constexpr int kDefaultRate = 44100;

    // The audio system of the running engine, or null.
    static AudioSystem* Current();

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    size_t sourceCount() const { return sources_.size(); }

    // Starts mixing at `sampleRate` frames per second (queue emptied).
    void OpenOutput(int sampleRate);
    void CloseOutput();
    bool outputOpen() const;
    // The rate sources are mixed and analysed at.
    int mixRate() const;
    // Fills `out` with the next `frames` mixed samples; silence where the game
    // has not produced them yet. A new `sampleRate` reopens the output at it.
    // Returns the number of frames that were real sound.
    int Mix(float* out, int frames, int sampleRate);

    void Draw() override;
    void Shutdown() override;

private:
    void Render(float dt);
    // Output queue: a ring sized once per output rate, so neither the frame nor
    // the device thread allocates. Callers hold outputMutex_.
    void ResetQueue(size_t capacity);
    void Push(const float* samples, size_t n);
    size_t Pop(float* out, size_t n);

    std::vector<Ref<AudioSource>> sources_;
    std::vector<float> mix_;          // the frame's mix, reused (main thread only)
    mutable std::mutex outputMutex_;  // guards the fields below: Mix runs on the device thread
    int outputRate_ = 0;              // 0: no output (null device)
    std::vector<float> ring_;
    size_t head_ = 0;  // oldest queued sample
    size_t queued_ = 0;
    bool overrunReported_ = false;
    double pendingFrames_ = 0;
    std::atomic<bool> badRateReported_{false};  // fraction of a sample carried to the next frame
};

}  // namespace fh
