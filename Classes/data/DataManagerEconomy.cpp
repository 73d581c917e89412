// The numbers of a run: stock, score and kill gold, upgrades, the level being played and the
// per-battle counters, with the quest checks each change triggers.
#include "data/DataManager.h"

#include "data/GlobalSizes.h"
#include "data/SafeInt.h"

#include "kite/Log.h"

namespace {

// A single gold gain from this amount on (card prizes, rewards) is not battle income.
constexpr int kBattleGoldLimit = 500;
// `addBomb` with this amount is the tutorial's gift: one bomb, no quest.
constexpr int kTutorialGiftBomb = 1000;
constexpr int kQuestFirstUpgrade = 24;
constexpr int kQuestFirstBombUse = 25;
constexpr int kQuestFirstBombGain = 26;
constexpr int kQuestFirstLifeGain = 27;
constexpr int kQuestBombStock = 28;
constexpr int kQuestLifeStock = 29;
constexpr int kQuestBombsInBattle = 30;
constexpr int kQuestRevivesInBattle = 31;

} // namespace

// ---- Stock and score --------------------------------------------------------------------

void DataManager::addGold(int amount) {
    m_profile.gold = SafeInt::add(m_profile.gold, amount);
    if (amount < kBattleGoldLimit)
        m_session.goldPerT = SafeInt::add(m_session.goldPerT, amount);
    checkGoldQuests();
}

void DataManager::addBomb(int amount) {
    if (amount == kTutorialGiftBomb) {
        m_profile.bomb = SafeInt::add(m_profile.bomb, 1);
        return;
    }
    m_profile.bomb = SafeInt::add(m_profile.bomb, amount);
    if (const QuestAttribute* q = quest(kQuestBombStock))
        completeIf(kQuestBombStock, m_profile.bomb >= q->index1);
    checkFirstAction(kQuestFirstBombGain);
}

void DataManager::subBomb(int n) {
    m_profile.bomb = SafeInt::add(m_profile.bomb, -static_cast<int64_t>(n));
    addBombUse(n);
    checkFirstAction(kQuestFirstBombUse);
}

void DataManager::addBombUse(int n) {
    m_session.bombUse = SafeInt::add(m_session.bombUse, n);
    if (const QuestAttribute* q = quest(kQuestBombsInBattle))
        completeIf(kQuestBombsInBattle, m_session.bombUse >= q->index1);
}

void DataManager::addRebornUse(int n) {
    m_session.rebornUse = SafeInt::add(m_session.rebornUse, n);
    if (const QuestAttribute* q = quest(kQuestRevivesInBattle))
        completeIf(kQuestRevivesInBattle, m_session.rebornUse > q->index1);
}

void DataManager::subShield(int n) {
    m_profile.shield = SafeInt::add(m_profile.shield, -static_cast<int64_t>(n));
    resetShieldHP();
}

void DataManager::resetShieldHP() {
    const HeroAttributes* hero = selectedHero();
    m_session.shieldHP = SafeInt::add(hero ? hero->shield_base : 0, getStrongValue(kStrongShield));
}

bool DataManager::subShieldHP(int damage) {
    m_session.shieldHP = SafeInt::add(m_session.shieldHP, -static_cast<int64_t>(damage));
    return m_session.shieldHP < 1;
}

void DataManager::addLife(int n) {
    m_profile.life = SafeInt::add(m_profile.life, n);
    if (const QuestAttribute* q = quest(kQuestLifeStock))
        completeIf(kQuestLifeStock, m_profile.life >= q->index1);
    checkFirstAction(kQuestFirstLifeGain);
}

bool DataManager::subLife(int n) {
    if (m_profile.life < n)
        return true;
    m_profile.life -= n;
    return false;
}

void DataManager::addScoreType(int kind) {
    // The wave ratio is a percent: the product is rounded up in integers.
    const int ratio = getScoreRatioPerWave();
    int points = 0;
    switch (kind) {
    case kPlaneSmall:
        points = SafeInt::percentCeil(m_para.small_score, ratio);
        break;
    case kPlaneMiddle:
        points = SafeInt::percentCeil(m_para.middle_score, ratio);
        break;
    case kPlaneLarge:
        points = SafeInt::percentCeil(m_para.large_score, ratio);
        break;
    case 5: // A gold crystal collected: no wave ratio.
        points = m_para.gold_score;
        break;
    default:
        break;
    }
    m_profile.score = SafeInt::add(m_profile.score, points);
    m_session.scorePerT = SafeInt::add(m_session.scorePerT, points);
    checkScoreQuests();
}

void DataManager::addKillNum(int n) {
    m_session.killNum = SafeInt::add(m_session.killNum, n);
    m_profile.killNumTotal = SafeInt::add(m_profile.killNumTotal, n);
    checkKillQuests();
}

int DataManager::getKillGold(int gold) const {
    return SafeInt::percentCeil(gold, static_cast<int64_t>(getStrongValue(kStrongGold)) + 100);
}

int DataManager::getKillGold(PlaneSize size) const {
    int base = 0;
    if (size == kPlaneSmall)
        base = m_para.small_gold;
    else if (size == kPlaneMiddle)
        base = m_para.middle_gold;
    else if (size == kPlaneLarge)
        base = m_para.large_gold;
    return getKillGold(base);
}

// ---- Upgrades ---------------------------------------------------------------------------

HeroAttributes* DataManager::selectedHero() {
    if (m_profile.heroIndex < 1 || m_profile.heroIndex > static_cast<int>(g_heroAttributes.size()))
        return nullptr;
    return &g_heroAttributes[static_cast<size_t>(m_profile.heroIndex - 1)];
}

const HeroAttributes* DataManager::selectedHero() const {
    return const_cast<DataManager*>(this)->selectedHero();
}

const std::vector<int>* DataManager::strongTable(StrongID id) const {
    switch (id) {
    case kStrongGold:
        return &m_para.gold_per_level;
    case kStrongPower:
        return &m_para.power_per_level;
    case kStrongWing:
        return &m_para.wing_per_level;
    case kStrongShield:
        return &m_para.shield_per_level;
    case kStrongBomb:
        return &m_para.bomb_per_level;
    case kStrongCrazy:
        return &m_para.crazy_per_level;
    }
    return nullptr;
}

int DataManager::getStrongLevel(StrongID id) const {
    const HeroAttributes* hero = selectedHero();
    if (!hero || id < 0 || id >= static_cast<int>(hero->strongLevels.size()))
        return 0;
    return hero->strongLevels[static_cast<size_t>(id)];
}

int DataManager::getStrongNum(StrongID id, int level) const {
    const std::vector<int>* table = strongTable(id);
    if (!table || level < 1 || level > static_cast<int>(table->size()))
        return 0;
    return (*table)[static_cast<size_t>(level - 1)];
}

int DataManager::getStrongValue(StrongID id) const {
    return getStrongNum(id, getStrongLevel(id));
}

int DataManager::getStrongGold(int level) const {
    const std::vector<int>& prices = m_para.strong_gold_per_level;
    if (level < 1 || level > static_cast<int>(prices.size()))
        return 0;
    return prices[static_cast<size_t>(level - 1)];
}

bool DataManager::strongLevel(StrongID id, int level) {
    HeroAttributes* hero = selectedHero();
    // Only the next level is for sale: a stale or repeated tap must not skip or rebuy one.
    if (!hero || !strongTable(id) || level != getStrongLevel(id) + 1 || level > kStrongMaxLevel ||
        m_profile.gold < getStrongGold(level))
        return false;
    if (hero->strongLevels.size() < static_cast<size_t>(kStrongKindCount))
        hero->strongLevels.resize(static_cast<size_t>(kStrongKindCount), 0);
    m_profile.gold -= getStrongGold(level);
    hero->strongLevels[static_cast<size_t>(id)] = level;
    checkFirstAction(kQuestFirstUpgrade);
    checkStrongUp(id);
    checkAllStrongUp();
    checkAllPlaneAllStrongUp();
    return true;
}

int DataManager::getBombPower() const {
    const HeroAttributes* hero = selectedHero();
    int base = hero ? hero->bomb_base : 0;
    return SafeInt::percentFloor(base, static_cast<int64_t>(getStrongValue(kStrongBomb)) + 100);
}

int DataManager::getCrazyTime() const {
    const HeroAttributes* hero = selectedHero();
    return (hero ? hero->crazy_base : 0) + getStrongValue(kStrongCrazy);
}

// ---- Levels, modes and the battle ---------------------------------------------------------

void DataManager::setTollgate(int n) {
    if (n < 1 || n > static_cast<int>(g_tollgate.size()))
        return;
    m_session.tollgateIndex = n;
    m_session.currentTollgate = g_tollgate[static_cast<size_t>(n - 1)];
}

void DataManager::setTollgateLateset() {
    int count = static_cast<int>(g_tollgate.size());
    if (count == 0)
        return;
    setTollgate(m_profile.clearCount < count ? m_profile.clearCount + 1 : 1);
}

void DataManager::nextTollgate() {
    if (m_session.tollgateIndex < static_cast<int>(g_tollgate.size()))
        setTollgate(m_session.tollgateIndex + 1);
}

void DataManager::addClearCount(int n) {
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
    return m_session.waveCount == 0 ? 100 : SafeInt::multiply(m_para.hp_ratio_wave, m_session.waveCount);
}

int DataManager::getScoreRatioPerWave() const {
    return m_session.waveCount == 0 ? 100 : SafeInt::multiply(m_para.score_ratio_wave, m_session.waveCount);
}

int DataManager::getEnemyHP(int hp) const {
    return SafeInt::percentOfPercentFloor(hp, getHPRatio(), getHpRatioPerWave());
}

int DataManager::getEnemyBulletPower(int power) const {
    return SafeInt::percentFloor(power, getPowerRatio());
}

int DataManager::getHighScore() {
    if (m_session.distInInfi > m_profile.highScore)
        m_profile.highScore = m_session.distInInfi;
    return m_profile.highScore;
}

void DataManager::resetTollgateData() {
    m_session.enemyNum = 0;
    m_session.killNum = 0;
    m_session.bombUse = 0;
    m_session.rebornUse = 0;
    resetShieldHP();
    m_session.hurtState = false;
    m_session.goldPerT = 0;
    m_session.scorePerT = 0;
    m_session.distInInfi = 0;
    m_session.waveCount = 0;
    m_session.battleBgSpeed = 1;
}
