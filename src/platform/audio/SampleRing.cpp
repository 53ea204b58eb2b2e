/*
 * Passes samples between two threads through fixed storage and two growing counters, without a
 * lock. Push copies samples in and then publishes the new tail; Pop copies them out and then
 * publishes the new head, which gives the slots back. The difference of the counters is what
 * waits, and a full or empty queue shortens a request instead of blocking.
 */
#include "platform/audio/SampleRing.h"

#include <algorithm>

namespace fh {

void SampleRing::Reset(size_t capacity) {
    if (data_.size() != capacity) data_.assign(capacity, 0.0f);
    head_.store(0, std::memory_order_relaxed);
    tail_.store(0, std::memory_order_release);
}

size_t SampleRing::size() const {
    // Tail first: the head read after it can only be closer, never past it.
    const uint64_t tail = tail_.load(std::memory_order_acquire);
    const uint64_t head = head_.load(std::memory_order_acquire);
    // A caller on neither side may find head past the tail it read first: tail 10 and head 12 give
    // 0 here, where a plain unsigned difference would wrap to a huge count.
    return static_cast<size_t>(tail - std::min(head, tail));
}

size_t SampleRing::Push(const float* samples, size_t n) {
    const size_t cap = data_.size();
    // Also keeps a capacity of 0 away from the modulo in CopyIn.
    if (cap == 0 || n == 0) return 0;
    const uint64_t tail = tail_.load(std::memory_order_relaxed);
    // Acquire: the consumer is done reading the slots it has given back.
    const uint64_t head = head_.load(std::memory_order_acquire);
    const size_t free = cap - static_cast<size_t>(tail - head);
    n = std::min(n, free);
    if (n == 0) return 0;
    CopyIn(tail, samples, n);
    // Release: the samples are in place before the consumer can see them.
    tail_.store(tail + n, std::memory_order_release);
    return n;
}

size_t SampleRing::Pop(float* out, size_t n) {
    const uint64_t head = head_.load(std::memory_order_relaxed);
    const uint64_t tail = tail_.load(std::memory_order_acquire);
    n = std::min(n, static_cast<size_t>(tail - head));
    if (n == 0) return 0;
    CopyOut(head, out, n);
    // Stored after the copy, or the producer could overwrite slots still being read.
    head_.store(head + n, std::memory_order_release);
    return n;
}

size_t SampleRing::Discard(size_t n) {
    const uint64_t head = head_.load(std::memory_order_relaxed);
    const uint64_t tail = tail_.load(std::memory_order_acquire);
    n = std::min(n, static_cast<size_t>(tail - head));
    if (n > 0) head_.store(head + n, std::memory_order_release);
    return n;
}

void SampleRing::CopyIn(uint64_t at, const float* samples, size_t n) {
    const size_t cap = data_.size();
    const size_t slot = static_cast<size_t>(at % cap);
    // Splits the run at the end of the storage: with capacity 8, `at` 14 and 5 samples, the slot
    // is 6, so 2 go there and 3 go to slot 0.
    const size_t first = std::min(n, cap - slot);
    std::copy_n(samples, first, data_.begin() + static_cast<std::ptrdiff_t>(slot));
    std::copy_n(samples + first, n - first, data_.begin());
}

void SampleRing::CopyOut(uint64_t at, float* out, size_t n) const {
    const size_t cap = data_.size();
    const size_t slot = static_cast<size_t>(at % cap);
    const size_t first = std::min(n, cap - slot);
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(slot), first, out);
    std::copy_n(data_.begin(), n - first, out + first);
}

}  // namespace fh
