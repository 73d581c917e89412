// The address set against std::set, through long random runs of inserts and erases whose
// addresses crowd a few table slots (node-like strides), so that erasure must shift entries.
#include "kite/PointerSet.h"

#include "kite/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace kite {
namespace {

TEST(PointerSetTest, AgreesWithAStdSetThroughRandomInsertsAndErases) {
    struct Case {
        const char* name;
        uintptr_t stride; // Distance between the addresses drawn from.
        int distinct;     // How many addresses there are.
    };
    const Case cases[] = {
        {"node-sized strides", 384, 300},
        {"dense", 8, 2000},
        {"few, growing and shrinking", 4096, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Random random(7);
        PointerSet set;
        std::set<const void*> reference;
        for (int step = 0; step < 20000; ++step) {
            auto* pointer = reinterpret_cast<const void*>(
                static_cast<uintptr_t>(random.nextInt() % c.distinct) * c.stride +
                (step % 5 == 0 ? 0 : 0x10000));
            if (random.nextInt() % 3 == 0)
                ASSERT_EQ(set.erase(pointer), reference.erase(pointer) == 1);
            else
                ASSERT_EQ(set.insert(pointer), reference.insert(pointer).second);
            ASSERT_EQ(set.size(), reference.size());
        }
        for (int i = 0; i < c.distinct; ++i) {
            auto* pointer = reinterpret_cast<const void*>(static_cast<uintptr_t>(i) * c.stride + 0x10000);
            EXPECT_EQ(set.count(pointer), reference.count(pointer));
        }
        set.clear();
        EXPECT_TRUE(set.empty());
        EXPECT_EQ(set.count(reinterpret_cast<const void*>(0x10000)), 0u);
    }
}

TEST(PointerSetTest, NullIsAMemberLikeAnyOther) {
    PointerSet set;
    EXPECT_EQ(set.count(nullptr), 0u);
    EXPECT_TRUE(set.insert(nullptr));
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_EQ(set.count(nullptr), 1u);
    EXPECT_EQ(set.size(), 1u);
    EXPECT_TRUE(set.erase(nullptr));
    EXPECT_FALSE(set.erase(nullptr));
    EXPECT_TRUE(set.empty());
}

} // namespace
} // namespace kite
