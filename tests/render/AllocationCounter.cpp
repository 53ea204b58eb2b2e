#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
// Per thread: the window's tests share the process with SDL's and the GL driver's threads.
thread_local size_t allocations = 0;
}

namespace fh::test {
size_t AllocationsSoFar() { return allocations; }
}  // namespace fh::test

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The no-throw forms too (the standard algorithms' temporary buffers use them): their
// memory goes back through the plain delete below, so it must come from malloc as well.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
