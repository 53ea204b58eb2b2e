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
    if (sampleRate < 8000 || sampleRate > 384000) {
        Debug::LogError("AudioSystem: output rate " + std::to_string(sampleRate) + " refused");
        return;
    }
    std::lock_guard lock(outputMutex_);
    outputRate_ = sampleRate;
    queue_.clear();
    pendingFrames_ = 0;
    overrunReported_ = false;
}

void AudioSystem::CloseOutput() {
    std::lock_guard lock(outputMutex_);
    outputRate_ = 0;
    queue_.clear();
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
    bool reopen;
    {
        std::lock_guard lock(outputMutex_);
        reopen = outputRate_ != sampleRate;
    }
    if (reopen) OpenOutput(sampleRate);
    std::lock_guard lock(outputMutex_);
    size_t real = std::min(queue_.size(), static_cast<size_t>(frames));
    std::copy_n(queue_.begin(), real, out);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(real));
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
    std::vector<float> mix(static_cast<size_t>(frames), 0.0f);
    if (dt > 0)
        for (auto& r : sources_)
            if (AudioSource* s = r.get()) s->MixInto(mix, rate);
    float volume = AudioListener::volume();
    for (float& v : mix) v = std::clamp(v * volume, -1.0f, 1.0f);

    std::lock_guard lock(outputMutex_);
    queue_.insert(queue_.end(), mix.begin(), mix.end());
    auto cap = static_cast<size_t>(kMaxQueueSeconds * rate);
    if (queue_.size() <= cap) return;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(queue_.size() - cap));
    if (!overrunReported_) Debug::LogWarning("AudioSystem: the output is not drained; old sound was dropped");
    overrunReported_ = true;
}

void AudioSystem::Shutdown() {
    CloseOutput();
    sources_.clear();
}

}  // namespace fh
