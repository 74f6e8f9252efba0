#pragma once
// Counts the heap bytes a benchmark's program holds, by replacing the global allocation
// functions: memory benchmarks read liveBytes before and after filling a structure.
// Include it from exactly one source of a benchmark program.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace heapbytes {

inline std::atomic<std::int64_t> liveBytes{0};

inline void* allocate(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p != nullptr)
        liveBytes += static_cast<std::int64_t>(malloc_usable_size(p));
    return p;
}

inline void release(void* p) {
    if (p == nullptr)
        return;
    liveBytes -= static_cast<std::int64_t>(malloc_usable_size(p));
    std::free(p);
}

}  // namespace heapbytes

void* operator new(std::size_t size) {
    if (void* p = heapbytes::allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return heapbytes::allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return heapbytes::allocate(size); }
void operator delete(void* p) noexcept { heapbytes::release(p); }
void operator delete[](void* p) noexcept { heapbytes::release(p); }
void operator delete(void* p, std::size_t) noexcept { heapbytes::release(p); }
void operator delete[](void* p, std::size_t) noexcept { heapbytes::release(p); }
