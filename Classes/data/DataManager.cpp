// The singleton itself, its defaults and the seams to the screen.
#include "data/DataManager.h"

#include "data/GlobalSizes.h"

std::unique_ptr<DataManager> DataManager::m_shareDataManager;

DataManager* DataManager::getInstance() {
    if (!m_shareDataManager)
        m_shareDataManager.reset(new DataManager());
    return m_shareDataManager.get();
}

void DataManager::purge() {
    m_shareDataManager.reset();
    clearConfigTables();
}

DataManager::DataManager() {
    m_session.laserUpValue = static_cast<int>(g_visibleSize.height); // No beam stops short yet.
}

void DataManager::setBornState(bool pending, int /*unused*/) {
    m_session.bornState = pending;
    if (pending && m_popSceneHandler)
        m_popSceneHandler();
}

void DataManager::setQuestToastHandler(std::function<void(int questId)> handler) {
    m_questToastHandler = std::move(handler);
}

void DataManager::setCustomEventSender(std::function<void(const std::string& eventName)> sender) {
    m_customEventSender = std::move(sender);
}

void DataManager::setPopSceneHandler(std::function<void()> handler) {
    m_popSceneHandler = std::move(handler);
}
