// One gold crystal: it spreads from the kill towards its burst point, then homes in on the
// hero with a growing pull and pays its gold on arrival. Depends on the config table
// config/Gold.json, `DataManager`, the hero (`PickupHero`), the crystal atlases and audio.
#pragma once

#include "data/PlaneRecords.h"

#include "kite/Node.h"
#include "kite/Vec2.h"

class GoldSprite : public kite::Node {
public:
    // The small crystal of kills; every other type is the large crystal of a boss.
    static constexpr int kSmallCrystal = 2;
    static constexpr int kSmallCrystalGold = 1;
    static constexpr int kLargeCrystalGold = 30;
    // Spread: the share of the way to the burst point added per frame, and where it stops.
    static constexpr float kSpreadStep = 0.01f;
    static constexpr float kSpreadEnd = 0.5f;
    // Homing: the share of the remaining way flown per frame, and its growth per frame.
    static constexpr float kStartPull = 0.04f;
    static constexpr float kPullGrowth = 0.001f;
    // A crystal within 100 units of the hero (squared) is collected.
    static constexpr float kCollectDistanceSq = 10000;
    // A crystal that stands for several is drawn this much larger.
    static constexpr float kSharedCrystalScale = 1.3f;

    // A crystal of `crystalType` (a 1-based row of config/Gold.json) at `start`, spreading
    // towards `burstPoint`, both in the hero's space. `shares` is how many crystals it
    // stands for (see `GoldGroup`): it pays that many times over. nullptr (logged) for a
    // type without a row or fewer than one share. The caller adds it to a parent.
    static GoldSprite* createGold(const kite::Vec2& start, const kite::Vec2& burstPoint, int crystalType,
                                  int shares = 1);
    bool init(const kite::Vec2& start, const kite::Vec2& burstPoint, int crystalType, int shares);

    // The per-frame timer: the spread (counted in frames, about 50 of them), then the homing,
    // one timer for both so that the switch schedules nothing.
    void move(float dt);
    void freeMove();
    void traceMove();

    // Gold one crystal of `crystalType` pays.
    static int goldPerCrystal(int crystalType);
    int getCrystalType() const { return m_crystalType; }
    int getShares() const { return m_shares; }
    // The gold this crystal pays on arrival.
    int getGoldValue() const { return goldPerCrystal(m_crystalType) * m_shares; }
    const GoldAttribute& getAttributes() const { return m_attributes; }
    const kite::Vec2& getStartPoint() const { return m_start; }
    const kite::Vec2& getBurstPoint() const { return m_burstPoint; }
    bool isHoming() const { return m_homing; }
    float getPull() const { return m_pull; }

private:
    void addLook();
    // `addGold` and `addScoreType(5)` once per share, as that many single crystals would.
    void pay();

    GoldAttribute m_attributes;
    kite::Vec2 m_start;
    kite::Vec2 m_burstPoint;
    float m_spread = 0;
    float m_pull = kStartPull;
    int m_crystalType = kSmallCrystal;
    int m_shares = 1;
    bool m_homing = false;
};
