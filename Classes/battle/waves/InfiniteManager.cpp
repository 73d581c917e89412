// The endless wave scheduler.
#include "battle/waves/InfiniteManager.h"

#include "data/ConfigTables.h"
#include "data/DataManager.h"

#include "kite/Log.h"

// Replays a single formation list for as long as the battle lasts, using the base class's timer
// and launch code. Updates are scheduled only after the record has been copied and its lists
// checked, so update can rely on a non-empty list.
InfiniteManager* InfiniteManager::create() {
    return kite::createAutoreleased<InfiniteManager>();
}

bool InfiniteManager::init() {
    if (!WaveScheduler::init())
        return false;
    if (!copyTollgate(g_tollgateInfi, 1, "config/TollgateInfi.json"))
        return false;
    if (!listsMatch()) {
        kite::log("InfiniteManager: config/TollgateInfi.json record 1: \"form_interval\" (%zu) and "
                  "\"plane_form_id\" (%zu) must have the same non-zero length",
                  m_tollgate.form_interval.size(), m_tollgate.plane_form_id.size());
        return false;
    }
    scheduleUpdate();
    return true;
}

void InfiniteManager::update(float dt) {
    m_timer += dt;
    const int live = liveEnemyCount();
    // Restart and launch are separate branches, so the first formation of the new wave leaves a
    // frame later at the earliest.
    if (m_nextIndex >= listLength() && live == 0) {
        // A wave is over; each wave raises enemy HP and kill score.
        m_nextIndex = 0;
        m_timer = 0;
        DataManager::getInstance()->addWaveCount(1);
    } else if (formationDue(live)) {
        nextPlaneForm(0);
    }
}
