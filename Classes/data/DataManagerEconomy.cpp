// The facade's stock, score and upgrades: each forwards to `Economy`.
#include "data/DataManager.h"

// Gives the rest of the game one entry point to the player's stock and upgrades, while the rules
// and the quest triggers stay in `Economy`. Arguments and results pass through unchanged, so a
// refusal there reaches the caller as it is. Only `addScoreType` supplies something of its own,
// the wave percentage of the running session.
void DataManager::addGold(int amount) {
    m_economy.addGold(amount);
}
void DataManager::addBomb(int amount) {
    m_economy.addBomb(amount);
}
void DataManager::subBomb(int n) {
    m_economy.subBomb(n);
}
void DataManager::addBombUse(int n) {
    m_economy.addBombUse(n);
}
void DataManager::addRebornUse(int n) {
    m_economy.addRebornUse(n);
}
void DataManager::subShield(int n) {
    m_economy.subShield(n);
}
void DataManager::resetShieldHP() {
    m_economy.resetShieldHP();
}
// True means the shield is used up, not that it held.
bool DataManager::subShieldHP(int damage) {
    return m_economy.subShieldHP(damage);
}
void DataManager::addLife(int n) {
    m_economy.addLife(n);
}
// True means refused, with no life taken: the opposite sense to `strongLevel`, where true means
// bought.
bool DataManager::subLife(int n) {
    return m_economy.subLife(n);
}
void DataManager::addScoreType(int kind) {
    m_economy.addScore(kind, getScoreRatioPerWave());
}
void DataManager::addKillNum(int n) {
    m_economy.addKills(n);
}
int DataManager::getKillGold(int gold) const {
    return m_economy.killGold(gold);
}
int DataManager::getKillGold(PlaneSize size) const {
    return m_economy.killGold(size);
}
int DataManager::getStrongLevel(StrongID id) const {
    return m_economy.strongLevel(id);
}
int DataManager::getStrongNum(StrongID id, int level) const {
    return m_economy.strongNum(id, level);
}
int DataManager::getStrongValue(StrongID id) const {
    return m_economy.strongValue(id);
}
int DataManager::getStrongGold(int level) const {
    return m_economy.strongGold(level);
}
// Spends gold and raises the level; `getStrongLevel` is the one that only reads it.
bool DataManager::strongLevel(StrongID id, int level) {
    return m_economy.buyStrong(id, level);
}
int DataManager::getBombPower() const {
    return m_economy.bombPower();
}
int DataManager::getCrazyTime() const {
    return m_economy.crazyTime();
}
