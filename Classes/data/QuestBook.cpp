// The quest protocol and its checks; the quest numbers with a fixed meaning live here alone.
#include "data/QuestBook.h"

#include "data/SafeInt.h"

#include "kite/Log.h"

#include <algorithm>
#include <utility>

namespace {

// Carries quests from open through done to claimed. The check methods compare profile, session or
// hero values with indexes from the quest table or with fixed limits, and pass the result to
// `completeIf`, which drops quests that are not open and hands the others to `setState`. That
// method records and counts the completion, then calls the hooks; `claim` is the separate second
// step that pays the reward. Quest numbers start at 1 while the vectors behind them start at 0,
// hence the `number - 1` lookups. The checks read values as they stand, so counters must be
// updated before a check is called.
const int kBossRushKillQuests[] = {6, 7, 8};
const int kScoreQuests[] = {9, 10, 11, 12};
const int kGoldQuests[] = {13, 14, 15, 16};
const int kKillQuests[] = {17, 18, 19};
constexpr int kTutorialKillQuest = 17;
constexpr int kTutorialKillStep = 8;
const int kNoHitBossQuests[] = {41, 42};
constexpr int kQuestAllKindsTop = 39;
constexpr int kQuestAllHeroesTop = 40;
constexpr int kQuestSecondHero = 37;
constexpr int kQuestAllHeroes = 38;

// Quest types checked when a campaign level is won.
constexpr int kTypeLevelCleared = 1;
constexpr int kTypeEveryEnemy = 6;
constexpr int kTypeWinStreak = 9;
constexpr int kTypeNoHit = 11;

// The size test comes first because `begin() + kStrongKindCount` would run past the end of a
// shorter list; such a list counts as not at the top.
bool allAtTop(const std::vector<int>& levels) {
    return levels.size() >= static_cast<size_t>(kStrongKindCount) &&
           std::all_of(levels.begin(), levels.begin() + kStrongKindCount,
                       [](int level) { return level >= kStrongMaxLevel; });
}

} // namespace

QuestBook::QuestBook(PlayerProfile& profile, const SessionState& session,
                     const std::vector<QuestAttribute>& quests, const std::vector<HeroAttributes>& heroes)
    : m_profile(profile), m_session(session), m_quests(quests), m_heroes(heroes) {}

const QuestAttribute* QuestBook::quest(int number) const {
    if (number < 1 || number > static_cast<int>(m_quests.size()))
        return nullptr;
    return &m_quests[static_cast<size_t>(number - 1)];
}

int QuestBook::state(int number) const {
    if (number < 1 || number > static_cast<int>(m_profile.questStates.size()))
        return kStateOpen;
    return m_profile.questStates[static_cast<size_t>(number - 1)];
}

// The range is tested again here because `state` answers open for a number outside the quests,
// which must not pass as a quest that can be completed.
bool QuestBook::isOpen(int number) const {
    return number >= 1 && number <= static_cast<int>(m_profile.questStates.size()) &&
           state(number) == kStateOpen;
}

// Checks may run again and again on the same quest: one that is already done or claimed stops
// here, before `setState` would log a refusal. The return value is true just for the call that
// completed the quest.
bool QuestBook::completeIf(int number, bool condition) {
    if (!condition || !isOpen(number))
        return false;
    setState(number, kStateDone);
    return true;
}

void QuestBook::completeAtLeast(int number, int value) {
    if (const QuestAttribute* q = quest(number))
        completeIf(number, value >= q->index1);
}

void QuestBook::setState(int number, int newState) {
    if (number < 1 || number > static_cast<int>(m_profile.questStates.size())) {
        kite::log("DataManager: quest %d does not exist", number);
        return;
    }
    // A state only moves forward and a completion counts once, whoever calls: done (1) is only
    // recorded on an open quest, and claimed (2) is reached through the reward alone, so that
    // the reward is paid exactly once.
    if (newState != kStateDone || state(number) != kStateOpen) {
        kite::log("DataManager: quest %d stays in state %d (asked for %d)", number, state(number), newState);
        return;
    }
    m_profile.questStates[static_cast<size_t>(number - 1)] = kStateDone;
    // Counted before the test of quest 45 below, so that this completion is included in the number
    // compared.
    m_profile.questClearCount = SafeInt::add(m_profile.questClearCount, 1);
    // Quest 45 counts completions; it is recorded here, without a toast of its own.
    const QuestAttribute* counter = quest(kQuestOfQuests);
    // With an `index1` of 44, the completion that brings the count to 44 also marks quest 45 done
    // and leaves the count at 45. When `number` is 45 itself, its state is already done and this
    // block is skipped.
    if (counter && isOpen(kQuestOfQuests) && m_profile.questClearCount >= counter->index1) {
        m_profile.questStates[static_cast<size_t>(kQuestOfQuests - 1)] = kStateDone;
        m_profile.questClearCount = SafeInt::add(m_profile.questClearCount, 1);
    }
    if (m_hooks.toast)
        m_hooks.toast(number);
    // Saving comes last, so one save holds both this completion and that of quest 45. An empty
    // `std::function` throws when called, hence the test before each hook.
    if (m_hooks.save)
        m_hooks.save();
}

void QuestBook::claim(int number) {
    const QuestAttribute* record = quest(number);
    if (!record || state(number) != kStateDone)
        return;
    // Marked claimed before the payment: a second call finds a state other than done and returns
    // at the check above. The sums saturate at INT_MAX.
    m_profile.questStates[static_cast<size_t>(number - 1)] = kStateClaimed;
    // Paid directly: no quest checks run and the battle's gold counter stays as it is.
    m_profile.gold = SafeInt::add(m_profile.gold, record->gold);
    m_profile.shield = SafeInt::add(m_profile.shield, record->shield);
    m_profile.bomb = SafeInt::add(m_profile.bomb, record->bomb);
    m_profile.life = SafeInt::add(m_profile.life, record->life);
    if (m_hooks.save)
        m_hooks.save();
}

// Counts done quests, quest 45 included; claimed ones hold another value and drop out.
int QuestBook::unclaimedCount() const {
    return static_cast<int>(
        std::count(m_profile.questStates.begin(), m_profile.questStates.end(), kStateDone));
}

void QuestBook::checkKillBoss() {
    for (int number : kBossRushKillQuests) {
        if (const QuestAttribute* q = quest(number))
            completeIf(number, m_session.killNum >= q->index2);
    }
}

void QuestBook::checkHurtState(int bossNumber) {
    for (int number : kNoHitBossQuests) {
        if (const QuestAttribute* q = quest(number))
            completeIf(number, bossNumber == q->index2 && !m_session.hurtState);
    }
}

void QuestBook::checkStrongUp(StrongID id, int level) {
    // Fire power, wingman, shield and bomb each have a top-level quest; gold and berserk have none.
    const std::pair<StrongID, int> topQuests[] = {
        {kStrongPower, 33}, {kStrongWing, 34}, {kStrongShield, 35}, {kStrongBomb, 36}};
    for (const auto& entry : topQuests) {
        if (entry.first == id)
            completeIf(entry.second, level >= kStrongMaxLevel);
    }
}

void QuestBook::checkAllStrongUp(const HeroAttributes* selected) {
    completeIf(kQuestAllKindsTop, selected && allAtTop(selected->strongLevels));
}

void QuestBook::checkAllHeroesAllStrongUp() {
    // `all_of` is true for an empty range, so without the first test an empty hero table would
    // complete the quest.
    bool all = !m_heroes.empty() &&
               std::all_of(m_heroes.begin(), m_heroes.end(),
                           [](const HeroAttributes& hero) { return allAtTop(hero.strongLevels); });
    completeIf(kQuestAllHeroesTop, all);
}

void QuestBook::checkHeroPlane() {
    // Every hero is owned from the first start, so both hold as soon as the heroes exist.
    int heroes = static_cast<int>(m_heroes.size());
    completeIf(kQuestSecondHero, heroes >= 2);
    completeIf(kQuestAllHeroes, heroes >= 3);
}

void QuestBook::checkScore() {
    for (int number : kScoreQuests)
        completeAtLeast(number, m_profile.score);
}

void QuestBook::checkGold() {
    for (int number : kGoldQuests)
        completeAtLeast(number, m_profile.gold);
}

void QuestBook::checkKills() {
    bool tutorialQuestDone = false;
    for (int number : kKillQuests) {
        const QuestAttribute* q = quest(number);
        // `completeIf` stands before the comparison with the tutorial's number, so it runs for
        // each kill quest; the other way round, quests 18 and 19 would never be completed here.
        if (q && completeIf(number, m_profile.killNumTotal >= q->index1) && number == kTutorialKillQuest)
            tutorialQuestDone = true;
    }
    // The hook waits until the loop is over, so every kill quest reached by this total is recorded
    // before the tutorial reacts.
    if (tutorialQuestDone && m_profile.guideIndex == kTutorialKillStep && m_hooks.tutorialKillDone)
        m_hooks.tutorialKillDone();
}

void QuestBook::checkWonLevel() {
    checkHeroPlane();
    // Walks the whole table by type, so one win can complete several quests, each with its own
    // toast and save.
    for (int number = 1; number <= static_cast<int>(m_quests.size()); ++number) {
        const QuestAttribute& q = m_quests[static_cast<size_t>(number - 1)];
        bool condition = false;
        switch (q.type) {
        case kTypeLevelCleared:
            condition = m_session.playMode == kModeStory && m_profile.clearCount == q.index1;
            break;
        case kTypeEveryEnemy:
            // `index1` and `index2` bound a range of levels, both ends included: with 3 and 5, a
            // win on level 3, 4 or 5 counts if the kills equal the level's enemies.
            condition = m_session.playMode == kModeStory && q.index1 <= m_session.tollgateIndex &&
                        m_session.tollgateIndex <= q.index2 && m_session.killNum == m_session.enemyNum;
            break;
        case kTypeWinStreak:
            condition = m_profile.winCount >= q.index1;
            break;
        case kTypeNoHit:
            condition = m_session.tollgateIndex == q.index1 && !m_session.hurtState;
            break;
        default:
            break;
        }
        // Types not handled above leave `condition` false, so their quests pass through unchanged.
        completeIf(number, condition);
    }
}
