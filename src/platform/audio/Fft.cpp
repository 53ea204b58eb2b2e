/*
 * Computes a spectrum in place: values are first reordered by reversed index bits, then transforms
 * of length 2, 4, 8 and so on are merged up to the full size. The result is not scaled.
 */
#include "platform/audio/Fft.h"

#include <cmath>
#include <utility>

namespace fh {

bool Fft::Forward(std::vector<std::complex<float>>& data) {
    const size_t n = data.size();
    if (!IsPowerOfTwo(n)) return false;
    // Bit-reversal permutation.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        // Adds one to j with the carry running down from the top bit: for n = 8, j goes 4, 2, 6,
        // 1, 5, 3, 7.
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    // Butterflies, twiddles computed in double so long transforms stay accurate.
    for (size_t len = 2; len <= n; len <<= 1) {
        double angle = -2.0 * 3.14159265358979323846 / static_cast<double>(len);
        for (size_t start = 0; start < n; start += len) {
            for (size_t k = 0; k < len / 2; ++k) {
                double a = angle * static_cast<double>(k);
                std::complex<float> w(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)));
                std::complex<float> u = data[start + k];
                std::complex<float> v = data[start + k + len / 2] * w;
                data[start + k] = u + v;
                data[start + k + len / 2] = u - v;
            }
        }
    }
    return true;
}

}  // namespace fh
