/*
 * Synthesises and shapes mono float buffers owned by the caller. AddDampedSine and AddPluck only
 * describe their partials; AddPartials turns each description into a recurrence, and Oscillate
 * mixes the result into what the buffer already holds. The filters, Normalize and Fade rewrite the
 * buffer in place and keep nothing between calls, so their order matters: a filter run after
 * Normalize changes the peak again.
 */
#include "content/sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace fh::content::sound::synth {

// The state must never be 0, since xorshift would then stay at 0; the constructor swaps a zero
// seed for a constant, and a nonzero state never becomes 0. A state of 0x80000000 gives 0.0, and
// the largest rounds to exactly 1.0f.
float Noise::Next() {
    // xorshift32: fast, and plenty for noise nobody listens to sample by sample.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(static_cast<double>(state_) / 2147483648.0 - 1.0);
}

// Twelve notes double the frequency: 81 gives 880 Hz, 57 gives 220 Hz. Fractional notes work too.
double NoteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

namespace {

// About a third of one 16-bit step (1/32768 is roughly 3e-5).
constexpr double kInaudible = 1e-5;

// N oscillators side by side: their chains do not wait for each other, and their
// state stays in registers (copied in and out, so `out` cannot alias it).
template <size_t N>
void Oscillate(float* out, size_t n, const double* c, const double* r2, double* y0, double* y1) {
    double cc[N], rr[N], a[N], b[N];
    for (size_t k = 0; k < N; ++k) {
        cc[k] = c[k];
        rr[k] = r2[k];
        a[k] = y0[k];
        b[k] = y1[k];
    }
    for (size_t i = 0; i < n; ++i) {
        double sum = 0;
        for (size_t k = 0; k < N; ++k) {
            // a is the current sample and b the one before; summing before the step makes y0 the
            // first sample heard.
            sum += a[k];
            const double next = cc[k] * a[k] - rr[k] * b[k];
            b[k] = a[k];
            a[k] = next;
        }
        out[i] += static_cast<float>(sum);
    }
    // Hands the state back so that the next run, after a wrap, carries on in phase.
    for (size_t k = 0; k < N; ++k) {
        y0[k] = a[k];
        y1[k] = b[k];
    }
}

}  // namespace

void AddPartials(std::vector<float>& out, Place at, const Partial* partials, size_t n, int rate) {
    const size_t size = out.size();
    if (size == 0 || rate <= 0) return;
    // y[n] = 2r·cos(w)·y[n-1] - r²·y[n-2] is r^n·sin(w·n + phase).
    double c[kMaxPartials] = {}, r2[kMaxPartials] = {}, y0[kMaxPartials] = {}, y1[kMaxPartials] = {};
    size_t count = 0;
    const size_t used = std::min(n, kMaxPartials);
    for (size_t k = 0; k < used; ++k) {
        const Partial& p = partials[k];
        // The negated test also drops NaN. A skipped partial keeps its slot with zero coefficients
        // and state, so it adds nothing.
        if (!(p.hz > 0) || p.hz >= rate / 2.0) continue;  // above the top of the band it would alias
        const double w = kTwoPi * p.hz / rate;
        const double r = std::exp(-p.decayPerSecond / rate);
        c[k] = 2.0 * r * std::cos(w);
        r2[k] = r * r;
        // The recurrence needs the sample before the first: one step back in phase and one decay
        // step louder, hence the division by r.
        y1[k] = p.amp * std::sin(p.phase - w) / r;
        y0[k] = p.amp * std::sin(p.phase);
        size_t lasts = at.count;
        if (p.decayPerSecond > 0) {
            // Past this it is below what a 16-bit output can tell from silence.
            const double audible = std::log(std::fabs(p.amp) / kInaudible) / (p.decayPerSecond / rate);
            lasts = std::min(lasts, static_cast<size_t>(std::max(0.0, audible)));
        }
        // The oscillators run together, so the longest-lasting partial sets the length for the
        // whole group.
        count = std::max(count, lasts);
    }
    // The start test also keeps size - at.start from wrapping below zero.
    if (!at.wrap) count = at.start < size ? std::min(count, size - at.start) : 0;
    size_t idx = at.start % size;
    // A count longer than the buffer laps it: size 100, start 80 and count 250 give runs of 20,
    // 100, 100 and 30.
    while (count > 0) {
        const size_t run = std::min(count, size - idx);  // up to the end, then round to the start
        float* dst = out.data() + idx;
        // Fixed widths let the compiler unroll the inner loop. Six or seven partials run as eight,
        // the spare slots being zero; with none, count is 0 and this is not reached.
        switch (used) {
            case 1: Oscillate<1>(dst, run, c, r2, y0, y1); break;
            case 2: Oscillate<2>(dst, run, c, r2, y0, y1); break;
            case 3: Oscillate<3>(dst, run, c, r2, y0, y1); break;
            case 4: Oscillate<4>(dst, run, c, r2, y0, y1); break;
            case 5: Oscillate<5>(dst, run, c, r2, y0, y1); break;
            default: Oscillate<kMaxPartials>(dst, run, c, r2, y0, y1); break;
        }
        count -= run;
        idx = 0;
    }
}

void AddDampedSine(std::vector<float>& out, Place at, double hz, double amp, double decayPerSecond, int rate,
                   double phase) {
    const Partial p{hz, amp, decayPerSecond, phase};
    AddPartials(out, at, &p, 1, rate);
}

void AddPluck(std::vector<float>& out, Place at, double hz, double amp, double decayPerSecond, int rate) {
    constexpr int kHarmonics = 5;
    Partial h[kHarmonics];
    // The fifth harmonic has a fifth of the amplitude and decays 10.6 times as fast as the first.
    // Those at or above half the rate are dropped by AddPartials.
    for (int k = 1; k <= kHarmonics; ++k) h[k - 1] = {hz * k, amp / k, decayPerSecond * (0.6 + 0.4 * k * k)};
    AddPartials(out, at, h, kHarmonics, rate);
}

namespace {
// The share of the remaining gap closed per sample: 1000 Hz at 22050 gives about 0.248.
double OnePoleGain(double cutoffHz, int rate) { return 1.0 - std::exp(-kTwoPi * cutoffHz / rate); }
}  // namespace

void LowPass(std::vector<float>& s, double cutoffHz, int rate) {
    const double a = OnePoleGain(cutoffHz, rate);
    double y = 0;
    for (float& v : s) {
        y += a * (v - y);
        v = static_cast<float>(y);
    }
}

void LowPassCircular(std::vector<float>& s, double cutoffHz, int rate) {
    const double a = OnePoleGain(cutoffHz, rate);
    double y = 0;
    // This pass must leave the samples untouched, as the next one filters the same input from the
    // state found here.
    for (float v : s) y += a * (v - y);  // the state the end leaves behind
    for (float& v : s) {
        y += a * (v - y);
        v = static_cast<float>(y);
    }
}

void HighPass(std::vector<float>& s, double cutoffHz, int rate) {
    const double a = OnePoleGain(cutoffHz, rate);
    double low = 0;
    for (float& v : s) {
        low += a * (v - low);
        // What the low-pass follows is taken away, leaving the faster changes.
        v = static_cast<float>(v - low);
    }
}

void Normalize(std::vector<float>& s, float peak) {
    float loudest = 0;
    for (float v : s) loudest = std::max(loudest, std::fabs(v));
    if (loudest <= 0) return;
    const float scale = peak / loudest;
    for (float& v : s) v *= scale;
}

void Fade(std::vector<float>& s, int rate, double inSeconds, double outSeconds) {
    const size_t n = s.size();
    // Fades longer than the buffer are cut to its length; a zero-length one skips its loop, and so
    // the division by zero. At 22050, 0.01 s is 220 samples, the outermost scaled to 0.
    const size_t in = std::min(n, static_cast<size_t>(inSeconds * rate));
    const size_t out = std::min(n, static_cast<size_t>(outSeconds * rate));
    for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

}  // namespace fh::content::sound::synth
