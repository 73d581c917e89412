// The level being played, the modes' wave ratios and the per-battle counters.
#include "data/DataManager.h"

#include "data/SafeInt.h"

#include "kite/Log.h"

// ---- Levels, modes and the battle ---------------------------------------------------------

void DataManager::setTollgate(int n) {
    // Levels count from 1, so level 1 is element 0. A number outside the table leaves the level
    // chosen before in place.
    if (n < 1 || n > static_cast<int>(g_tollgate.size()))
        return;
    m_session.tollgateIndex = n;
    m_session.currentTollgate = g_tollgate[static_cast<size_t>(n - 1)];
}

void DataManager::setTollgateLateset() {
    int count = static_cast<int>(g_tollgate.size());
    if (count == 0)
        return;
    // With 20 levels and 7 cleared this picks level 8; with all 20 cleared it starts again at
    // level 1.
    setTollgate(m_profile.clearCount < count ? m_profile.clearCount + 1 : 1);
}

void DataManager::nextTollgate() {
    // On the last level nothing changes, so that level stays selected.
    if (m_session.tollgateIndex < static_cast<int>(g_tollgate.size()))
        setTollgate(m_session.tollgateIndex + 1);
}

void DataManager::addClearCount(int n) {
    // A sum past the table is dropped whole, not cut to fit: with 20 levels and 19 cleared, adding
    // 2 leaves 19.
    if (static_cast<int64_t>(m_profile.clearCount) + n <= static_cast<int64_t>(g_tollgate.size()))
        m_profile.clearCount = SafeInt::add(m_profile.clearCount, n);
}

void DataManager::setHeroIndex(int index) {
    if (index < 1 || index > static_cast<int>(g_heroAttributes.size())) {
        kite::log("DataManager: hero %d does not exist; hero %d stays selected", index, m_profile.heroIndex);
        return;
    }
    m_profile.heroIndex = index;
}

int DataManager::getHpRatioPerWave() const {
    // Before the first wave the count is 0, and the product would wipe out the hit points; 100
    // percent leaves them as they are.
    return m_session.waveCount == 0 ? 100
                                    : SafeInt::multiply(m_tables.para().hp_ratio_wave, m_session.waveCount);
}

int DataManager::getScoreRatioPerWave() const {
    return m_session.waveCount == 0
               ? 100
               : SafeInt::multiply(m_tables.para().score_ratio_wave, m_session.waveCount);
}

int DataManager::getEnemyHP(int hp) const {
    return SafeInt::percentOfPercentFloor(hp, getHPRatio(), getHpRatioPerWave());
}

int DataManager::getEnemyBulletPower(int power) const {
    return SafeInt::percentFloor(power, getPowerRatio());
}

int DataManager::getHighScore() {
    // This getter also writes: it raises the stored record. Call it before `resetTollgateData`
    // clears the distance it compares.
    if (m_session.distInInfi > m_profile.highScore)
        m_profile.highScore = m_session.distInInfi;
    return m_profile.highScore;
}

void DataManager::resetTollgateData() {
    m_session.enemyNum = 0;
    m_session.killNum = 0;
    m_session.bombUse = 0;
    m_session.rebornUse = 0;
    // The refill depends on the selected hero and its shield upgrade, so both must be settled
    // before the reset.
    m_economy.resetShieldHP();
    m_session.hurtState = false;
    m_session.goldPerT = 0;
    m_session.scorePerT = 0;
    m_session.distInInfi = 0;
    // Puts both wave ratios back to 100 percent. The chosen level is not touched, so it can be
    // played again.
    m_session.waveCount = 0;
    m_session.battleBgSpeed = 1;
}
