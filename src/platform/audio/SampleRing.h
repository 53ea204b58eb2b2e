#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fh {

// A queue of samples between one producer thread (the frame) and one consumer
// thread (the sound device's callback). Neither side waits for the other or
// allocates: each owns one position counter and only reads the other's.
//
// Reset sizes the storage and empties it. Only the producer calls it, and only
// while no consumer can be inside Pop or Discard (the owner keeps it out).
class SampleRing {
public:
    SampleRing() = default;
    SampleRing(const SampleRing&) = delete;
    SampleRing& operator=(const SampleRing&) = delete;

    // Allocates only when the capacity changes.
    void Reset(size_t capacity);
    size_t capacity() const { return data_.size(); }

    // Producer: appends as many of the `n` samples as fit; returns how many did.
    size_t Push(const float* samples, size_t n);
    // Consumer: moves up to `n` of the oldest samples to `out`; returns how many.
    size_t Pop(float* out, size_t n);
    // Consumer: drops up to `n` of the oldest samples; returns how many.
    size_t Discard(size_t n);
    // Samples waiting. Exact for the side asking about what it did itself; the
    // other side may have moved on since.
    size_t size() const;

private:
    void CopyIn(uint64_t at, const float* samples, size_t n);
    void CopyOut(uint64_t at, float* out, size_t n) const;

    std::vector<float> data_;
    // Counters only grow (64 bits never wrap in practice); the slot is counter % capacity.
    // Apart, so the two threads do not fight over one cache line.
    alignas(64) std::atomic<uint64_t> head_{0};  // next sample to pop: the consumer's
    alignas(64) std::atomic<uint64_t> tail_{0};  // next slot to fill: the producer's
};

}  // namespace fh
