// The boss-rush scheduler.
#include "battle/waves/BossModeManager.h"

#include "battle/planes/BossPlane.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"

#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"

namespace {

// The levels after whose boss the no-damage quest bookkeeping starts over.
bool resetsHurtState(int tollgate) {
    return tollgate == 5 || tollgate == 9;
}

} // namespace

BossModeManager* BossModeManager::create() {
    return kite::createAutoreleased<BossModeManager>();
}

bool BossModeManager::init() {
    if (!WaveScheduler::init())
        return false;
    m_tollgateNumber = 1;
    if (!copyTollgate(g_tollgate, m_tollgateNumber, "config/Tollgate.json"))
        return false;
    scheduleOnce(&BossModeManager::createBoss, kFirstBossDelay);
    auto* listener = kite::EventListenerCustom::create("boss", [this](kite::EventCustom*) { createBoss(0); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void BossModeManager::createBoss(float) {
    DataManager* data = DataManager::getInstance();
    data->checkHurtState(m_tollgateNumber);
    if (resetsHurtState(m_tollgateNumber))
        data->resetHurtState();
    // The level's boss joins the container and the collision pass (logged when it cannot be built).
    BossPlane::launch(m_tollgate.boss_id, m_container, kFormationZ);
    ++m_bossesCalled;
    ++m_tollgateNumber;
    if (m_tollgateNumber > static_cast<int>(g_tollgate.size())) {
        m_tollgateNumber = 1;
        data->addWaveCount(1);
    }
    copyTollgate(g_tollgate, m_tollgateNumber, "config/Tollgate.json");
    data->setTollgate(m_tollgateNumber);
}
