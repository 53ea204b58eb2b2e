#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/audio/SampleRing.h"
#include "platform/core/EngineService.h"
#include "platform/core/Ref.h"

namespace fh {

class AudioSource;

// The sound device. Each frame, after drawing, it moves every playing source on
// by the unscaled frame time × its pitch, ends non-looping clips at their length
// and drops finished one-shots. Without an output this is the null device of
// headless runs. With an output open, the frame's sound is also mixed (mono,
// times the global volume) into a queue that the front-end's audio callback
// drains through Mix on its own thread.
//
// The queue is lock-free: the frame never waits for the device and the device
// never waits for the frame. Everything but Mix (and outputStats) is for the
// main thread only.
class AudioSystem final : public EngineService {
public:
    static constexpr int kDefaultRate = 44100;

    // What the device heard since the output opened, in frames (samples of the mono mix).
    struct OutputStats {
        uint64_t heard = 0;    // real sound handed to the device
        uint64_t silent = 0;   // asked for while nothing was queued (the game ran late or had not begun)
        uint64_t dropped = 0;  // mixed but not queued: nobody drained the queue
        uint64_t skipped = 0;  // queued but thrown away unheard so that sound keeps up with the game
    };

    // The audio system of the running engine, or null.
    static AudioSystem* Current();

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    size_t sourceCount() const { return sources_.size(); }

    // Starts mixing at `sampleRate` frames per second (queue emptied).
    void OpenOutput(int sampleRate);
    // Stops mixing. Stop the device's callbacks first: a Mix still running at
    // another rate would ask for the output again.
    void CloseOutput();
    bool outputOpen() const;
    // The rate sources are mixed and analysed at.
    int mixRate() const;
    OutputStats outputStats() const;
    // Sound queued for the device now (mono frames).
    size_t queuedFrames() const { return ring_.size(); }

    // The device's side, from its own thread: fills `out` with the next `frames`
    // mixed samples, silence where the game has not produced them yet. Returns
    // the number of frames that were real sound. A `sampleRate` other than the
    // output's asks for the output at that rate: the next frame reopens it, and
    // until then the device hears silence.
    int Mix(float* out, int frames, int sampleRate);

    void Draw() override;
    void Shutdown() override;

private:
    void Render(float dt);
    void ReportDeviceTrouble();
    // Keeps the device's thread out of the queue while the frame resizes or empties it.
    void HoldOffDevice();
    // Device thread: throws away what is too old to be worth hearing late.
    void SkipStaleSound(size_t frames, int rate);

    // Main thread only.
    std::vector<Ref<AudioSource>> sources_;
    std::vector<float> mix_;  // the frame's mix, reused
    double pendingFrames_ = 0;  // fraction of a sample carried to the next frame
    bool overrunReported_ = false;
    bool badRateReported_ = false;

    // Shared with the device thread.
    SampleRing ring_;
    std::atomic<int> outputRate_{0};     // 0: no output (null device); else the rate of what the ring holds
    std::atomic<int> requestedRate_{0};  // a rate the device asked for, opened by the next frame
    std::atomic<int> badRate_{0};        // an impossible rate the device asked for, reported by the next frame
    std::atomic<bool> deviceInside_{false};  // the device's Mix may be reading the ring
    std::atomic<uint64_t> heard_{0}, silent_{0}, skipped_{0};  // written by the device
    std::atomic<uint64_t> dropped_{0};                         // written by the frame
};

}  // namespace fh
