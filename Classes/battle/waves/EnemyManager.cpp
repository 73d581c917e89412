// The campaign wave scheduler.
#include "battle/waves/EnemyManager.h"

#include "battle/planes/BossPlane.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"

#include "kite/Log.h"

namespace {

// Tutorial hooks: (index after a launch, guide step).
constexpr int kShieldGuideIndex = 5;
constexpr int kShieldGuideStep = 6;
constexpr float kShieldGuideDelay = 3.0f;
constexpr int kBombGuideIndex = 10;
constexpr int kBombGuideStep = 7;
// Adds one bomb without counting it for the bomb quest.
constexpr int kGuideBombGift = 1000;
const kite::Vec2 kBombButton(420, 50);
const kite::Vec2 kShieldButton(60, 50);

} // namespace

EnemyManager* EnemyManager::create() {
    return kite::createAutoreleased<EnemyManager>();
}

bool EnemyManager::init() {
    if (!WaveScheduler::init())
        return false;
    m_bossCountdown = 0;
    m_bossCalled = false;
    return true;
}

void EnemyManager::setTollgate(int tollgate) {
    m_tollgateNumber = tollgate;
    if (!copyTollgate(g_tollgate, tollgate, "config/Tollgate.json"))
        return;
    // formationDue reads form_interval at the same index as plane_form_id, so a shorter interval
    // list would be read past its end.
    if (!listsMatch()) {
        kite::log(
            "EnemyManager: config/Tollgate.json record %d: \"form_interval\" (%zu) and \"plane_form_id\" "
            "(%zu) must have the same non-zero length; the level has no enemies",
            tollgate, m_tollgate.form_interval.size(), m_tollgate.plane_form_id.size());
        return;
    }
    scheduleUpdate();
}

void EnemyManager::update(float dt) {
    m_timer += dt;
    const int live = liveEnemyCount();
    if (formationDue(live)) {
        // The launch moves m_nextIndex, so the frame that takes the last entry is also the first
        // one counted below.
        nextPlaneForm(0);
        // Called only straight after a launch, so each index value is seen once; index 5 means the
        // fifth entry has just been taken.
        runGuideHooks();
    }
    if (m_nextIndex >= listLength())
        ++m_bossCountdown;
    // The countdown keeps running while enemies remain. At 60 frames per second it lasts about 1.7
    // s, which gives the last formation time to put planes in play before an empty screen counts
    // as cleared.
    if (m_bossCountdown >= kBossCountdownFrames && live == 0)
        callBoss();
}

void EnemyManager::runGuideHooks() {
    DataManager* data = DataManager::getInstance();
    if (m_nextIndex == kShieldGuideIndex && data->getGuideIndex() == kShieldGuideStep) {
        scheduleOnce(&EnemyManager::showGuideShield, kShieldGuideDelay);
    } else if (m_nextIndex == kBombGuideIndex && data->getGuideIndex() == kBombGuideStep) {
        data->addBomb(kGuideBombGift);
        // The event carries only its name, so the gift and the button position are stored before
        // it is sent.
        data->setItemPt(kBombButton);
        dispatch("guide");
    }
}

void EnemyManager::showGuideShield(float) {
    DataManager* data = DataManager::getInstance();
    data->addShield(1);
    data->setItemPt(kShieldButton);
    dispatch("guide");
}

void EnemyManager::callBoss() {
    m_bossCalled = true;
    // Both boss conditions could still hold in the next frame, so stopping the updates is what
    // prevents a second call.
    unscheduleUpdate();
    // The level's boss joins the container and the collision pass (logged when it cannot be built).
    BossPlane::launch(m_tollgate.boss_id, m_container, kFormationZ);
}
