#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The building blocks of the game's synthesised sounds: a seeded noise source,
// decaying sine partials, simple filters. Every buffer is mono at the bank's rate.
namespace fh::content::sound::synth {

inline constexpr double kTwoPi = 6.283185307179586;

// White noise in -1..1 from a fixed seed: the same sounds on every run and machine,
// and the game's own random numbers are left alone.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next();
    // 0..1
    float Unit() { return 0.5f * (Next() + 1.0f); }

private:
    uint32_t state_;
};

// The frequency of a MIDI note number (69 = A at 440 Hz).
double NoteHz(double note);

// Where a partial lands in a buffer: looping buffers wrap what runs past their
// end round to the start, so a loop joins seamlessly; others cut it off.
struct Place {
    size_t start = 0;
    size_t count = 0;
    bool wrap = false;
};

// amp × e^(-decay·t) × sin(2π·hz·t + phase)
struct Partial {
    double hz;
    double amp;
    double decayPerSecond = 0;
    double phase = 0;
};
inline constexpr size_t kMaxPartials = 8;

// Adds the partials (up to kMaxPartials; more are left out) from `at.start` for
// `at.count` samples, each cut where it has died away. Recursive oscillators, run
// side by side: no sine call per sample.
void AddPartials(std::vector<float>& out, Place at, const Partial* partials, size_t n, int rate);
void AddDampedSine(std::vector<float>& out, Place at, double hz, double amp, double decayPerSecond, int rate,
                   double phase = 0);
// A plucked string: harmonics whose upper ones die away faster.
void AddPluck(std::vector<float>& out, Place at, double hz, double amp, double decayPerSecond, int rate);

// One-pole filters, in place. The circular forms run twice round the buffer so
// that its end flows into its start (for loops).
void LowPass(std::vector<float>& s, double cutoffHz, int rate);
void LowPassCircular(std::vector<float>& s, double cutoffHz, int rate);
void HighPass(std::vector<float>& s, double cutoffHz, int rate);

// Scales the buffer so that its loudest sample is `peak` (silence stays silent).
void Normalize(std::vector<float>& s, float peak);
// Short linear fades at the start and end of a one-shot against clicks.
void Fade(std::vector<float>& s, int rate, double inSeconds, double outSeconds);

}  // namespace fh::content::sound::synth
