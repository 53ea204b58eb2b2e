/*
 * Holds the global volume and pause flag in one process-wide state that the audio system reads as
 * it draws: pause sets its frame step to zero, and volume scales the mix.
 */
#include "platform/audio/AudioListener.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/ProcessWide.h"

namespace fh {

namespace {
struct ListenerState {
    float volume = 1.0f;
    bool paused = false;
};

ListenerState& State() {
    static ProcessWide<ListenerState> state;
    return state.get();
}
}  // namespace

float AudioListener::volume() { return State().volume; }

void AudioListener::set_volume(float v) {
    // Tested before the clamp, so infinity also keeps the old volume.
    if (!std::isfinite(v)) {
        Debug::LogError("AudioListener: volume is not a number; kept");
        return;
    }
    State().volume = Mathf::Clamp01(v);
    if (Trace::Enabled("audio")) Trace::Emit("audio", fmt::format("volume {:g}", State().volume));
}

bool AudioListener::pause() { return State().paused; }

void AudioListener::set_pause(bool paused) { State().paused = paused; }

}  // namespace fh
