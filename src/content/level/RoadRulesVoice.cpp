// The road rules' voice: each letter of the phrase becomes a short sound of a
// throat's buzz through the mouth's resonances (vowels, humming and rolling
// consonants) or a hiss or a click of noise, glided into the next.
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/level/RoadRules.h"
#include "content/sound/SoundBank.h"
#include "content/sound/Synth.h"
#include "platform/core/ProcessWide.h"

namespace fh::content::level::detail {

namespace {

namespace synth = fh::content::sound::synth;
constexpr int kRate = fh::content::sound::kSampleRate;
// Speak's i % kRetune test is also true at a sound's first sample, so a hiss or click never starts
// on the tuning of the sound before it.
constexpr size_t kRetune = 16;  // samples between tunings of the resonances

enum class Kind { Vowel, Voiced, Hiss, Click, Pause };

// What the fields mean depends on the kind: a hiss or click keeps the centre of its noise band in
// f2 and leaves f1 and f3 at 0, and a pause has only a length.
struct Sound {
    Kind kind;
    double seconds;
    double f1, f2, f3;  // resonances of the mouth, Hz
    double loudness;
};

Sound Vowel(double f1, double f2, double f3) { return {Kind::Vowel, 0.13, f1, f2, f3, 1.0}; }
Sound Voiced(double f1, double f2, double f3) { return {Kind::Voiced, 0.06, f1, f2, f3, 0.45}; }

// Letters under one case return equal sounds, so Sounds also merges neighbours such as "mn" or
// "sc". Digits and punctuation fall to the 0.03 s pause.
Sound SoundOf(char c) {
    switch (std::tolower(static_cast<unsigned char>(c))) {
        case 'a': return Vowel(730, 1090, 2440);
        case 'e': return Vowel(530, 1840, 2480);
        case 'i': case 'y': return Vowel(300, 2250, 3000);
        case 'o': return Vowel(570, 840, 2410);
        case 'u': return Vowel(320, 900, 2240);
        case 'm': case 'n': return Voiced(280, 1300, 2500);
        case 'l': return Voiced(360, 1300, 2700);
        case 'r': return Voiced(420, 1300, 1600);
        case 'w': return Voiced(300, 610, 2200);
        case 'v': case 'z': case 'j': return {Kind::Voiced, 0.07, 300, 1500, 2600, 0.4};
        case 's': case 'c': case 'x': return {Kind::Hiss, 0.09, 0, 5000, 0, 0.35};
        case 'f': case 'h': return {Kind::Hiss, 0.07, 0, 2500, 0, 0.25};
        case 't': case 'k': case 'p': case 'q': return {Kind::Click, 0.05, 0, 3000, 0, 0.5};
        case 'b': case 'd': case 'g': return {Kind::Click, 0.045, 0, 1200, 0, 0.45};
        case ' ': return {Kind::Pause, 0.07, 0, 0, 0, 0};
        default: return {Kind::Pause, 0.03, 0, 0, 0, 0};
    }
}

// A two-pole resonance at `hz` with bandwidth `width`, driven one sample at a time.
// Tuned now and then as it glides: the resonances move far slower than the samples.
struct Resonator {
    // y1 and y2 are the last two outputs. Tune leaves them alone, so a glide can retune in
    // mid-sound without restarting the ring.
    double a0 = 0, b1 = 0, b2 = 0, y1 = 0, y2 = 0;
    void Tune(double hz, double width) {
        // A positive width keeps r below 1, so the ring dies away; a wider band gives a smaller r
        // and a faster decay.
        const double r = std::exp(-0.5 * synth::kTwoPi * width / kRate);
        a0 = 1 - r;
        b1 = 2 * r * std::cos(synth::kTwoPi * hz / kRate);
        b2 = -r * r;
    }
    double Step(double x) {
        const double y = a0 * x + b1 * y1 + b2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Each letter is compared with the last sound kept, so a run of equal ones collapses to a single
// sound of normal length. Spaces are exempt: two in a row make two pauses, while a comma straight
// after a space adds nothing.
std::vector<Sound> Sounds(std::string_view phrase) {
    std::vector<Sound> out;
    for (char c : phrase) {
        Sound s = SoundOf(c);
        // Doubled letters are one sound ("Becarefull").
        if (!out.empty() && std::tolower(static_cast<unsigned char>(c)) != ' ' && out.back().kind == s.kind &&
            out.back().f2 == s.f2 && out.back().f1 == s.f1)
            continue;
        out.push_back(s);
    }
    return out;
}

std::vector<float> Speak(std::string_view phrase) {
    const std::vector<Sound> sounds = Sounds(phrase);
    // The extra 0.1 s is 0.03 s of silence before the first sound and about 0.07 s after the last.
    // For "a" the total is 0.23 s, with the vowel from 0.03 to 0.16 s.
    double total = 0.1;
    for (const Sound& s : sounds) total += s.seconds;
    std::vector<float> out(static_cast<size_t>(total * kRate), 0.0f);
    // Seeded from the phrase, so its noise does not depend on which phrases were made before it;
    // the | 1u keeps the seed from being zero.
    synth::Noise noise(static_cast<uint32_t>(std::hash<std::string_view>{}(phrase)) | 1u);
    Resonator r1, r2, r3, hiss;
    double phase = 0, f1 = 500, f2 = 1500, f3 = 2500, level = 0;
    size_t at = static_cast<size_t>(0.03 * kRate);
    for (const Sound& s : sounds) {
        const size_t n = static_cast<size_t>(s.seconds * kRate);
        for (size_t i = 0; i < n && at < out.size(); ++i, ++at) {
            const double t = static_cast<double>(at) / kRate;
            // The pitch falls through the phrase, as a statement does.
            const double pitch = 175.0 - 55.0 * t / total;
            phase += pitch / kRate;
            phase -= std::floor(phase);
            // A sawtooth falling from 1 to -1 in each cycle. The phase also runs on through hisses
            // and pauses, so the buzz comes back in step with the falling pitch.
            const double buzz = 1.0 - 2.0 * phase;
            // Resonances glide to the next sound's in about 20 ms.
            const double glide = 1.0 / (0.02 * kRate);
            // The other kinds hold f1 to f3 where they were, since their own entries are zeros or
            // a noise band; the next voiced sound glides on from there.
            if (s.kind == Kind::Vowel || s.kind == Kind::Voiced) {
                f1 += (s.f1 - f1) * glide;
                f2 += (s.f2 - f2) * glide;
                f3 += (s.f3 - f3) * glide;
            }
            const double target = s.kind == Kind::Pause ? 0.0 : s.loudness;
            // Closes about 63% of the gap in 8 ms, so loudness does not jump between sounds. A
            // pause is silent at once, but the level sinks during it and the next sound swells
            // from there.
            level += (target - level) * (1.0 / (0.008 * kRate));
            if (i % kRetune == 0) {
                r1.Tune(f1, 90);
                r2.Tune(f2, 110);
                r3.Tune(f3, 160);
                hiss.Tune(s.f2, 2000);
            }
            double v = 0;
            if (s.kind == Kind::Vowel || s.kind == Kind::Voiced) {
                v = r1.Step(buzz) + 0.6 * r2.Step(buzz) + 0.3 * r3.Step(buzz);
            } else if (s.kind != Kind::Pause) {
                // A click's noise is down to 37% after 12 ms and about 1.5% at the end of a 0.05 s
                // click; a hiss stays even.
                double burst = s.kind == Kind::Click ? std::exp(-static_cast<double>(i) / (0.012 * kRate)) : 1.0;
                v = 0.5 * burst * hiss.Step(noise.Next());
            }
            out[at] = static_cast<float>(v * level);
        }
    }
    // The filter changes the levels, so normalising has to come after it.
    synth::HighPass(out, 80.0, kRate);
    synth::Normalize(out, 0.6f);
    synth::Fade(out, kRate, 0.005, 0.05);
    return out;
}

using Voices = std::map<std::string, AudioClipPtr, std::less<>>;

Voices& EngineVoices() {
    static ProcessWide<Voices> voices;
    return voices.get();
}

}  // namespace

// The exact phrase is the key, so a change of case or spacing makes another clip. A new phrase is
// synthesised in full during the call, and its clip then stays in the map.
AudioClipPtr RoadVoice(std::string_view phrase) {
    Voices& voices = EngineVoices();
    if (auto it = voices.find(phrase); it != voices.end()) return it->second;
    auto clip = std::make_shared<AudioClip>("voice: " + std::string(phrase), Speak(phrase), kRate);
    voices.emplace(std::string(phrase), clip);
    return clip;
}

}  // namespace fh::content::level::detail
