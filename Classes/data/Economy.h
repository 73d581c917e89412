// The player's stock and what it buys: gold, bombs, shields, lives, the score and the kills,
// the gold a kill drops, and the upgrades of the selected hero with their prices. Each change
// runs the quests it can complete.
#pragma once

#include "data/GameEnums.h"
#include "data/LevelRecords.h"
#include "data/PlaneRecords.h"
#include "data/PlayerProfile.h"
#include "data/QuestBook.h"
#include "data/SessionState.h"

#include <vector>

class Economy {
public:
    // `heroes` is the hero table, whose records keep the upgrade levels bought.
    Economy(PlayerProfile& profile, SessionState& session, const Para& para,
            std::vector<HeroAttributes>& heroes, QuestBook& quests);

    // A gain under the battle limit also counts as this battle's gold.
    void addGold(int amount);
    void addBomb(int amount);
    void subBomb(int n);
    void addBombUse(int n);
    void addRebornUse(int n);
    void subShield(int n);
    void resetShieldHP();
    // True when the shield is spent (its hit points dropped below 1).
    bool subShieldHP(int damage);
    void addLife(int n);
    // True (and nothing changes) when there are fewer than `n` lives.
    bool subLife(int n);
    // Kind 1, 2, 3 (enemy sizes) score their points raised by `wavePercent`; 5 (a crystal) its
    // fixed points; others nothing.
    void addScore(int kind, int wavePercent);
    void addKills(int n);
    int killGold(int gold) const;
    int killGold(PlaneSize size) const;

    const HeroAttributes* selectedHero() const;
    int strongLevel(StrongID id) const;
    int strongNum(StrongID id, int level) const;
    int strongValue(StrongID id) const { return strongNum(id, strongLevel(id)); }
    int strongGold(int level) const;
    // Buys `level` of `id` when it is the next one, below the top and affordable.
    bool buyStrong(StrongID id, int level);
    int bombPower() const;
    int crazyTime() const;

private:
    HeroAttributes* mutableSelectedHero();
    const std::vector<int>* strongTable(StrongID id) const;

    PlayerProfile& m_profile;
    SessionState& m_session;
    const Para& m_para;
    std::vector<HeroAttributes>& m_heroes;
    QuestBook& m_quests;
};
