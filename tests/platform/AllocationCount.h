#pragma once
// The counter of CountingNew.h, for the other files of a test program whose one
// counting file is elsewhere (CountingNew.h may be included only once).
#include <atomic>

namespace fh::test {
inline std::atomic<long long> allocationCount{0};
inline long long Allocations() { return allocationCount.load(std::memory_order_relaxed); }
}  // namespace fh::test
