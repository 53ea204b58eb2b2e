#pragma once
#include <cstdint>
#include <random>

namespace fh {

// The one seeded random source of an engine; --seed (and tests) fix it.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) : engine_(seed), seed_(seed) {}
    void Seed(uint64_t seed) {
        engine_.seed(seed);
        seed_ = seed;
    }
    uint64_t seed() const { return seed_; }
    // [min, max) for ints, as game code expects of an integer range.
    int Range(int minInclusive, int maxExclusive);
    // [min, max] for floats.
    float Range(float minInclusive, float maxInclusive);
    float value();  // [0, 1]
    std::mt19937_64& engine() { return engine_; }

private:
    std::mt19937_64 engine_;
    uint64_t seed_;
};

namespace Random {
int Range(int minInclusive, int maxExclusive);
float Range(float minInclusive, float maxInclusive);
float value();
}  // namespace Random

}  // namespace fh
