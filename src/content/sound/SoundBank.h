#pragma once
#include "platform/audio/AudioClip.h"

// The game's sounds, all made in code: no sound files ship with it.
namespace fh::content::sound {

enum class Sound {
    EngineHum,   // a truck's engine, a seamless loop; its pitch follows the engine speed
    Click,       // a UI button
    Chime,       // a trigger entered, a quest handed over
    Coin,        // an animal counted in, coins
    Win,         // a quest won
    LeftFoot,    // footsteps on foot, one clip per foot
    RightFoot,
    HeliRotor,   // the helicopter's engine and rotor, a seamless loop
    MenuTrack,   // music, each a loop of a few bars
    LevelTrack,
    RampTrack,
};
inline constexpr int kSoundCount = 11;

// Every sound is made at this rate; the mixer resamples to the device's.
inline constexpr int kSampleRate = 22050;
// The hum's firing note at pitch 1; it holds whole periods, so it loops seamlessly.
inline constexpr double kEngineHumHz = 50.0;

const char* Name(Sound sound);
// Synthesises the sound afresh: the same samples every time.
AudioClipPtr Make(Sound sound);
// This engine's copy of the sound: made the first time it is asked for, then shared.
AudioClipPtr Get(Sound sound);

}  // namespace fh::content::sound
