#pragma once
#include <cstdint>
#include <random>

#include "platform/core/Math.h"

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
    // A point of the solid ball of radius 1, every part of it equally likely.
    Vector3 insideUnitSphere();
    std::mt19937_64& engine() { return engine_; }

private:
    std::mt19937_64 engine_;
    uint64_t seed_;
};

namespace Random {
int Range(int minInclusive, int maxExclusive);
float Range(float minInclusive, float maxInclusive);
float value();
Vector3 insideUnitSphere();
}  // namespace Random

}  // namespace fh
