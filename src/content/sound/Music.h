#pragma once
#include <vector>

namespace fh::content::sound {

// A loop of a few bars: a plucked melody over a bass line and a drum kit.
struct SongPlan {
    const char* name;
    double bpm;
    int tonic;                  // MIDI note of the key's root, in the bass octave
    bool minor;
    int chords[8];              // scale degree (0..6) of each bar's chord, one bar each
    unsigned seed;              // the melody's choices
    float swing;                // 0: straight eighths; up to about 0.3 for a lilt
};

// The tracks of the menu, the level and the ramps.
const SongPlan& MenuSong();
const SongPlan& LevelSong();
const SongPlan& RampSong();

// The song's samples at `rate`; notes ringing past the end are wrapped round to the
// start, so the loop joins without a seam.
std::vector<float> RenderSong(const SongPlan& plan, int rate);

}  // namespace fh::content::sound
