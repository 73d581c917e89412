// Ownership: autorelease pools and the retaining containers.
#include "kite/Ref.h"
#include "kite/AutoreleasePool.h"
#include "kite/Map.h"
#include "kite/RefPtr.h"
#include "kite/Vector.h"

#include <gtest/gtest.h>

namespace {

// Counts its own destruction so tests see exactly when the last reference goes.
class Probe : public kite::Ref {
public:
    explicit Probe(int* deaths) : m_deaths(deaths) {}
    ~Probe() override { ++*m_deaths; }

private:
    int* m_deaths;
};

TEST(RefTest, AutoreleasedObjectLivesUntilItsPoolClears) {
    int deaths = 0;
    kite::AutoreleasePool pool;
    auto* probe = new Probe(&deaths);
    probe->autorelease();
    probe->retain(); // Someone keeps it.
    pool.clear();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->release();
    EXPECT_EQ(deaths, 1);
}

TEST(RefTest, NestedPoolTakesAutoreleasesWhileItLives) {
    int deaths = 0;
    kite::AutoreleasePool outer;
    {
        kite::AutoreleasePool inner;
        (new Probe(&deaths))->autorelease();
        EXPECT_EQ(kite::AutoreleasePool::current(), &inner);
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kite::AutoreleasePool::current(), &outer);
}

TEST(RefTest, ContainersHoldOneReferencePerSlot) {
    int deaths = 0;
    auto* a = new Probe(&deaths);
    auto* b = new Probe(&deaths);
    {
        kite::Vector<Probe*> vector;
        vector.pushBack(a);
        vector.pushBack(a);
        vector.insert(0, b);
        EXPECT_EQ(a->getReferenceCount(), 3u);
        EXPECT_EQ(vector.getIndex(a), 1);
        EXPECT_TRUE(vector.eraseObject(a));
        EXPECT_EQ(a->getReferenceCount(), 2u);
        kite::Vector<Probe*> copy = vector;
        EXPECT_EQ(b->getReferenceCount(), 3u);

        kite::Map<std::string, Probe*> map;
        map.insert("x", a);
        map.insert("x", b); // Replacing releases the old value.
        EXPECT_EQ(a->getReferenceCount(), 3u);
        EXPECT_EQ(map.at("x"), b);
        EXPECT_EQ(map.at("missing"), nullptr);

        kite::RefPtr<Probe> ptr(a);
        kite::RefPtr<Probe> moved(std::move(ptr));
        EXPECT_EQ(a->getReferenceCount(), 4u);
        moved = b;
        EXPECT_EQ(a->getReferenceCount(), 3u);
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    a->release();
    b->release();
    EXPECT_EQ(deaths, 2);
}

} // namespace
