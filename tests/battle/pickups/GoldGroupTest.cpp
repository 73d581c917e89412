// Gold bursts: distinct slots, burst points between one and two radii away along their
// slot's angle, the rule for bursts beyond the slots, and the exact pay-out of a whole burst.
#include "battle/pickups/GoldGroup.h"

#include "battle/pickups/GoldSprite.h"

#include "battle/PickupFixture.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

namespace {

// Exercises gold bursts on top of the shared pickup fixture. The two helpers turn a finished group
// back into checkable data: one collects its crystals from the child list, the other recovers a
// slot number from the geometry of a burst point. The tests can therefore judge slots by where
// crystals really go, without the group exposing which slot it drew.
class GoldGroupTest : public PickupTest {
protected:
    static std::vector<GoldSprite*> crystalsOf(GoldGroup* group) {
        std::vector<GoldSprite*> crystals;
        for (kite::Node* child : group->getChildren()) {
            auto* crystal = dynamic_cast<GoldSprite*>(child);
            // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
            // cannot be used in a function that returns a vector.
            EXPECT_NE(crystal, nullptr);
            if (crystal)
                crystals.push_back(crystal);
        }
        return crystals;
    }

    // The slot a crystal's burst point lies in, from its angle around `centre`.
    static int slotOf(const GoldSprite* crystal, const kite::Vec2& centre) {
        kite::Vec2 d = crystal->getBurstPoint() - centre;
        double angle = std::atan2(d.y, d.x);
        // Two turns: a slot and the one 50 later are 0.0032 rad apart.
        for (int slot = 0; slot < GoldGroup::kSlots; ++slot) {
            double a = slot * double(GoldGroup::kSlotAngle);
            // Slot angles run over two turns while atan2 stays within half a turn of zero, so the
            // remainder folds the difference into -pi to pi before comparing.
            double diff = std::remainder(angle - a, 2 * M_PI);
            // The tolerance must stay below half of the 0.0032 gap, or a point could match the
            // slot 50 places earlier and the loop would return that one first.
            if (std::fabs(diff) < 0.001)
                return slot;
        }
        return -1;
    }
};

TEST_F(GoldGroupTest, RandomSlotsAreDistinctAndAsMany) {
    for (int count : {0, 1, 30, 99, 100}) {
        std::vector<int> slots = GoldGroup::createRandPos(100, count);
        ASSERT_EQ(static_cast<int>(slots.size()), count);
        std::set<int> distinct(slots.begin(), slots.end());
        EXPECT_EQ(distinct.size(), slots.size()) << count;
        for (int slot : slots) {
            EXPECT_GE(slot, 0);
            EXPECT_LT(slot, 100);
        }
    }
    // Sorting removes the random order, so a full draw must equal 0 to 99 exactly.
    std::vector<int> all = GoldGroup::createRandPos(100, 100);
    std::sort(all.begin(), all.end());
    std::vector<int> expected(100);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(all, expected) << "a burst of 100 uses every slot once";
    EXPECT_EQ(GoldGroup::createRandPos(10, 25).size(), 10u) << "never more than the slots";
    EXPECT_TRUE(GoldGroup::createRandPos(0, 5).empty());
}

TEST_F(GoldGroupTest, BurstPointsLieOnTheirSlotsBetweenOneAndTwoRadii) {
    const kite::Vec2 centre(240, 400);
    GoldGroup* group = GoldGroup::create(centre, 2, 100);
    ASSERT_NE(group, nullptr);
    // Types count from 1 and rows from 0, so type 2 reads row 1.
    const float radius = static_cast<float>(g_goldAttributes[1].radius);
    // With a zero radius the distance checks below would pass with every crystal sitting on the
    // centre.
    ASSERT_GT(radius, 0);
    std::vector<GoldSprite*> crystals = crystalsOf(group);
    ASSERT_EQ(crystals.size(), 100u);
    std::set<int> slots;
    for (GoldSprite* crystal : crystals) {
        EXPECT_EQ(crystal->getStartPoint(), centre);
        EXPECT_EQ(crystal->getPosition(), centre);
        EXPECT_EQ(crystal->getCrystalType(), 2);
        EXPECT_EQ(crystal->getShares(), 1);
        kite::Vec2 d = crystal->getBurstPoint() - centre;
        float distance = std::sqrt(d.x * d.x + d.y * d.y);
        // The 0.01 margin absorbs float rounding in the burst point and the square root.
        EXPECT_GE(distance, radius - 0.01f);
        EXPECT_LE(distance, 2 * radius + 0.01f);
        int slot = slotOf(crystal, centre);
        EXPECT_NE(slot, -1);
        slots.insert(slot);
    }
    // With 100 crystals, 100 different slots means that none was used twice.
    EXPECT_EQ(slots.size(), 100u);
    EXPECT_EQ(group->getAttributes().id, 2);
    EXPECT_EQ(group->getCount(), 100);
}

TEST_F(GoldGroupTest, LargerBurstsKeepAHundredCrystalsThatShareTheCount) {
    for (int count : {101, 150, 199, 250, 1000}) {
        SCOPED_TRACE(count);
        GoldGroup* group = GoldGroup::create(kite::Vec2(240, 400), 2, count);
        ASSERT_NE(group, nullptr);
        std::vector<GoldSprite*> crystals = crystalsOf(group);
        EXPECT_EQ(crystals.size(), static_cast<size_t>(GoldGroup::kSlots));
        int shares = 0;
        int fewest = count;
        int most = 0;
        for (GoldSprite* crystal : crystals) {
            shares += crystal->getShares();
            fewest = std::min(fewest, crystal->getShares());
            most = std::max(most, crystal->getShares());
        }
        EXPECT_EQ(shares, count);
        // For 250, an even spread is 50 crystals with 3 shares and 50 with 2; for 1000, all have
        // 10.
        EXPECT_LE(most - fewest, 1) << "spread evenly";
        EXPECT_EQ(group->getCount(), count);
    }
    // Up to 100 there is a crystal for each unit, so every index carries a single share.
    for (int count : {0, 1, 57, 100}) {
        for (int index = 0; index < count; ++index)
            ASSERT_EQ(GoldGroup::sharesOf(index, count), 1) << count;
    }
}

TEST_F(GoldGroupTest, WholeBurstPaysItsCountExactly) {
    struct Case {
        int type;
        int count;
    };
    // Counts above 100 make crystals carry several shares: 333 spreads as 33 crystals of 4 and 67
    // of 3, and must still pay for 333.
    const Case cases[] = {{2, 1}, {2, 37}, {2, 100}, {2, 101}, {2, 333}, {3, 7}, {3, 130}};
    const int goldScore = data()->getPara().gold_score;
    placeHero(kite::Vec2(240, 150));
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", " + std::to_string(c.count) + " crystals");
        // Gold and score carry over from one case to the next, so each case measures its gain from
        // a fresh baseline.
        int gold = data()->getGold();
        int score = data()->getScore();
        GoldGroup* group = GoldGroup::create(kite::Vec2(240, 600), c.type, c.count);
        ASSERT_NE(group, nullptr);
        scene()->addChild(group);
        stepUntil([&] { return group->getChildrenCount() == 0; }, 900);
        // The wait above is bounded, so this stops the test if crystals are still left when it
        // ends.
        ASSERT_EQ(group->getChildrenCount(), 0u);
        EXPECT_EQ(data()->getGold() - gold, c.count * GoldSprite::goldPerCrystal(c.type));
        EXPECT_EQ(data()->getScore() - score, c.count * goldScore);
        EXPECT_EQ(group->getParent(), scene()) << "an emptied burst stays until its holder is cleared";
        group->removeFromParent();
    }
}

TEST_F(GoldGroupTest, TypesWithoutARowAndNegativeCountsMakeNoBurst) {
    const int rows = static_cast<int>(g_goldAttributes.size());
    // The first type past the table and type 0, just below it, cover both ends of the valid range.
    EXPECT_EQ(GoldGroup::create(kite::Vec2(), rows + 1, 5), nullptr);
    EXPECT_TRUE(logs().contains("config/Gold.json has no crystal type " + std::to_string(rows + 1)));
    EXPECT_EQ(GoldGroup::create(kite::Vec2(), 0, 5), nullptr);
    EXPECT_EQ(GoldGroup::create(kite::Vec2(), 2, -1), nullptr);
    // Zero is the lowest accepted count: it gives a real group without crystals, not null.
    GoldGroup* empty = GoldGroup::create(kite::Vec2(), 2, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
}

} // namespace
