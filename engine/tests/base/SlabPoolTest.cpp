// SlabPool: slots that never overlap, are given back and taken again, and, from slabs, lie in
// the order they were handed out.
#include "kite/SlabPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(SlabPoolTest, SlotsAreWholeLinesThatNeverOverlapAndComeBackAfterRelease) {
    kite::SlabPool pool(100);
    EXPECT_EQ(pool.getSlotSize(), 128u);
    // More than one slab's worth, so that the second slab is used too.
    const size_t count = kite::SlabPool::kSlabBytes / pool.getSlotSize() + 50;
    std::vector<char*> slots;
    for (size_t i = 0; i < count; ++i) {
        auto* slot = static_cast<char*>(pool.allocate());
        std::memset(slot, static_cast<int>(i & 0xff), pool.getSlotSize());
        slots.push_back(slot);
    }
    EXPECT_EQ(pool.getLiveCount(), count);
    std::vector<char*> sorted = slots;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        ASSERT_GE(static_cast<size_t>(sorted[i] - sorted[i - 1]), pool.getSlotSize());
    for (size_t i = 0; i < count; ++i)
        ASSERT_EQ(slots[i][pool.getSlotSize() - 1], static_cast<char>(i & 0xff)) << i;

    // Every other slot given back, then as many taken: nothing new is needed.
    const size_t slabs = pool.getSlabCount();
    for (size_t i = 0; i < count; i += 2)
        pool.deallocate(slots[i]);
    for (size_t i = 0; i < count; i += 2)
        slots[i] = static_cast<char*>(pool.allocate());
    EXPECT_EQ(pool.getSlabCount(), slabs);
    EXPECT_EQ(pool.getLiveCount(), count);
    for (char* slot : slots)
        pool.deallocate(slot);
    EXPECT_EQ(pool.getLiveCount(), 0u);
}

TEST(SlabPoolTest, SlabSlotsAreAlignedAndHandedOutInAddressOrder) {
    kite::SlabPool pool(300);
    std::vector<void*> slots;
    for (int i = 0; i < 64; ++i)
        slots.push_back(pool.allocate());
    // Aligned wherever they come from: objects with a cache-line block of their own rely on it.
    for (void* slot : slots)
        EXPECT_EQ(reinterpret_cast<uintptr_t>(slot) % kite::SlabPool::kSlotAlignment, 0u);
    if (pool.getSlabCount() == 0) {
        for (void* slot : slots)
            pool.deallocate(slot);
        GTEST_SKIP() << "slots come from the heap in this build";
    }
    for (size_t i = 1; i < slots.size(); ++i)
        EXPECT_GT(slots[i], slots[i - 1]);
    // A freed slot behind the cursor waits until the cursor comes round: new objects keep
    // following the last ones.
    pool.deallocate(slots[3]);
    void* next = pool.allocate();
    EXPECT_GT(next, slots.back());
    pool.deallocate(next);
    for (size_t i = 0; i < slots.size(); ++i)
        if (i != 3)
            pool.deallocate(slots[i]);
}

} // namespace
