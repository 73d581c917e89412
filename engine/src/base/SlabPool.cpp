// SlabPool: a bitmap of used slots at the head of each slab, searched from a cursor that moves on.
#include "kite/SlabPool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
// Makes addSlab return null, so each object is a heap block of its own that the sanitizer can
// track.
#define KITE_SLABS_USE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KITE_SLABS_USE_HEAP 1
#endif
#endif

namespace kite {

namespace {

// Hands out fixed-size slots from large aligned slabs, falling back to operator new when no slab
// can be had. Allocation searches the slabs' bitmaps from a shared cursor, marks a bit and moves
// the cursor past it. Freeing masks the address down to a slab base and clears the bit, or deletes
// the block if no slab has that base. The masking needs kSlabBytes to be a power of two and slabs
// aligned to it.
constexpr size_t roundUp(size_t value, size_t step) {
    return (value + step - 1) / step * step;
}

size_t headerBytes(size_t slots) {
    return roundUp(sizeof(uint64_t) + (slots + 63) / 64 * sizeof(uint64_t), SlabPool::kSlotAlignment);
}

} // namespace

// The head of a slab: a word counting the used slots, then one bit per slot.
struct SlabPool::Slab {
    uint64_t used;
};

namespace {

uint64_t* bitsOf(void* slab) {
    return static_cast<uint64_t*>(slab) + 1;
}

} // namespace

SlabPool::SlabPool(size_t objectSize) : m_slotSize(roundUp(std::max<size_t>(objectSize, 1), kSlotAlignment)) {
    size_t slots = kSlabBytes / m_slotSize;
    // The first guess ignores the header, so slots are given up until both fit; an object too big
    // for a slab leaves zero, and allocate then uses the heap.
    while (slots > 0 && headerBytes(slots) + slots * m_slotSize > kSlabBytes)
        --slots;
    m_slotsPerSlab = slots;
    m_firstSlotOffset = headerBytes(slots);
}

SlabPool::~SlabPool() {
    for (Slab* slab : m_slabs)
        std::free(slab);
}

SlabPool::Slab* SlabPool::addSlab() {
#if defined(KITE_SLABS_USE_HEAP)
    return nullptr;
#else
    if (m_slotsPerSlab == 0)
        return nullptr;
    void* memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
    if (!memory)
        return nullptr;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(memory, kSlabBytes, MADV_HUGEPAGE); // Only advice: without huge pages it still works.
#endif
    auto* slab = static_cast<Slab*>(memory);
    // Only the header is cleared; slot memory stays uninitialised.
    std::fill_n(reinterpret_cast<uint64_t*>(memory), m_firstSlotOffset / sizeof(uint64_t), 0);
    m_slabs.push_back(slab);
    return slab;
#endif
}

void* SlabPool::takeFrom(Slab* slab, size_t fromSlot) {
    if (slab->used == m_slotsPerSlab)
        return nullptr;
    const size_t words = (m_slotsPerSlab + 63) / 64;
    for (size_t word = fromSlot / 64; word < words; ++word) {
        uint64_t free = ~bitsOf(slab)[word];
        // Starting at slot 70, word 1 loses its low 6 bits, so slots 64 to 69 are passed over.
        if (word == fromSlot / 64)
            free &= ~uint64_t{0} << (fromSlot % 64);
        if (!free)
            continue;
        const size_t slot = word * 64 + static_cast<size_t>(__builtin_ctzll(free));
        // Bits past the last slot are never set and look free: with 100 slots, 100 to 127. Hitting
        // one means no real slot is left from here on.
        if (slot >= m_slotsPerSlab)
            return nullptr;
        bitsOf(slab)[word] |= uint64_t{1} << (slot % 64);
        ++slab->used;
        m_cursorSlot = slot + 1;
        return reinterpret_cast<char*>(slab) + m_firstSlotOffset + slot * m_slotSize;
    }
    return nullptr;
}

void* SlabPool::allocate() {
    ++m_live;
    // From the cursor to the end of its slab, then the following slabs from their first slot, then
    // the cursor's slab again from its start.
    for (size_t step = 0; step <= m_slabs.size() && !m_slabs.empty(); ++step) {
        // With 3 slabs and the cursor in slab 1, the order is 1, 2, 0, 1.
        const size_t index = (m_cursorSlab + step) % m_slabs.size();
        const size_t from = step == 0 ? m_cursorSlot : 0;
        if (void* slot = takeFrom(m_slabs[index], from)) {
            m_cursorSlab = index;
            return slot;
        }
    }
    if (Slab* slab = addSlab()) {
        m_cursorSlab = m_slabs.size() - 1;
        return takeFrom(slab, 0);
    }
    return ::operator new (m_slotSize, std::align_val_t{kSlotAlignment});
}

SlabPool::Slab* SlabPool::slabOf(const void* slot) const {
    // Only compared, never read, as a heap block has no slab header at this address.
    const auto base = reinterpret_cast<uintptr_t>(slot) & ~(uintptr_t{kSlabBytes} - 1);
    for (Slab* slab : m_slabs)
        if (reinterpret_cast<uintptr_t>(slab) == base)
            return slab;
    return nullptr;
}

void SlabPool::deallocate(void* slot) {
    if (!slot)
        return;
    --m_live;
    Slab* slab = slabOf(slot);
    if (!slab) {
        ::operator delete (slot, std::align_val_t{kSlotAlignment});
        return;
    }
    const size_t offset = static_cast<size_t>(static_cast<char*>(slot) - reinterpret_cast<char*>(slab));
    const size_t index = (offset - m_firstSlotOffset) / m_slotSize;
    // The cursor stays put, so a freed slot behind it waits until the search comes round.
    bitsOf(slab)[index / 64] &= ~(uint64_t{1} << (index % 64));
    --slab->used;
}

} // namespace kite
