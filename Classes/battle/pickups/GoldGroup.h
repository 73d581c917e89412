// One burst of gold crystals: the parent of the crystals that spread from one kill. It only
// places them; each crystal then homes in and pays by itself. An emptied burst stays in its
// parent until the parent is cleared. Depends on config/Gold.json and `GoldSprite`.
//
// Bursts of more than `kSlots` crystals: a burst never holds more than `kSlots` crystal
// nodes, and it never loses or doubles gold. A burst of `count` > `kSlots` uses every slot
// once and lets each crystal stand for several: `count / kSlots` each, one more for the
// first `count % kSlots` crystals. A crystal of n shares pays exactly what n single
// crystals pay (n times `addGold` and n times `addScoreType(5)`), so a burst always pays
// `count` crystals' worth. Callers therefore pass the whole count (`getKillGold`) unchanged.
#pragma once

#include "data/PlaneRecords.h"

#include "kite/Sprite.h"
#include "kite/Vec2.h"

#include <vector>

class GoldGroup : public kite::Sprite {
public:
    // Directions a burst spreads in: slot s points at s x 0.1256 radians, two turns in all.
    static constexpr int kSlots = 100;
    static constexpr float kSlotAngle = 0.1256f;

    // A burst of `count` crystals of `crystalType` (a 1-based row of config/Gold.json) from
    // `position`, in the hero's space: each flies towards a point between the row's radius and
    // twice it. The caller adds the burst to a parent (the collision manager's effect holder,
    // z-order 3). nullptr (logged) for a type without a row or a negative count; 0 crystals
    // make an empty burst.
    static GoldGroup* create(const kite::Vec2& position, int crystalType, int count);
    bool init(const kite::Vec2& position, int crystalType, int count);

    // `count` different slot numbers of 0 ... `slots` - 1, in the order drawn: a repeated
    // draw is drawn again. `count` above `slots` is taken as `slots`.
    static std::vector<int> createRandPos(int slots, int count);
    // How many crystals the crystal at `index` of a burst of `count` stands for.
    static int sharesOf(int index, int count);

    const GoldAttribute& getAttributes() const { return m_attributes; }
    int getCrystalType() const { return m_crystalType; }
    // The crystals the burst was asked for (not the nodes it made).
    int getCount() const { return m_count; }

private:
    GoldAttribute m_attributes;
    int m_crystalType = 0;
    int m_count = 0;
};
