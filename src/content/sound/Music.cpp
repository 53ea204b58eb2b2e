/*
 * Composes and renders the game's looping songs as samples, each from a SongPlan. SongWriter lays
 * drums, bass and melody in turn into one buffer of eight bars, adding each sound to what is
 * there, and scales the sum once at the end. Sounds that run past the end carry on at the start.
 * The random choices come from generators seeded by the plan, so the same plan and rate give the
 * same song. SongClip keeps one clip per listed song, and the playlists share those clips.
 */
#include "content/sound/Music.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "content/sound/Synth.h"
#include "platform/core/ProcessWide.h"

namespace fh::content::sound {

namespace {

using synth::Noise;
using synth::Place;

// SongPlan::chords has one entry per bar and Melody walks two halves of four bars, so this number
// cannot change alone.
constexpr int kBars = 8;
constexpr int kBeatsPerBar = 4;
constexpr int kEighthsPerBar = kBeatsPerBar * 2;
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
// The melody's range in scale degrees above the bass tonic: two octaves up and a bit.
constexpr int kMelodyLow = 12;
constexpr int kMelodyHigh = 22;
constexpr int kMelodyHome = 14;

// clang-format off
const SongPlan kMenuSong{"MenuTrack", "Barn Door Morning", 100, 43, false, {0, 3, 4, 0, 5, 3, 4, 0}, 0x51f15eu, 0.18f, 0.05f};  // G major
const SongPlan kLevelSong{"LevelTrack", "Country Mile", 120, 38, false, {0, 4, 3, 0, 5, 3, 4, 4}, 0x7a11e5u, 0.0f, 0.05f};      // D major
const SongPlan kRampSong{"RampTrack", "Ramp Rush", 132, 45, true, {0, 5, 2, 6, 0, 5, 6, 4}, 0xc0ffeeu, 0.0f, 0.05f};            // A minor
const SongPlan kHayloftSong{"HayloftTrack", "Hayloft Shuffle", 112, 40, false, {0, 3, 0, 4, 5, 3, 4, 0}, 0x4a7f0du, 0.24f, 0.06f};   // E major
const SongPlan kRainSong{"RainTrack", "Rain on the Silo", 88, 41, true, {0, 3, 5, 4, 0, 3, 6, 4}, 0x5110a7u, 0.1f, 0.07f};           // F minor
const SongPlan kParadeSong{"ParadeTrack", "Tractor Parade", 126, 36, false, {0, 0, 3, 4, 0, 5, 3, 4}, 0x7eac70u, 0.0f, 0.06f};       // C major
// clang-format on

const std::vector<const SongPlan*> kSongs{&kMenuSong, &kLevelSong, &kRampSong, &kHayloftSong, &kRainSong, &kParadeSong};

// Rounds toward minus infinity, for a positive b. Plain division would put degree -1 in octave 0
// and make Note index the scale at -1; here FloorDiv(-1, 7) is -1, which leads to index 6.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

class SongWriter {
public:
    SongWriter(const SongPlan& plan, int rate)
        : plan_(plan), rate_(rate), beat_(60.0 / plan.bpm * rate), noise_(plan.seed ^ 0xd2u), shakerNoise_(plan.seed ^ 0x5a4eu) {
        // beat_ keeps its fraction: at 132 bpm and 48000 Hz a beat is about 21818.18 samples. Each
        // position is rounded on its own from the song's start, so the error does not build up.
        out_.assign(static_cast<size_t>(std::lround(beat_ * kBars * kBeatsPerBar)), 0.0f);
    }

    // Good for one call, as the buffer is moved out. Scaling comes last because the layers' levels
    // are set relative to one another.
    std::vector<float> Write() {
        Drums();
        Bass();
        Melody();
        synth::Normalize(out_, 0.8f);
        return std::move(out_);
    }

private:
    // Where an eighth note of the song starts; off-beat eighths lag by the swing.
    size_t EighthAt(int eighth) const {
        // At swing 0.18 an off-beat eighth comes 0.09 of a beat late, so eighth 1 falls at 0.59
        // beats instead of 0.5.
        double beats = eighth * 0.5 + (eighth % 2 ? plan_.swing * 0.5 : 0.0);
        return static_cast<size_t>(std::lround(beats * beat_)) % out_.size();
    }
    size_t Samples(double seconds) const { return static_cast<size_t>(seconds * rate_); }
    Place At(int eighth, double seconds) const { return {EighthAt(eighth), Samples(seconds), true}; }

    // A degree counts scale steps, not semitones, and seven make an octave. In a major key with
    // tonic 43, degree 9 is octave 1 and scale[2], so 43 + 12 + 4 = 59.
    int Note(int degree) const {
        const int* scale = plan_.minor ? kMinor : kMajor;
        const int octave = FloorDiv(degree, 7);
        return plan_.tonic + 12 * octave + scale[degree - octave * 7];
    }
    double Hz(int degree) const { return synth::NoteHz(Note(degree)); }

    // Adds level × e^(-t/tau) × f() for a burst of `seconds` from the eighth,
    // wrapping round the loop.
    template <class F>
    void Burst(int eighth, double seconds, double level, double tau, F f) {
        BurstAt(EighthAt(eighth), seconds, level, tau, std::move(f));
    }
    template <class F>
    void BurstAt(size_t start, double seconds, double level, double tau, F f) {
        const size_t n = Samples(seconds);
        // Multiplying by this factor once a sample gives the exponential without calling exp each
        // time; after tau seconds the level is down to about 37%.
        const double fall = std::exp(-1.0 / (tau * rate_));
        double envelope = level;
        for (size_t i = 0; i < n; ++i) {
            out_[(start + i) % out_.size()] += static_cast<float>(envelope * f());
            envelope *= fall;
        }
    }

    void Kick(int eighth) {
        double phase = 0;
        double drop = 65.0;  // the thump falls from 110 Hz to 45
        const double settle = std::exp(-1.0 / (0.03 * rate_));
        Burst(eighth, 0.25, 0.55, 0.09, [&] {
            // The pitch changes with every sample, so the phase is summed step by step; time
            // multiplied by the current pitch would give a different sweep.
            phase += synth::kTwoPi * (45.0 + drop) / rate_;
            drop *= settle;
            return std::sin(phase);
        });
    }
    // A first difference of noise: the rattle without the rumble.
    static auto Bright(Noise& noise) {
        // The generator is held by reference and runs on from hit to hit, so reordering the drum
        // calls changes their grain. last starts from zero for each hit.
        return [&noise, last = 0.0f]() mutable {
            const float n = noise.Next();
            const float d = n - last;
            last = n;
            return static_cast<double>(d);
        };
    }
    auto Bright() { return Bright(noise_); }
    void Snare(int eighth) {
        Burst(eighth, 0.2, 0.16, 0.05, Bright());
        synth::AddDampedSine(out_, At(eighth, 0.2), 185.0, 0.18, 28.0, rate_);
    }
    void Hat(int eighth, float level) { Burst(eighth, 0.05, level, 0.012, Bright()); }
    // Straight sixteenths under the swung hats, the off-beats leaning in; its own
    // noise, so the rest of the kit sounds the same with or without it.
    void Shaker() {
        if (!(plan_.shaker > 0)) return;
        constexpr int kSixteenths = kBars * kBeatsPerBar * 4;
        for (int i = 0; i < kSixteenths; ++i) {
            const size_t start = static_cast<size_t>(std::lround(i * 0.25 * beat_)) % out_.size();
            const double level = plan_.shaker * (i % 2 ? 1.0 : 0.6);
            BurstAt(start, 0.12, level, 0.045, Bright(shakerNoise_));
        }
    }

    void Drums() {
        for (int bar = 0; bar < kBars; ++bar) {
            const int e = bar * kEighthsPerBar;
            Kick(e);
            Kick(e + 4);
            if (bar % 2 == 1) Kick(e + 7);  // a push into the next bar
            Snare(e + 2);
            Snare(e + 6);
            for (int i = 0; i < kEighthsPerBar; ++i) Hat(e + i, i % 2 ? 0.04f : 0.07f);
        }
        Shaker();
    }

    void BassNote(int eighth, int degree, double seconds) {
        const double hz = Hz(degree);
        const synth::Partial tone[] = {{hz, 0.38, 2.5}, {hz * 2, 0.14, 4.0}, {hz * 3, 0.05, 6.0}};
        synth::AddPartials(out_, At(eighth, seconds + 0.15), tone, std::size(tone), rate_);
    }

    void Bass() {
        const double beat = 60.0 / plan_.bpm;
        for (int bar = 0; bar < kBars; ++bar) {
            const int root = plan_.chords[bar];
            const int e = bar * kEighthsPerBar;
            BassNote(e, root, 1.5 * beat);
            BassNote(e + 3, root + 4, 0.5 * beat);  // the fifth
            BassNote(e + 4, root, 1.5 * beat);
            BassNote(e + 7, root + 7, 0.5 * beat);  // the octave, leading on
        }
    }

    // The chord tone of the bar nearest to `degree`.
    static int NearestChordTone(int degree, int chord) {
        // Searches outward with the lower side first, so a tie goes down: degree 1 over chord 0
        // lies between 0 and 2 and becomes 0.
        for (int d = 0; d <= 3; ++d)
            for (int candidate : {degree - d, degree + d}) {
                // Steps above the chord's root in any octave: 0, 2 and 4 are root, third and
                // fifth. The + 7 is needed because % keeps a negative sign.
                const int rel = ((candidate - chord) % 7 + 7) % 7;
                if (rel == 0 || rel == 2 || rel == 4) return candidate;
            }
        return degree;
    }

    void Melody() {
        const double eighth = 30.0 / plan_.bpm;
        // The second half answers the first: the same choices over its own chords.
        for (int half = 0; half < 2; ++half) {
            // Seeded afresh for each half. No draw depends on the chord, so both halves get the
            // same rests and steps until the final bar.
            Noise choice(plan_.seed);
            int degree = kMelodyHome;
            for (int bar = half * 4; bar < half * 4 + 4; ++bar) {
                const int chord = plan_.chords[bar];
                for (int i = 0; i < kEighthsPerBar; ++i) {
                    const bool strong = i == 0 || i == 4;
                    const float roll = choice.Unit();
                    if (!strong && roll < 0.3f) continue;  // a rest
                    static constexpr int kSteps[] = {-2, -1, -1, 0, 1, 1, 2};
                    // 6.999 rather than 7 keeps a roll of exactly 1 on the last of the seven
                    // steps. The steps sum to zero, so they favour neither direction.
                    degree += kSteps[static_cast<int>(choice.Unit() * 6.999f)];
                    degree = std::clamp(degree, kMelodyLow, kMelodyHigh);
                    if (strong) degree = NearestChordTone(degree, chord);
                    const bool last = bar == kBars - 1;
                    if (last && i == 0) degree = NearestChordTone(kMelodyHome, chord);
                    const double length = (strong ? 2 : 1) * eighth;
                    // The extra 0.25 s lets a note ring into the next, and a longer note gets a
                    // smaller decay: at 120 bpm a strong note has 0.75 s and 4, a weak one 0.5 s
                    // and 6.
                    synth::AddPluck(out_, At(bar * kEighthsPerBar + i, length + 0.25), Hz(degree), 0.22,
                                    3.0 / (length + 0.25), rate_);
                    if (last && i == 0) break;  // the phrase ends on its home note
                }
            }
        }
    }

    const SongPlan& plan_;
    const int rate_;
    const double beat_;  // samples per beat
    Noise noise_;
    Noise shakerNoise_;
    std::vector<float> out_;
};

}  // namespace

const SongPlan& MenuSong() { return kMenuSong; }
const SongPlan& LevelSong() { return kLevelSong; }
const SongPlan& RampSong() { return kRampSong; }

std::vector<float> RenderSong(const SongPlan& plan, int rate) { return SongWriter(plan, rate).Write(); }

const std::vector<const SongPlan*>& Songs() { return kSongs; }

AudioClipPtr SongClip(const SongPlan& plan) {
    static ProcessWide<std::vector<AudioClipPtr>> made;
    std::vector<AudioClipPtr>& clips = made.get();
    // Matched by address, not content, so a copy of a listed plan is not found here and is not
    // cached.
    const auto at = std::find(kSongs.begin(), kSongs.end(), &plan);
    // A plan of somebody else's making is made afresh each time.
    if (at == kSongs.end()) return std::make_shared<AudioClip>(plan.title, RenderSong(plan, kSongRate), kSongRate);
    const auto index = static_cast<size_t>(at - kSongs.begin());
    if (clips.size() < kSongs.size()) clips.resize(kSongs.size());
    if (!clips[index]) clips[index] = std::make_shared<AudioClip>(plan.title, RenderSong(plan, kSongRate), kSongRate);
    return clips[index];
}

// Clips not made yet are rendered before this returns, so a first call may have to render four
// songs.
std::vector<AudioClipPtr> MenuPlaylist() {
    return {SongClip(kMenuSong), SongClip(kHayloftSong), SongClip(kRainSong), SongClip(kParadeSong)};
}

std::vector<AudioClipPtr> LevelPlaylist() {
    return {SongClip(kLevelSong), SongClip(kParadeSong), SongClip(kHayloftSong), SongClip(kRainSong)};
}

std::vector<AudioClipPtr> RampPlaylist() {
    return {SongClip(kRampSong), SongClip(kParadeSong), SongClip(kHayloftSong)};
}

}  // namespace fh::content::sound
