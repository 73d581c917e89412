// Gold bursts: distinct slots around the kill, a random distance each, and the shares of
// bursts larger than the slots.
#include "battle/pickups/GoldGroup.h"

#include "battle/pickups/GoldSprite.h"
#include "data/ConfigTables.h"

#include "kite/Log.h"
#include "kite/Random.h"

#include <algorithm>
#include <cmath>

GoldGroup* GoldGroup::create(const kite::Vec2& position, int crystalType, int count) {
    return kite::createAutoreleased<GoldGroup>(position, crystalType, count);
}

bool GoldGroup::init(const kite::Vec2& position, int crystalType, int count) {
    if (!kite::Sprite::init())
        return false;
    // Must come before the cast below, where a type of 0 would wrap to a huge index.
    if (crystalType < 1 || crystalType > static_cast<int>(g_goldAttributes.size())) {
        kite::log("GoldGroup: config/Gold.json has no crystal type %d (%zu rows)", crystalType,
                  g_goldAttributes.size());
        return false;
    }
    if (count < 0) {
        kite::log("GoldGroup: a burst of %d crystals of type %d", count, crystalType);
        return false;
    }
    m_attributes = g_goldAttributes[static_cast<size_t>(crystalType - 1)];
    m_crystalType = crystalType;
    m_count = count;
    // At most kSlots entries: a count of 30 gives 30 directions, a count of 250 gives 100.
    std::vector<int> slots = createRandPos(kSlots, count);
    float radius = static_cast<float>(m_attributes.radius);
    for (size_t i = 0; i < slots.size(); ++i) {
        float distance = (kite::Random::getInstance().uniform() + 1) * radius;
        // Slot 25 points at 3.14 radians, straight left. Slots 50 apart point almost the same way,
        // and only the random distance parts them.
        float angle = static_cast<float>(slots[i]) * kSlotAngle;
        kite::Vec2 burstPoint = position + kite::Vec2(std::cos(angle) * distance, std::sin(angle) * distance);
        // Goes by the order of drawing, not by the slot number, so the larger shares fall in
        // random directions.
        int shares = sharesOf(static_cast<int>(i), count);
        if (GoldSprite* crystal = GoldSprite::createGold(position, burstPoint, crystalType, shares))
            addChild(crystal);
    }
    return true;
}

std::vector<int> GoldGroup::createRandPos(int slots, int count) {
    std::vector<int> picked;
    // Without this limit the loop below would never end for a count above the slots, since no free
    // slot would be left to draw.
    int wanted = std::clamp(count, 0, std::max(slots, 0));
    std::vector<bool> taken(static_cast<size_t>(std::max(slots, 0)), false);
    while (static_cast<int>(picked.size()) < wanted) {
        int slot = static_cast<int>(kite::Random::getInstance().uniform() * static_cast<float>(slots));
        // Guards the index into `taken` should the product reach `slots` itself.
        slot = std::min(slot, slots - 1);
        if (taken[static_cast<size_t>(slot)])
            continue;
        taken[static_cast<size_t>(slot)] = true;
        picked.push_back(slot);
    }
    return picked;
}

int GoldGroup::sharesOf(int index, int count) {
    if (count <= kSlots)
        return 1;
    // For 250 crystals: 250 / 100 = 2 each and one more for the first 50, so 50 * 3 + 50 * 2 =
    // 250.
    return count / kSlots + (index < count % kSlots ? 1 : 0);
}
