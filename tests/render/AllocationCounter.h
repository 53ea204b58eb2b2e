#pragma once
#include <cstddef>

namespace fh::test {

// Heap allocations made by this thread so far (the test program counts every
// operator new), so a test can show a frame in the steady state allocates nothing.
size_t AllocationsSoFar();

}  // namespace fh::test
