// Counting replacements of the global allocation functions. Relaxed: a figure, not a lock.
#include "kite/testing/AllocationCount.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Static storage with a constant starting value, so allocations made by other files' static
// initialisers are counted too.
std::atomic<long> g_allocations{0};
std::atomic<kite::testing::AllocationHook> g_hook{nullptr};
// One flag per thread: a hook busy on one thread does not silence the hook on another.
thread_local bool t_inHook = false;

void* allocate(std::size_t size, std::size_t alignment) {
    // Counts the request before trying to serve it, so zero-size requests and ones that then fail
    // are included.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    kite::testing::AllocationHook hook = g_hook.load(std::memory_order_relaxed);
    // A hook that allocates comes straight back into this function. The flag lets that inner
    // request through with a count and no second call, where otherwise it would recurse without
    // end.
    if (hook && !t_inHook) {
        t_inHook = true;
        hook(size);
        t_inHook = false;
    }
    // malloc(0) may return null, which allocateOrThrow would take for a failure, while operator
    // new must give a non-null pointer even for size 0.
    if (size == 0)
        size = 1;
    void* block = nullptr;
    // malloc only promises alignment up to max_align_t. A stricter request goes to posix_memalign,
    // whose blocks free() also accepts, so every operator delete below can share one release path.
    if (alignment <= alignof(std::max_align_t))
        block = std::malloc(size);
    else if (posix_memalign(&block, alignment, size) != 0)
        block = nullptr;
    return block;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    void* block = allocate(size, alignment);
    if (!block)
        throw std::bad_alloc();
    return block;
}

} // namespace

long kite::testing::allocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

void kite::testing::setAllocationHook(AllocationHook hook) {
    g_hook.store(hook, std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    return allocateOrThrow(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
// The nothrow forms call allocate directly, so failure reaches the caller as null instead of
// std::bad_alloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, alignof(std::max_align_t));
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
