#pragma once
// Replaces the global allocation functions of a test program with ones that
// count, so a test can show that per-frame work allocates nothing. Include it in
// exactly one source file of the program (a second one fails to link).
#include <cstddef>
#include <cstdlib>
#include <new>

#include "platform/AllocationCount.h"

// GCC pairs these frees with operator new and warns; here they are the pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    fh::test::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
// The no-throw forms too (temporary buffers of the standard algorithms use them): their
// memory goes back through the plain delete below, so they must come from malloc.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    fh::test::allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
