#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"

namespace fh::content::sound {

// A loop of a few bars: a plucked melody over a bass line and a drum kit.
struct SongPlan {
    const char* name;
    const char* title;          // what the track display shows
    double bpm;
    int tonic;                  // MIDI note of the key's root, in the bass octave
    bool minor;
    int chords[8];              // scale degree (0..6) of each bar's chord, one bar each
    unsigned seed;              // the melody's choices
    float swing;                // 0: straight eighths; up to about 0.3 for a lilt
    float shaker = 0;           // a shaker on the sixteenths, this loud (0: none)
};

// The tracks of the menu, the level and the ramps.
const SongPlan& MenuSong();
const SongPlan& LevelSong();
const SongPlan& RampSong();

// The song's samples at `rate`; notes ringing past the end are wrapped round to the
// start, so the loop joins without a seam.
std::vector<float> RenderSong(const SongPlan& plan, int rate);

// The music players' songs are made at this rate: the spectrum visualiser reads
// the top of the spectrum (up to 24 kHz on a 48 kHz device), where the hats shimmer.
inline constexpr int kSongRate = 48000;
// Every song of the game, in a fixed order.
const std::vector<const SongPlan*>& Songs();
// The song as a clip named by its title, at kSongRate: this engine's copy, made
// the first time it is asked for, then shared.
AudioClipPtr SongClip(const SongPlan& plan);
// The music players' playlists: each scene's own track first, then the others.
std::vector<AudioClipPtr> MenuPlaylist();
std::vector<AudioClipPtr> LevelPlaylist();
std::vector<AudioClipPtr> RampPlaylist();

}  // namespace fh::content::sound
