// The rules of the stock, the score and the upgrades, with the quests each change triggers.
#include "data/Economy.h"

#include "data/SafeInt.h"

namespace {

// A single gold gain from this amount on (card prizes, rewards) is not battle income.
constexpr int kBattleGoldLimit = 500;
// `addBomb` with this amount is the tutorial's gift: one bomb, no quest.
constexpr int kTutorialGiftBomb = 1000;
// Shares the `kind` argument of `addScore` with the plane sizes 1 to 3, so it must stay different
// from them.
constexpr int kGoldCrystal = 5;
// These numbers tell `QuestBook` which quest is meant; changing one makes the same event complete
// another quest.
constexpr int kQuestFirstUpgrade = 24;
constexpr int kQuestFirstBombUse = 25;
constexpr int kQuestFirstBombGain = 26;
constexpr int kQuestFirstLifeGain = 27;
constexpr int kQuestBombStock = 28;
constexpr int kQuestLifeStock = 29;
constexpr int kQuestBombsInBattle = 30;
constexpr int kQuestRevivesInBattle = 31;

} // namespace

// Only references are kept, so all five objects must outlive this one. Purchases write straight
// into the hero table passed here.
Economy::Economy(PlayerProfile& profile, SessionState& session, const Para& para,
                 std::vector<HeroAttributes>& heroes, QuestBook& quests)
    : m_profile(profile), m_session(session), m_para(para), m_heroes(heroes), m_quests(quests) {}

// ---- Stock and score --------------------------------------------------------------------

void Economy::addGold(int amount) {
    m_profile.gold = SafeInt::add(m_profile.gold, amount);
    // The limit itself is excluded: 499 counts for the battle, 500 goes to the total only.
    if (amount < kBattleGoldLimit)
        m_session.goldPerT = SafeInt::add(m_session.goldPerT, amount);
    m_quests.checkGold();
}

void Economy::addBomb(int amount) {
    // An amount of 1000 is a signal, not a quantity: it adds one bomb and returns before either
    // quest is touched.
    if (amount == kTutorialGiftBomb) {
        m_profile.bomb = SafeInt::add(m_profile.bomb, 1);
        return;
    }
    m_profile.bomb = SafeInt::add(m_profile.bomb, amount);
    // The stock is updated first, because the quest compares the new total.
    m_quests.completeAtLeast(kQuestBombStock, m_profile.bomb);
    m_quests.completeIf(kQuestFirstBombGain, true);
}

void Economy::subBomb(int n) {
    // Widened before the minus sign, since the lowest int has no positive counterpart in int.
    m_profile.bomb = SafeInt::add(m_profile.bomb, -static_cast<int64_t>(n));
    // Spending already counts as use, so a caller that also calls `addBombUse` would count the
    // bomb twice.
    addBombUse(n);
    m_quests.completeIf(kQuestFirstBombUse, true);
}

void Economy::addBombUse(int n) {
    m_session.bombUse = SafeInt::add(m_session.bombUse, n);
    m_quests.completeAtLeast(kQuestBombsInBattle, m_session.bombUse);
}

void Economy::addRebornUse(int n) {
    m_session.rebornUse = SafeInt::add(m_session.rebornUse, n);
    // More revives than the index, not as many.
    if (const QuestAttribute* q = m_quests.quest(kQuestRevivesInBattle))
        m_quests.completeIf(kQuestRevivesInBattle, m_session.rebornUse > q->index1);
}

void Economy::subShield(int n) {
    m_profile.shield = SafeInt::add(m_profile.shield, -static_cast<int64_t>(n));
    // Each shield taken from the stock starts with full hit points, whatever was left of the
    // previous one.
    resetShieldHP();
}

void Economy::resetShieldHP() {
    const HeroAttributes* hero = selectedHero();
    // A base of 100 with an upgrade worth 30 gives 130. Without a valid hero both parts are 0.
    m_session.shieldHP = SafeInt::add(hero ? hero->shield_base : 0, strongValue(kStrongShield));
}

bool Economy::subShieldHP(int damage) {
    m_session.shieldHP = SafeInt::add(m_session.shieldHP, -static_cast<int64_t>(damage));
    // The hit points may go below zero; exactly 0 already counts as spent.
    return m_session.shieldHP < 1;
}

void Economy::addLife(int n) {
    m_profile.life = SafeInt::add(m_profile.life, n);
    m_quests.completeAtLeast(kQuestLifeStock, m_profile.life);
    m_quests.completeIf(kQuestFirstLifeGain, true);
}

bool Economy::subLife(int n) {
    // With 1 life and n = 1 the test fails, the stock drops to 0 and the result is false: the last
    // life can be spent.
    if (m_profile.life < n)
        return true;
    m_profile.life -= n;
    return false;
}

void Economy::addScore(int kind, int wavePercent) {
    // The wave ratio is a percent: the product is rounded up in integers.
    int points = 0;
    switch (kind) {
    case kPlaneSmall:
        // Rounding up means 15 points at 110 percent, 16.5, score 17.
        points = SafeInt::percentCeil(m_para.small_score, wavePercent);
        break;
    case kPlaneMiddle:
        points = SafeInt::percentCeil(m_para.middle_score, wavePercent);
        break;
    case kPlaneLarge:
        points = SafeInt::percentCeil(m_para.large_score, wavePercent);
        break;
    case kGoldCrystal: // No wave ratio.
        points = m_para.gold_score;
        break;
    // An unknown kind adds 0 points but still reaches the quest check below.
    default:
        break;
    }
    m_profile.score = SafeInt::add(m_profile.score, points);
    m_session.scorePerT = SafeInt::add(m_session.scorePerT, points);
    m_quests.checkScore();
}

void Economy::addKills(int n) {
    m_session.killNum = SafeInt::add(m_session.killNum, n);
    m_profile.killNumTotal = SafeInt::add(m_profile.killNumTotal, n);
    m_quests.checkKills();
}

int Economy::killGold(int gold) const {
    // The upgrade value is a percentage on top of the full amount: 7 gold with an upgrade worth 20
    // is 8.4, paid as 9.
    return SafeInt::percentCeil(gold, static_cast<int64_t>(strongValue(kStrongGold)) + 100);
}

int Economy::killGold(PlaneSize size) const {
    // Stays 0 for a size outside the three classes, so such a kill pays nothing.
    int base = 0;
    if (size == kPlaneSmall)
        base = m_para.small_gold;
    else if (size == kPlaneMiddle)
        base = m_para.middle_gold;
    else if (size == kPlaneLarge)
        base = m_para.large_gold;
    return killGold(base);
}

// ---- Upgrades ---------------------------------------------------------------------------

HeroAttributes* Economy::mutableSelectedHero() {
    // The hero index counts from 1. Callers must handle null, which stands for an index outside
    // the table.
    if (m_profile.heroIndex < 1 || m_profile.heroIndex > static_cast<int>(m_heroes.size()))
        return nullptr;
    return &m_heroes[static_cast<size_t>(m_profile.heroIndex - 1)];
}

const HeroAttributes* Economy::selectedHero() const {
    // Borrows the range check of the non-const version; the cast changes nothing, and the result
    // is const again for the caller.
    return const_cast<Economy*>(this)->mutableSelectedHero();
}

const std::vector<int>* Economy::strongTable(StrongID id) const {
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
    // Reached only by an id outside the six kinds. `strongNum` turns the null into 0 and
    // `buyStrong` refuses the purchase.
    return nullptr;
}

int Economy::strongLevel(StrongID id) const {
    const HeroAttributes* hero = selectedHero();
    // A level list too short for this kind reads as level 0, not bought yet.
    if (!hero || id < 0 || id >= static_cast<int>(hero->strongLevels.size()))
        return 0;
    return hero->strongLevels[static_cast<size_t>(id)];
}

int Economy::strongNum(StrongID id, int level) const {
    const std::vector<int>* table = strongTable(id);
    // Level 1 is element 0 of the table. Level 0 gives 0, so a kind not bought adds no bonus.
    if (!table || level < 1 || level > static_cast<int>(table->size()))
        return 0;
    return (*table)[static_cast<size_t>(level - 1)];
}

int Economy::strongGold(int level) const {
    const std::vector<int>& prices = m_para.strong_gold_per_level;
    if (level < 1 || level > static_cast<int>(prices.size()))
        return 0;
    return prices[static_cast<size_t>(level - 1)];
}

bool Economy::buyStrong(StrongID id, int level) {
    HeroAttributes* hero = mutableSelectedHero();
    // Only the next level is for sale: a stale or repeated tap must not skip or rebuy one.
    if (!hero || !strongTable(id) || level != strongLevel(id) + 1 || level > kStrongMaxLevel ||
        m_profile.gold < strongGold(level))
        return false;
    // The checks above accept a short list, because a missing level reads as 0, so it must grow
    // before the write. Buying kind 5 on a list of three fills it to six, with zeros in the new
    // places.
    if (hero->strongLevels.size() < static_cast<size_t>(kStrongKindCount))
        hero->strongLevels.resize(static_cast<size_t>(kStrongKindCount), 0);
    // Cannot go below zero, since the price was compared with the gold above.
    m_profile.gold -= strongGold(level);
    hero->strongLevels[static_cast<size_t>(id)] = level;
    // The quests run after the new level is stored, because the last two checks get no level and
    // depend on what the hero records hold.
    m_quests.completeIf(kQuestFirstUpgrade, true);
    m_quests.checkStrongUp(id, level);
    m_quests.checkAllStrongUp(hero);
    m_quests.checkAllHeroesAllStrongUp();
    return true;
}

int Economy::bombPower() const {
    const HeroAttributes* hero = selectedHero();
    int base = hero ? hero->bomb_base : 0;
    // Percentage on top of the base: 40 with an upgrade worth 25 gives 50.
    return SafeInt::percentFloor(base, static_cast<int64_t>(strongValue(kStrongBomb)) + 100);
}

int Economy::crazyTime() const {
    const HeroAttributes* hero = selectedHero();
    // Here the upgrade value is added as it stands, not as a percentage as in `bombPower`.
    return (hero ? hero->crazy_base : 0) + strongValue(kStrongCrazy);
}
