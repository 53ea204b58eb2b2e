#include "content/sound/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/sound/Music.h"
#include "content/sound/Synth.h"
#include "platform/core/ProcessWide.h"

namespace fh::content::sound {

namespace {

using synth::Noise;
using synth::Place;
constexpr int kRate = kSampleRate;

std::vector<float> Silence(double seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }
Place From(double seconds, double length) {
    return {static_cast<size_t>(seconds * kRate), static_cast<size_t>(length * kRate), false};
}

// One second of whole periods: the firing note and its harmonics, a slower lope,
// and a rumble of noise that pulses with the firing, filtered round the loop.
std::vector<float> EngineHum() {
    std::vector<float> s = Silence(1.0);
    const Place all{0, s.size(), true};
    static constexpr double kLevels[] = {1.0, 0.65, 0.45, 0.3, 0.2, 0.12, 0.08, 0.05};
    synth::Partial harmonics[std::size(kLevels)];
    for (size_t k = 0; k < std::size(kLevels); ++k)
        harmonics[k] = {kEngineHumHz * static_cast<double>(k + 1), kLevels[k], 0.0, 0.7 * static_cast<double>(k + 1)};
    synth::AddPartials(s, all, harmonics, std::size(harmonics), kRate);
    std::vector<float> rumble(s.size());
    Noise noise(0xe9617eu);
    for (float& v : rumble) v = noise.Next();
    synth::LowPassCircular(rumble, 380.0, kRate);
    synth::Normalize(rumble, 1.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Each cylinder's beat (half the firing note) and an uneven 5 Hz lope: whole periods too.
        const double beat = 0.5 + 0.5 * std::sin(synth::kTwoPi * kEngineHumHz * 0.5 * t);
        const double lope = 1.0 + 0.12 * std::sin(synth::kTwoPi * 5.0 * t);
        s[i] = static_cast<float>((s[i] * (0.85 + 0.15 * beat) + 0.35 * rumble[i] * beat) * lope);
    }
    synth::Normalize(s, 0.6f);
    return s;
}

// A short tick: a bright ping and a breath of noise, gone in 30 ms.
std::vector<float> Click() {
    std::vector<float> s = Silence(0.03);
    synth::AddDampedSine(s, From(0, 0.03), 2200.0, 0.6, 180.0, kRate);
    synth::AddDampedSine(s, From(0, 0.03), 3400.0, 0.3, 260.0, kRate);
    Noise noise(0xc11c4u);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] += static_cast<float>(0.25 * std::exp(-static_cast<double>(i) / (0.002 * kRate)) * noise.Next());
    synth::Normalize(s, 0.5f);
    synth::Fade(s, kRate, 0.0005, 0.004);
    return s;
}

// A bell's partials (not whole multiples), so it rings rather than hums.
void Bell(std::vector<float>& s, double at, double hz, double amp) {
    const synth::Partial partials[] = {
        {hz, amp, 2.5}, {hz * 2.76, amp * 0.45, 5.0}, {hz * 5.40, amp * 0.22, 9.0}, {hz * 8.93, amp * 0.1, 14.0}};
    synth::AddPartials(s, From(at, 1.4 - at), partials, std::size(partials), kRate);
}

// Two bell notes a major third apart: something has happened.
std::vector<float> Chime() {
    std::vector<float> s = Silence(1.4);
    Bell(s, 0.0, synth::NoteHz(84), 0.6);  // C6
    Bell(s, 0.12, synth::NoteHz(88), 0.6);  // E6
    synth::Normalize(s, 0.55f);
    synth::Fade(s, kRate, 0.0, 0.05);
    return s;
}

// A soft square (odd harmonics only, kept under the top of the band).
void SquareNote(std::vector<float>& s, double at, double length, double hz, double amp, double decay) {
    const synth::Partial odd[] = {{hz, amp, decay}, {hz * 3, amp / 3, decay}, {hz * 5, amp / 5, decay}, {hz * 7, amp / 7, decay}};
    synth::AddPartials(s, From(at, length), odd, std::size(odd), kRate);
}

// Two quick notes up a fourth.
std::vector<float> Coin() {
    std::vector<float> s = Silence(0.4);
    SquareNote(s, 0.0, 0.07, synth::NoteHz(83), 0.5, 8.0);   // B5
    SquareNote(s, 0.07, 0.33, synth::NoteHz(88), 0.5, 9.0);  // E6
    synth::Normalize(s, 0.45f);
    synth::Fade(s, kRate, 0.001, 0.03);
    return s;
}

// Up the major chord and a ringing chord on top.
std::vector<float> Win() {
    std::vector<float> s = Silence(1.8);
    static constexpr int kRise[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) synth::AddPluck(s, From(0.12 * i, 1.8 - 0.12 * i), synth::NoteHz(kRise[i]), 0.4, 4.0, kRate);
    for (int note : {72, 76, 79, 84}) SquareNote(s, 0.5, 1.3, synth::NoteHz(note), 0.18, 2.2);
    synth::Normalize(s, 0.6f);
    synth::Fade(s, kRate, 0.0, 0.1);
    return s;
}

// A scuff of low noise and a dull thump; each foot its own grain and weight.
std::vector<float> Footstep(uint32_t seed, double cutoff, double thumpHz) {
    std::vector<float> s = Silence(0.14);
    Noise noise(seed);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.002);
        s[i] = static_cast<float>(attack * std::exp(-t / 0.025) * noise.Next());
    }
    synth::LowPass(s, cutoff, kRate);
    synth::LowPass(s, cutoff * 1.5, kRate);
    synth::Normalize(s, 0.8f);
    synth::AddDampedSine(s, From(0, 0.14), thumpHz, 0.35, 30.0, kRate);
    synth::Normalize(s, 0.5f);
    synth::Fade(s, kRate, 0.0, 0.01);
    return s;
}

// One second of whole periods: ten blade slaps of filtered noise, a low beat
// under them and the turbine's whine.
std::vector<float> HeliRotor() {
    std::vector<float> s = Silence(1.0);
    std::vector<float> air(s.size());
    Noise noise(0x4e11u);
    for (float& v : air) v = noise.Next();
    synth::LowPassCircular(air, 1200.0, kRate);
    synth::Normalize(air, 1.0f);
    constexpr double kSlapsPerSecond = 10.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double sinceSlap = std::fmod(t * kSlapsPerSecond, 1.0) / kSlapsPerSecond;
        const double slap = std::min(1.0, sinceSlap / 0.002) * std::exp(-sinceSlap / 0.03);
        s[i] = static_cast<float>(0.8 * slap * air[i] + 0.12 * air[i]);
    }
    const Place all{0, s.size(), true};
    synth::AddDampedSine(s, all, 20.0, 0.35, 0.0, kRate);
    synth::AddDampedSine(s, all, 40.0, 0.2, 0.0, kRate, 1.0);
    synth::AddDampedSine(s, all, 1830.0, 0.03, 0.0, kRate);
    synth::Normalize(s, 0.6f);
    return s;
}

std::vector<float> Samples(Sound sound) {
    switch (sound) {
        case Sound::EngineHum: return EngineHum();
        case Sound::Click: return Click();
        case Sound::Chime: return Chime();
        case Sound::Coin: return Coin();
        case Sound::Win: return Win();
        case Sound::LeftFoot: return Footstep(0x1ef7u, 700.0, 70.0);
        case Sound::RightFoot: return Footstep(0x71947u, 820.0, 78.0);
        case Sound::HeliRotor: return HeliRotor();
        case Sound::MenuTrack: return RenderSong(MenuSong(), kRate);
        case Sound::LevelTrack: return RenderSong(LevelSong(), kRate);
        case Sound::RampTrack: return RenderSong(RampSong(), kRate);
    }
    return {};
}

using Bank = std::array<AudioClipPtr, kSoundCount>;

Bank& EngineBank() {
    static ProcessWide<Bank> bank;
    return bank.get();
}

}  // namespace

const char* Name(Sound sound) {
    switch (sound) {
        case Sound::EngineHum: return "EngineHum";
        case Sound::Click: return "Click";
        case Sound::Chime: return "Chime";
        case Sound::Coin: return "Coin";
        case Sound::Win: return "Win";
        case Sound::LeftFoot: return "LeftFoot";
        case Sound::RightFoot: return "RightFoot";
        case Sound::HeliRotor: return "HeliRotor";
        case Sound::MenuTrack: return MenuSong().name;
        case Sound::LevelTrack: return LevelSong().name;
        case Sound::RampTrack: return RampSong().name;
    }
    return "?";
}

AudioClipPtr Make(Sound sound) { return std::make_shared<AudioClip>(Name(sound), Samples(sound), kRate); }

AudioClipPtr Get(Sound sound) {
    const auto index = static_cast<size_t>(sound);
    Bank& bank = EngineBank();
    if (index >= bank.size()) return nullptr;
    if (!bank[index]) bank[index] = Make(sound);
    return bank[index];
}

}  // namespace fh::content::sound
