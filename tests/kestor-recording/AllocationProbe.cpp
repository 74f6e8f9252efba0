#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_THREAD__)
#define ALLOCATION_PROBE_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ALLOCATION_PROBE_HOOKS 1
#endif
#endif

#ifdef ALLOCATION_PROBE_HOOKS
#include <sanitizer/allocator_interface.h>
#endif

namespace {

std::atomic<std::size_t> largestRequest{0};

void noteRequest(std::size_t size) {
    std::size_t seen = largestRequest.load(std::memory_order_relaxed);
    while (size > seen && !largestRequest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

}  // namespace

namespace allocationprobe {

void reset() {
    largestRequest = 0;
}

std::size_t largest() {
    return largestRequest.load();
}

}  // namespace allocationprobe

#ifdef ALLOCATION_PROBE_HOOKS
// ThreadSanitizer's runtime defines every form of new and delete itself (a second definition
// does not link): its allocator reports each allocation, of malloc and of new alike, to a hook.
namespace {

void noteAllocation(const volatile void*, std::size_t size) {
    noteRequest(size);
}

void ignoreFree(const volatile void*) {}

[[maybe_unused]] const bool hooked = __sanitizer_install_malloc_and_free_hooks(noteAllocation, ignoreFree) != 0;

}  // namespace
#else
namespace {

void* allocate(std::size_t size) {
    noteRequest(size);
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

// Every form of new and delete this program uses goes through malloc and free, so the
// sanitizers see matching pairs.
void* operator new(std::size_t size) {
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#endif
