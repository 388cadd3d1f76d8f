/*
 * Replaces the global operator new and delete so that the blocks in use can be counted; the array
 * and sized forms share the same two helpers, which keeps the count balanced.
 */
#include "live_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> live{0};

void* allocate(std::size_t size) {
    // malloc(0) may return null, which would look like a failure here.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    ++live;
    return block;
}

void release(void* block) noexcept {
    // Deleting null is legal and was never counted, so it must not lower the count.
    if (block != nullptr) {
        --live;
        std::free(block);
    }
}
}  // namespace

std::size_t liveAllocations() {
    return live.load();
}

// The nothrow forms of the standard library call these.
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}
