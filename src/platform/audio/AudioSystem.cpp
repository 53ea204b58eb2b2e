#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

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

void AudioSystem::OpenOutput(int sampleRate) {
    if (!ValidOutputRate(sampleRate)) {
        Debug::LogError("AudioSystem: output rate " + std::to_string(sampleRate) + " refused");
        return;
    }
    std::lock_guard lock(outputMutex_);
    ResetQueue(static_cast<size_t>(kMaxQueueSeconds * sampleRate));
    outputRate_ = sampleRate;
    pendingFrames_ = 0;
    overrunReported_ = false;
}

void AudioSystem::CloseOutput() {
    std::lock_guard lock(outputMutex_);
    outputRate_ = 0;
    head_ = queued_ = 0;
}

void AudioSystem::ResetQueue(size_t capacity) {
    if (ring_.size() != capacity) ring_.assign(capacity, 0.0f);
    head_ = queued_ = 0;
}

void AudioSystem::Push(const float* samples, size_t n) {
    const size_t cap = ring_.size();
    if (cap == 0) return;
    if (n > cap) {  // only the newest samples fit
        samples += n - cap;
        n = cap;
    }
    if (queued_ + n > cap) {  // drop the oldest
        size_t drop = queued_ + n - cap;
        head_ = (head_ + drop) % cap;
        queued_ -= drop;
        if (!overrunReported_) Debug::LogWarning("AudioSystem: the output is not drained; old sound was dropped");
        overrunReported_ = true;
    }
    size_t tail = (head_ + queued_) % cap;
    size_t first = std::min(n, cap - tail);
    std::copy_n(samples, first, ring_.begin() + static_cast<std::ptrdiff_t>(tail));
    std::copy_n(samples + first, n - first, ring_.begin());
    queued_ += n;
}

size_t AudioSystem::Pop(float* out, size_t n) {
    const size_t cap = ring_.size();
    n = std::min(n, queued_);
    if (n == 0) return 0;
    size_t first = std::min(n, cap - head_);
    std::copy_n(ring_.begin() + static_cast<std::ptrdiff_t>(head_), first, out);
    std::copy_n(ring_.begin(), n - first, out + first);
    head_ = (head_ + n) % cap;
    queued_ -= n;
    return n;
}

bool AudioSystem::outputOpen() const {
    std::lock_guard lock(outputMutex_);
    return outputRate_ > 0;
}

int AudioSystem::mixRate() const {
    std::lock_guard lock(outputMutex_);
    return outputRate_ > 0 ? outputRate_ : kDefaultRate;
}

int AudioSystem::Mix(float* out, int frames, int sampleRate) {
    if (!out || frames <= 0) return 0;
    if (!ValidOutputRate(sampleRate)) {
        // The queue holds sound for another rate: play nothing rather than
        // pass it off at this one, and say so once, not on every callback.
        std::fill(out, out + frames, 0.0f);
        if (!badRateReported_.exchange(true))
            Debug::LogError("AudioSystem: the device asks for " + std::to_string(sampleRate) + " Hz; silence");
        return 0;
    }
    bool reopen;
    {
        std::lock_guard lock(outputMutex_);
        reopen = outputRate_ != sampleRate;
    }
    if (reopen) OpenOutput(sampleRate);
    std::lock_guard lock(outputMutex_);
    size_t real = Pop(out, static_cast<size_t>(frames));
    std::fill(out + real, out + frames, 0.0f);
    return static_cast<int>(real);
}

void AudioSystem::Draw() {
    Engine* engine = Engine::TryGet();
    if (!engine) return;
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
    int rate;
    double frames;
    {
        std::lock_guard lock(outputMutex_);
        if (outputRate_ <= 0) return;
        rate = outputRate_;
        pendingFrames_ += std::min<double>(dt, kMaxFrameSeconds) * rate;
        frames = std::floor(pendingFrames_);
        pendingFrames_ -= frames;
    }
    mix_.assign(static_cast<size_t>(frames), 0.0f);  // keeps its capacity from frame to frame
    if (dt > 0)
        for (auto& r : sources_)
            if (AudioSource* s = r.get()) s->MixInto(mix_, rate);
    float volume = AudioListener::volume();
    for (float& v : mix_) v = std::clamp(v * volume, -1.0f, 1.0f);

    std::lock_guard lock(outputMutex_);
    if (outputRate_ != rate) return;  // the device reopened at another rate meanwhile
    Push(mix_.data(), mix_.size());
}

void AudioSystem::Shutdown() {
    CloseOutput();
    sources_.clear();
}

}  // namespace fh
