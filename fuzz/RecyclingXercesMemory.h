#pragma once
// Xerces-C's memory for a whole fuzzing run: freed blocks are kept by size and handed out again,
// so the reader's large buffers (some 160 KB for every document) are not mapped, filled and
// unmapped by the address sanitizer for every input. Kept blocks stay poisoned: a use after
// free is still caught. One thread only.

#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <new>
#include <vector>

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

    void* allocate(XMLSize_t size) override {
        std::vector<std::byte*>& kept = kept_[size];
        std::byte* block;
        if (!kept.empty()) {
            block = kept.back();
            kept.pop_back();
            keptBytes_ -= size;
            ASAN_UNPOISON_MEMORY_REGION(block + HEADER, size);
        } else {
            block = static_cast<std::byte*>(::operator new(size + HEADER));
            std::memcpy(block, &size, sizeof size);
        }
        ASAN_POISON_MEMORY_REGION(block, HEADER);
        return block + HEADER;
    }

    void deallocate(void* pointer) override {
        if (pointer == nullptr)
            return;
        std::byte* block = static_cast<std::byte*>(pointer) - HEADER;
        ASAN_UNPOISON_MEMORY_REGION(block, HEADER);
        XMLSize_t size;
        std::memcpy(&size, block, sizeof size);
        if (keptBytes_ + size > MAX_KEPT_BYTES) {
            ::operator delete(block);
            return;
        }
        kept_[size].push_back(block);
        keptBytes_ += size;
        ASAN_POISON_MEMORY_REGION(block + HEADER, size);
    }

private:
    static constexpr std::size_t HEADER = alignof(std::max_align_t);  // the block's size, and alignment
    static constexpr std::size_t MAX_KEPT_BYTES = 64u << 20;

    std::map<XMLSize_t, std::vector<std::byte*>> kept_;
    std::size_t keptBytes_ = 0;
};
