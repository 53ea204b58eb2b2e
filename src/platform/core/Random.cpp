#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace fh {

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine_);
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(engine_);
}

float RandomSource::value() { return Range(0.0f, 1.0f); }

Vector3 RandomSource::insideUnitSphere() {
    // Points of the enclosing cube, kept only inside the ball: uniform over its
    // volume, and about half of them are kept.
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (;;) {
        Vector3 p{d(engine_), d(engine_), d(engine_)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

namespace Random {
int Range(int minInclusive, int maxExclusive) { return Engine::Get().random().Range(minInclusive, maxExclusive); }
float Range(float minInclusive, float maxInclusive) { return Engine::Get().random().Range(minInclusive, maxInclusive); }
float value() { return Engine::Get().random().value(); }
Vector3 insideUnitSphere() { return Engine::Get().random().insideUnitSphere(); }
}  // namespace Random

}  // namespace fh
