#pragma once

namespace fh {

// The ear of the game: the global volume and pause of all sound. Process-wide,
// reset with each new engine.
class AudioListener {
public:
    static float volume();
    // Clamped to 0..1; a value that is not a number is refused with an error line.
    static void set_volume(float v);
    // While paused no source advances and the mix is silent.
    static bool pause();
    static void set_pause(bool paused);
};

}  // namespace fh
