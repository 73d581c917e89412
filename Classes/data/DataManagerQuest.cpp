// The facade's quests: each forwards to `QuestBook`, save the toast's text, which is the
// screen's words for a quest.
#include "data/DataManager.h"

#include "kite/FileUtils.h"
#include "kite/Log.h"

namespace {

const char* const kTextFile = "config/Text.xml";

} // namespace

void DataManager::setQuestState(int quest, int state) {
    m_quests.setState(quest, state);
}
int DataManager::getQuestState(int quest) const {
    return m_quests.state(quest);
}
void DataManager::getQuestReward(int quest) {
    m_quests.claim(quest);
}
int DataManager::getQuestUnRewardCount() const {
    return m_quests.unclaimedCount();
}
void DataManager::checkQuest() {
    m_quests.checkWonLevel();
}
void DataManager::checkFirstAction(int quest) {
    // The condition is passed as already met, so call this only once the action has really
    // happened.
    m_quests.completeIf(quest, true);
}
void DataManager::checkKillBoss() {
    m_quests.checkKillBoss();
}
void DataManager::checkHurtState(int bossNumber) {
    m_quests.checkHurtState(bossNumber);
}
void DataManager::checkStrongUp(StrongID id) {
    // The level is read at this moment, so an upgrade must be stored before the check.
    // `Economy::buyStrong` runs this check itself after a purchase.
    m_quests.checkStrongUp(id, m_economy.strongLevel(id));
}
void DataManager::checkAllStrongUp() {
    // The hero pointer is null when the profile's hero index is outside the table.
    m_quests.checkAllStrongUp(m_economy.selectedHero());
}
void DataManager::checkAllPlaneAllStrongUp() {
    m_quests.checkAllHeroesAllStrongUp();
}
void DataManager::checkHeroPlane() {
    m_quests.checkHeroPlane();
}

std::string DataManager::getQuestToastText(int quest) const {
    // May be null for an unknown quest; the last line then uses an empty title.
    const QuestAttribute* record = m_quests.quest(quest);
    // The file is asked for on each call, so a failed read costs only this toast its prefix: the
    // title is still returned.
    kite::FileResult<kite::ValueMap> text = kite::FileUtils::getInstance()->readValueMap(kTextFile);
    std::string prefix;
    if (!text.ok()) {
        kite::log("%s: cannot be read: %s", kTextFile, text.error.c_str());
    } else {
        auto found = text.value.find("quest");
        // The type is tested before `asString`, so an entry of another kind is logged and gives no
        // prefix.
        if (found == text.value.end() || found->second.getType() != kite::Value::Type::STRING)
            kite::log("%s: key \"quest\" is missing or not a string", kTextFile);
        else
            prefix = found->second.asString();
    }
    return prefix + (record ? record->title : std::string());
}

void DataManager::showQuestClear(int quest) {
    // Without a handler set, the call does nothing.
    if (m_questToastHandler)
        m_questToastHandler(quest);
}
