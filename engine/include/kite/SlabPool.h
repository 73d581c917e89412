// Storage for many objects of one size that are made and dropped every frame (bullets): slots in
// 2 MB slabs, on huge pages where the system offers them. A new object takes the next free slot
// after the last one handed out, so objects made one after another lie side by side and a loop
// over them reads memory in order, and thousands of them need a few page-table entries, not
// thousands. Main thread only, as the scene graph is. Under AddressSanitizer every slot comes from
// the ordinary heap, so that the sanitizer still sees each object's lifetime. Slabs are kept until
// the pool goes: the next battle fills them again. A class that lives in a pool keeps the pool for
// the whole run (see `Bullet`), so that no object outlives its slots at exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kite {

class SlabPool {
public:
    static constexpr size_t kSlabBytes = size_t{2} << 20;
    static constexpr size_t kSlotAlignment = 64;

    // Slots of at least `objectSize` bytes, rounded up to whole cache lines.
    explicit SlabPool(size_t objectSize);
    ~SlabPool();
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;

    // A slot of `getSlotSize()` bytes on a cache-line boundary; never null (a failed slab
    // allocation falls back to the heap, aligned alike).
    void* allocate();
    // Gives back a slot of this pool (or one the fallback heap gave).
    void deallocate(void* slot);

    size_t getSlotSize() const { return m_slotSize; }
    // Slots in use and slabs held, for tests and benchmarks.
    size_t getLiveCount() const { return m_live; }
    size_t getSlabCount() const { return m_slabs.size(); }

private:
    struct Slab;

    Slab* addSlab();
    void* takeFrom(Slab* slab, size_t fromSlot);
    Slab* slabOf(const void* slot) const;

    size_t m_slotSize;
    size_t m_slotsPerSlab = 0;
    size_t m_firstSlotOffset = 0;
    std::vector<Slab*> m_slabs;
    size_t m_cursorSlab = 0; // Where the next search starts: a slab index and a slot in it.
    size_t m_cursorSlot = 0;
    size_t m_live = 0;
};

} // namespace kite
