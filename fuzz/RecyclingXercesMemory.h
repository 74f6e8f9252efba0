#pragma once
// Xerces-C's memory for a whole fuzzing run: freed blocks are kept by size class and handed out
// again, so the reader's large buffers (some 160 KB for every document) are not mapped, filled and
// unmapped by the address sanitizer for every input. Kept blocks stay poisoned, and so does a
// block's room beyond the size asked for: a use after free or an overrun is still caught. One
// thread only.
// The harness's own bookkeeping is no code under test: it is left without coverage
// instrumentation, and a size class is found by arithmetic, not by a search whose comparisons
// the fuzzer would trace.

#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <sanitizer/asan_interface.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#define RECYCLING_NO_COVERAGE __attribute__((no_sanitize("coverage")))

class RecyclingXercesMemory : public xercesc::MemoryManager {
public:
    // Makes it the memory of every Xerces-C object in the process: Xerces-C keeps the manager
    // of its first initialisation, and this one is never ended (nor is the manager, so what it
    // keeps is no leak).
    static void install() {
        static auto* memory = new RecyclingXercesMemory;
        xercesc::XMLPlatformUtils::Initialize(xercesc::XMLUni::fgXercescDefaultLocale, nullptr, nullptr, memory);
    }

    MemoryManager* getExceptionMemoryManager() override { return this; }

    RECYCLING_NO_COVERAGE void* allocate(XMLSize_t size) override {
        const std::size_t sizeClass = classOf(size);
        const std::size_t room = roomOf(sizeClass);
        std::vector<std::byte*>& kept = kept_[sizeClass];
        std::byte* block;
        if (!kept.empty()) {
            block = kept.back();
            kept.pop_back();
            keptBytes_ -= room;
        } else {
            block = static_cast<std::byte*>(::operator new(room + HEADER));
        }
        ASAN_UNPOISON_MEMORY_REGION(block, HEADER + size);
        std::memcpy(block, &size, sizeof size);
        ASAN_POISON_MEMORY_REGION(block, HEADER);
        ASAN_POISON_MEMORY_REGION(block + HEADER + size, room - size);
        return block + HEADER;
    }

    RECYCLING_NO_COVERAGE void deallocate(void* pointer) override {
        if (pointer == nullptr)
            return;
        std::byte* block = static_cast<std::byte*>(pointer) - HEADER;
        ASAN_UNPOISON_MEMORY_REGION(block, HEADER);
        XMLSize_t size;
        std::memcpy(&size, block, sizeof size);
        const std::size_t sizeClass = classOf(size);
        const std::size_t room = roomOf(sizeClass);
        if (keptBytes_ + room > MAX_KEPT_BYTES) {
            ASAN_UNPOISON_MEMORY_REGION(block, HEADER + room);
            ::operator delete(block);
            return;
        }
        kept_[sizeClass].push_back(block);
        keptBytes_ += room;
        ASAN_POISON_MEMORY_REGION(block, HEADER + room);
    }

private:
    static constexpr std::size_t HEADER = alignof(std::max_align_t);  // the size asked for, and alignment
    static constexpr std::size_t MAX_KEPT_BYTES = 64u << 20;
    // Sizes up to SMALL_LIMIT in steps of HEADER; above it, powers of two.
    static constexpr std::size_t SMALL_LIMIT = 4096;
    static constexpr std::size_t SMALL_CLASSES = SMALL_LIMIT / HEADER + 1;
    static constexpr std::size_t CLASSES = SMALL_CLASSES + 64;

    RECYCLING_NO_COVERAGE static std::size_t classOf(std::size_t size) {
        if (size <= SMALL_LIMIT)
            return (size + HEADER - 1) / HEADER;
        return SMALL_CLASSES + static_cast<std::size_t>(std::bit_width(size - 1));
    }

    RECYCLING_NO_COVERAGE static std::size_t roomOf(std::size_t sizeClass) {
        if (sizeClass < SMALL_CLASSES)
            return sizeClass * HEADER;
        return std::size_t{1} << (sizeClass - SMALL_CLASSES);
    }

    std::array<std::vector<std::byte*>, CLASSES> kept_;
    std::size_t keptBytes_ = 0;
};

#undef RECYCLING_NO_COVERAGE
