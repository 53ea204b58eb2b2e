#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

namespace fh {

class AudioSystem;

// The game's sound on the SDL audio device. The device's callback runs on SDL's
// audio thread and pulls the frame's mix from AudioSystem::Mix: mono, copied to
// every channel the device has. Open it after the engine exists and close it (or
// let it go) before the engine does.
class SdlAudioOutput {
public:
    SdlAudioOutput() = default;
    ~SdlAudioOutput() { Close(); }
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Opens the default device at its own rate with a small buffer and starts it.
    // Without one (no sound card, a driver that cannot open, audio that does not
    // start) it writes one log line and returns false: the game runs silently,
    // its sources keeping time on the null device.
    bool Open(AudioSystem& audio);
    // Stops the device, then the mix. Safe to call when not open.
    void Close();

    bool isOpen() const { return device_ != 0; }
    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }
    int bufferFrames() const { return bufferFrames_; }
    // Callbacks so far, and the loudest sample the last one handed over.
    uint64_t callbacks() const { return callbacks_.load(std::memory_order_relaxed); }
    float lastPeak() const { return lastPeak_.load(std::memory_order_relaxed); }

private:
    static void Callback(void* self, uint8_t* stream, int len);
    void Fill(float* out, int frames);
    bool Refuse(const char* what);

    AudioSystem* audio_ = nullptr;
    uint32_t device_ = 0;
    bool ownsSubsystem_ = false;
    int rate_ = 0;
    int channels_ = 0;
    int bufferFrames_ = 0;
    std::vector<float> mono_;  // the callback's mix before it is spread over the channels; sized at open
    std::atomic<uint64_t> callbacks_{0};
    std::atomic<float> lastPeak_{0};
};

}  // namespace fh
