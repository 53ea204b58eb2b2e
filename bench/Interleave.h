#pragma once
// Timing two sides of a benchmark in alternating blocks, so load on the machine
// hits both alike; the figures are medians over the block pairs.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) * 0.5;
}

struct Paired {
    double a = 0;      // median microseconds per operation, side A
    double b = 0;      // the same for side B
    double ratio = 0;  // median of A/B over the block pairs
};

// Runs `blocks` pairs of blocks of `perBlock` operations, A first in every pair.
inline Paired Interleave(int blocks, int perBlock, const std::function<void()>& a, const std::function<void()>& b) {
    using Clock = std::chrono::steady_clock;
    auto timeBlock = [perBlock](const std::function<void()>& op) {
        auto start = Clock::now();
        for (int i = 0; i < perBlock; ++i) op();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / perBlock;
    };
    std::vector<double> as, bs, ratios;
    for (int i = 0; i < blocks; ++i) {
        double ta = timeBlock(a);
        double tb = timeBlock(b);
        as.push_back(ta);
        bs.push_back(tb);
        ratios.push_back(ta / tb);
    }
    return {Median(as), Median(bs), Median(ratios)};
}

}  // namespace bench
