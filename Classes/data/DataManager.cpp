// The singleton itself, its defaults, the wiring of its parts and the seams to the screen.
#include "data/DataManager.h"

#include "data/GlobalSizes.h"

// Owns the single `DataManager`, connects its parts to the shared profile, session and tables, and
// forwards their callbacks to the screen. Quests and sign-in save through callbacks into
// `writeUserFile`, so neither needs to know the store.
std::unique_ptr<DataManager> DataManager::m_shareDataManager;

DataManager* DataManager::getInstance() {
    if (!m_shareDataManager)
        m_shareDataManager.reset(new DataManager());
    return m_shareDataManager.get();
}

void DataManager::purge() {
    // Pointers from earlier `getInstance` calls dangle from here on. The instance goes first
    // because its parts refer to the tables.
    m_shareDataManager.reset();
    clearConfigTables();
}

// Members are built in the header's declaration order: `m_tables` must precede the parts that take
// `para()`, `m_quests` must precede `m_economy`, and that must precede `m_signIn`.
DataManager::DataManager()
    : m_store(m_profile, g_heroAttributes, m_tables.para(), g_tollgate),
      m_quests(m_profile, m_session, g_questAttributes, g_heroAttributes),
      m_economy(m_profile, m_session, m_tables.para(), g_heroAttributes, m_quests),
      m_signIn(m_profile, g_signAttributes, m_economy) {
    // Read once at construction, so `g_visibleSize` must be set before the first `getInstance`.
    m_session.laserUpValue = static_cast<int>(g_visibleSize.height); // No beam stops short yet.
    QuestBook::Hooks hooks;
    hooks.save = [this] { writeUserFile(); };
    hooks.toast = [this](int quest) { showQuestClear(quest); };
    hooks.tutorialKillDone = [this] {
        // The point is stored before the event goes out, so a listener can read it with
        // `getItemPt`. A visible size of 480 x 800 gives (240, 677).
        setItemPt(kite::Vec2(g_visibleSize.width * 0.5f, g_visibleSize.height - 123));
        if (m_customEventSender)
            m_customEventSender("guide");
    };
    m_quests.setHooks(std::move(hooks));
    m_signIn.setSaver([this] { writeUserFile(); });
}

void DataManager::loadUserFile() {
    m_session.gameMute = false;
    m_session.systemMute = false;
    m_session.bornState = false;
    m_store.read();
    m_economy.resetShieldHP();
}

bool DataManager::writeUserFile() {
    return m_store.write();
}

std::vector<std::pair<std::string, std::string>> DataManager::getProfileSummary() const {
    return m_store.summary();
}

void DataManager::setBornState(bool pending, int /*unused*/) {
    // Set before the handler runs, so code reached from it already sees the pending revive.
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
