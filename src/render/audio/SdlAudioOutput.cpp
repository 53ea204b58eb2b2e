#include "render/audio/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace fh {

namespace {
// What a device that has no preference is asked for.
constexpr int kPreferredRate = 48000;
// About 11 ms at 48 kHz: short enough that a click lands with its press.
constexpr int kBufferFrames = 512;

int DefaultDeviceRate() {
    SDL_AudioSpec format{};
    char* name = nullptr;
    // Not every driver can tell (ALSA and the dummy driver cannot).
    if (SDL_GetDefaultAudioInfo(&name, &format, 0) != 0) return kPreferredRate;
    SDL_free(name);
    return format.freq > 0 ? format.freq : kPreferredRate;
}
}  // namespace

bool SdlAudioOutput::Refuse(const char* what) {
    Debug::LogWarning(fmt::format("Sound: {} ({}); the game runs silently", what, SDL_GetError()));
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    return false;
}

bool SdlAudioOutput::Open(AudioSystem& audio) {
    if (isOpen()) return true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Refuse("audio does not start");
        ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = DefaultDeviceRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The device's own rate and buffer; SDL converts anything but those.
    const int changes = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
    audio_ = &audio;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
    if (device_ == 0) {
        audio_ = nullptr;
        return Refuse("no audio device");
    }
    rate_ = have.freq;
    channels_ = std::max<int>(have.channels, 1);
    bufferFrames_ = std::max<int>(have.samples, 1);
    mono_.assign(static_cast<size_t>(bufferFrames_), 0.0f);
    // The mix opens before the device starts calling, so the first callback finds it.
    audio.OpenOutput(rate_);
    SDL_PauseAudioDevice(device_, 0);
    if (Trace::Enabled("audio"))
        Trace::Emit("audio", fmt::format("device \"{}\": {} Hz, {} channels, {} frames a buffer",
                                         SDL_GetCurrentAudioDriver(), rate_, channels_, bufferFrames_));
    return true;
}

void SdlAudioOutput::Close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // returns once the callback has stopped for good
    device_ = 0;
    if (audio_) audio_->CloseOutput();
    audio_ = nullptr;
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
}

// SDL's audio thread. The stream must be filled whole: SDL does not clear it.
void SdlAudioOutput::Callback(void* self, uint8_t* stream, int len) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    const int frameBytes = static_cast<int>(sizeof(float)) * output->channels_;
    output->Fill(reinterpret_cast<float*>(stream), len / frameBytes);
    std::fill(stream + len / frameBytes * frameBytes, stream + len, uint8_t{0});
}

void SdlAudioOutput::Fill(float* out, int frames) {
    float peak = 0;
    const auto piece = static_cast<int>(mono_.size());
    for (int done = 0; done < frames; done += piece) {
        const int n = std::min(piece, frames - done);
        float* mono = mono_.data();
        audio_->Mix(mono, n, rate_);
        float* frame = out + static_cast<ptrdiff_t>(done) * channels_;
        for (int i = 0; i < n; ++i) {
            peak = std::max(peak, std::fabs(mono[i]));
            for (int c = 0; c < channels_; ++c) *frame++ = mono[i];
        }
    }
    lastPeak_.store(peak, std::memory_order_relaxed);
    callbacks_.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace fh
