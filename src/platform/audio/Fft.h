#pragma once
#include <complex>
#include <cstddef>
#include <vector>

namespace fh {

// In-place radix-2 fast Fourier transform, for the spectrum of what plays.
class Fft {
public:
    static bool IsPowerOfTwo(size_t n) { return n > 0 && (n & (n - 1)) == 0; }
    // Forward transform; false (data untouched) unless the size is a power of two.
    static bool Forward(std::vector<std::complex<float>>& data);
};

}  // namespace fh
