#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fh {

namespace {
// Half a second of sound waiting for the device is plenty; more means nobody drains it.
constexpr double kMaxQueueSeconds = 0.5;
// A frame never renders more than this, whatever its length (a stalled debugger).
constexpr double kMaxFrameSeconds = 0.25;
// More than two device buffers and this much queued means the device fell behind
// (a long frame, a stall): the oldest sound is skipped down to one buffer and
// the cushion, so what the player does is heard at once again, not late for good.
constexpr double kCatchUpSeconds = 0.1;
constexpr double kCushionSeconds = 0.02;
constexpr int kMinOutputRate = 8000;
constexpr int kMaxOutputRate = 384000;
bool ValidOutputRate(int rate) { return rate >= kMinOutputRate && rate <= kMaxOutputRate; }
}  // namespace

AudioSystem* AudioSystem::Current() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->GetService<AudioSystem>() : nullptr;
}

void AudioSystem::Register(AudioSource* source) {
    if (!source) return;
    for (auto& r : sources_)
        if (r.get() == source) return;
    sources_.emplace_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    std::erase_if(sources_, [source](const Ref<AudioSource>& r) { return !r || r.get() == source; });
}

// Once the rate reads 0 the device's Mix leaves the ring alone; one that read the
// old rate just before is let finish its copy (a few microseconds).
void AudioSystem::HoldOffDevice() {
    outputRate_.store(0, std::memory_order_seq_cst);
    while (deviceInside_.load(std::memory_order_seq_cst)) std::this_thread::yield();
}

void AudioSystem::OpenOutput(int sampleRate) {
    if (!ValidOutputRate(sampleRate)) {
        Debug::LogError("AudioSystem: output rate " + std::to_string(sampleRate) + " refused");
        return;
    }
    HoldOffDevice();
    ring_.Reset(static_cast<size_t>(kMaxQueueSeconds * sampleRate));
    pendingFrames_ = 0;
    overrunReported_ = false;
    heard_.store(0, std::memory_order_relaxed);
    silent_.store(0, std::memory_order_relaxed);
    skipped_.store(0, std::memory_order_relaxed);
    dropped_.store(0, std::memory_order_relaxed);
    int asked = sampleRate;
    requestedRate_.compare_exchange_strong(asked, 0);  // that request is served
    outputRate_.store(sampleRate, std::memory_order_seq_cst);
}

void AudioSystem::CloseOutput() {
    const bool wasOpen = outputRate_.load(std::memory_order_relaxed) > 0;
    HoldOffDevice();
    requestedRate_.store(0);
    if (!wasOpen || !Trace::Enabled("audio")) return;
    OutputStats s = outputStats();
    Trace::Emit("audio", fmt::format("output closed: {} frames heard, {} silent, {} dropped, {} skipped", s.heard,
                                     s.silent, s.dropped, s.skipped));
}

bool AudioSystem::outputOpen() const { return outputRate_.load(std::memory_order_relaxed) > 0; }

int AudioSystem::mixRate() const {
    int rate = outputRate_.load(std::memory_order_relaxed);
    return rate > 0 ? rate : kDefaultRate;
}

AudioSystem::OutputStats AudioSystem::outputStats() const {
    return {heard_.load(std::memory_order_relaxed), silent_.load(std::memory_order_relaxed),
            dropped_.load(std::memory_order_relaxed), skipped_.load(std::memory_order_relaxed)};
}

void AudioSystem::SkipStaleSound(size_t frames, int rate) {
    const size_t queued = ring_.size();
    const auto highWater = 2 * frames + static_cast<size_t>(kCatchUpSeconds * rate);
    if (queued <= highWater) return;
    const auto keep = frames + static_cast<size_t>(kCushionSeconds * rate);
    skipped_.fetch_add(ring_.Discard(queued - keep), std::memory_order_relaxed);
}

// Device thread. Takes no lock and allocates nothing; what needs saying or
// reopening is left for the next frame.
int AudioSystem::Mix(float* out, int frames, int sampleRate) {
    if (!out || frames <= 0) return 0;
    const auto want = static_cast<size_t>(frames);
    size_t real = 0;
    if (!ValidOutputRate(sampleRate)) {
        // The queue holds sound for another rate: play nothing rather than pass it off at this one.
        badRate_.store(sampleRate == 0 ? -1 : sampleRate, std::memory_order_relaxed);
    } else {
        deviceInside_.store(true, std::memory_order_seq_cst);
        if (outputRate_.load(std::memory_order_seq_cst) == sampleRate) {
            SkipStaleSound(want, sampleRate);
            real = ring_.Pop(out, want);
            heard_.fetch_add(real, std::memory_order_relaxed);
            silent_.fetch_add(want - real, std::memory_order_relaxed);
        } else {
            requestedRate_.store(sampleRate, std::memory_order_relaxed);
        }
        deviceInside_.store(false, std::memory_order_release);
    }
    std::fill(out + real, out + frames, 0.0f);
    return static_cast<int>(real);
}

void AudioSystem::ReportDeviceTrouble() {
    const int bad = badRate_.exchange(0, std::memory_order_relaxed);
    if (bad == 0 || badRateReported_) return;
    badRateReported_ = true;  // once, not on every callback
    Debug::LogError("AudioSystem: the device asks for " + std::to_string(bad == -1 ? 0 : bad) + " Hz; silence");
}

void AudioSystem::Draw() {
    Engine* engine = Engine::TryGet();
    if (!engine) return;
    ReportDeviceTrouble();
    const int asked = requestedRate_.exchange(0, std::memory_order_relaxed);
    if (asked > 0 && asked != outputRate_.load(std::memory_order_relaxed)) OpenOutput(asked);
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    float dt = engine->time().unscaledDeltaTime;
    if (AudioListener::pause()) dt = 0;
    Render(dt);
    if (dt <= 0) return;
    for (auto& r : sources_)
        if (AudioSource* s = r.get()) s->Advance(dt);
}

// Mixes the sound of the next `dt` seconds from the sources' current positions.
void AudioSystem::Render(float dt) {
    const int rate = outputRate_.load(std::memory_order_relaxed);
    if (rate <= 0) return;
    pendingFrames_ += std::min<double>(dt, kMaxFrameSeconds) * rate;
    const double frames = std::floor(pendingFrames_);
    pendingFrames_ -= frames;
    mix_.assign(static_cast<size_t>(frames), 0.0f);  // keeps its capacity from frame to frame
    if (dt > 0)
        for (auto& r : sources_)
            if (AudioSource* s = r.get()) s->MixInto(mix_, rate);
    const float volume = AudioListener::volume();
    for (float& v : mix_) v = std::clamp(v * volume, -1.0f, 1.0f);

    const size_t queued = ring_.Push(mix_.data(), mix_.size());
    if (queued == mix_.size()) return;
    dropped_.fetch_add(mix_.size() - queued, std::memory_order_relaxed);
    if (!overrunReported_) Debug::LogWarning("AudioSystem: the output is not drained; sound was dropped");
    overrunReported_ = true;
}

void AudioSystem::Shutdown() {
    CloseOutput();
    sources_.clear();
}

}  // namespace fh
