// The 45 quests: the state protocol (0 open, 1 done, 2 claimed), the checks with fixed quest
// numbers, the checks by quest type after a won level, rewards and the completion toast.
#include "data/DataManager.h"

#include "data/GlobalSizes.h"
#include "data/SafeInt.h"

#include "kite/FileUtils.h"
#include "kite/Log.h"

#include <algorithm>

namespace {

constexpr int kStateOpen = 0;
constexpr int kStateDone = 1;
constexpr int kStateClaimed = 2;

// Quest numbers with a fixed meaning.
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

const char* const kTextFile = "config/Text.xml";

bool allAtTop(const std::vector<int>& levels) {
    return levels.size() >= static_cast<size_t>(kStrongKindCount) &&
           std::all_of(levels.begin(), levels.begin() + kStrongKindCount,
                       [](int level) { return level >= kStrongMaxLevel; });
}

} // namespace

const QuestAttribute* DataManager::quest(int number) const {
    if (number < 1 || number > static_cast<int>(g_questAttributes.size()))
        return nullptr;
    return &g_questAttributes[static_cast<size_t>(number - 1)];
}

int DataManager::getQuestState(int quest) const {
    if (quest < 1 || quest > static_cast<int>(m_profile.questStates.size()))
        return kStateOpen;
    return m_profile.questStates[static_cast<size_t>(quest - 1)];
}

bool DataManager::isQuestOpen(int number) const {
    return number >= 1 && number <= static_cast<int>(m_profile.questStates.size()) &&
           getQuestState(number) == kStateOpen;
}

bool DataManager::completeIf(int number, bool condition) {
    if (!condition || !isQuestOpen(number))
        return false;
    setQuestState(number, kStateDone);
    return true;
}

void DataManager::setQuestState(int quest, int state) {
    if (quest < 1 || quest > static_cast<int>(m_profile.questStates.size())) {
        kite::log("DataManager: quest %d does not exist", quest);
        return;
    }
    // A state only moves forward and a completion counts once, whoever calls: done (1) is only
    // recorded on an open quest, and claimed (2) is reached through the reward alone, so that
    // the reward is paid exactly once.
    if (state != kStateDone || getQuestState(quest) != kStateOpen) {
        kite::log("DataManager: quest %d stays in state %d (asked for %d)", quest, getQuestState(quest),
                  state);
        return;
    }
    m_profile.questStates[static_cast<size_t>(quest - 1)] = kStateDone;
    m_profile.questClearCount = SafeInt::add(m_profile.questClearCount, 1);
    // Quest 45 counts completions; it is recorded here, without a toast of its own.
    const QuestAttribute* counter = this->quest(kQuestOfQuests);
    if (counter && isQuestOpen(kQuestOfQuests) && m_profile.questClearCount >= counter->index1) {
        m_profile.questStates[static_cast<size_t>(kQuestOfQuests - 1)] = kStateDone;
        m_profile.questClearCount = SafeInt::add(m_profile.questClearCount, 1);
    }
    showQuestClear(quest);
    writeUserFile();
}

void DataManager::getQuestReward(int quest) {
    const QuestAttribute* record = this->quest(quest);
    if (!record || getQuestState(quest) != kStateDone)
        return;
    m_profile.questStates[static_cast<size_t>(quest - 1)] = kStateClaimed;
    // Paid directly: no quest checks run and the battle's gold counter stays as it is.
    m_profile.gold = SafeInt::add(m_profile.gold, record->gold);
    m_profile.shield = SafeInt::add(m_profile.shield, record->shield);
    m_profile.bomb = SafeInt::add(m_profile.bomb, record->bomb);
    m_profile.life = SafeInt::add(m_profile.life, record->life);
    writeUserFile();
}

int DataManager::getQuestUnRewardCount() const {
    return static_cast<int>(
        std::count(m_profile.questStates.begin(), m_profile.questStates.end(), kStateDone));
}

void DataManager::checkFirstAction(int quest) {
    completeIf(quest, true);
}

void DataManager::checkKillBoss() {
    for (int number : kBossRushKillQuests) {
        if (const QuestAttribute* q = quest(number))
            completeIf(number, m_session.killNum >= q->index2);
    }
}

void DataManager::checkHurtState(int bossNumber) {
    for (int number : kNoHitBossQuests) {
        if (const QuestAttribute* q = quest(number))
            completeIf(number, bossNumber == q->index2 && !m_session.hurtState);
    }
}

void DataManager::checkStrongUp(StrongID id) {
    // Fire power, wingman, shield and bomb each have a top-level quest; gold and berserk have none.
    const std::pair<StrongID, int> topQuests[] = {
        {kStrongPower, 33}, {kStrongWing, 34}, {kStrongShield, 35}, {kStrongBomb, 36}};
    for (const auto& entry : topQuests) {
        if (entry.first == id)
            completeIf(entry.second, getStrongLevel(id) >= kStrongMaxLevel);
    }
}

void DataManager::checkAllStrongUp() {
    const HeroAttributes* hero = selectedHero();
    completeIf(kQuestAllKindsTop, hero && allAtTop(hero->strongLevels));
}

void DataManager::checkAllPlaneAllStrongUp() {
    bool all = !g_heroAttributes.empty() &&
               std::all_of(g_heroAttributes.begin(), g_heroAttributes.end(),
                           [](const HeroAttributes& hero) { return allAtTop(hero.strongLevels); });
    completeIf(kQuestAllHeroesTop, all);
}

void DataManager::checkHeroPlane() {
    // Every hero is owned from the first start, so both hold as soon as the heroes exist.
    int heroes = static_cast<int>(g_heroAttributes.size());
    completeIf(kQuestSecondHero, heroes >= 2);
    completeIf(kQuestAllHeroes, heroes >= 3);
}

void DataManager::checkScoreQuests() {
    for (int number : kScoreQuests) {
        if (const QuestAttribute* q = quest(number))
            completeIf(number, m_profile.score >= q->index1);
    }
}

void DataManager::checkGoldQuests() {
    for (int number : kGoldQuests) {
        if (const QuestAttribute* q = quest(number))
            completeIf(number, m_profile.gold >= q->index1);
    }
}

void DataManager::checkKillQuests() {
    bool tutorialQuestDone = false;
    for (int number : kKillQuests) {
        const QuestAttribute* q = quest(number);
        if (q && completeIf(number, m_profile.killNumTotal >= q->index1) && number == kTutorialKillQuest)
            tutorialQuestDone = true;
    }
    if (tutorialQuestDone && m_profile.guideIndex == kTutorialKillStep) {
        setItemPt(kite::Vec2(g_visibleSize.width * 0.5f, g_visibleSize.height - 123));
        if (m_customEventSender)
            m_customEventSender("guide");
    }
}

void DataManager::checkQuest() {
    checkHeroPlane();
    for (int number = 1; number <= static_cast<int>(g_questAttributes.size()); ++number) {
        const QuestAttribute& q = g_questAttributes[static_cast<size_t>(number - 1)];
        bool condition = false;
        switch (q.type) {
        case kTypeLevelCleared:
            condition = m_session.playMode == kModeStory && m_profile.clearCount == q.index1;
            break;
        case kTypeEveryEnemy:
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
        completeIf(number, condition);
    }
}

std::string DataManager::getQuestToastText(int quest) const {
    const QuestAttribute* record = this->quest(quest);
    kite::FileResult<kite::ValueMap> text = kite::FileUtils::getInstance()->readValueMap(kTextFile);
    std::string prefix;
    if (!text.ok()) {
        kite::log("%s: cannot be read: %s", kTextFile, text.error.c_str());
    } else {
        auto found = text.value.find("quest");
        if (found == text.value.end() || found->second.getType() != kite::Value::Type::STRING)
            kite::log("%s: key \"quest\" is missing or not a string", kTextFile);
        else
            prefix = found->second.asString();
    }
    return prefix + (record ? record->title : std::string());
}

void DataManager::showQuestClear(int quest) {
    if (m_questToastHandler)
        m_questToastHandler(quest);
}
