// Launching formations from a level's list.
#include "battle/waves/WaveScheduler.h"

#include "battle/collision/CollisionManager.h"
#include "battle/planes/PlaneType.h"
#include "data/ConfigTables.h"

#include "kite/EventDispatcher.h"
#include "kite/Log.h"

#include <vector>

// Walks a level's formation list and keeps everything it launches in one container. A subclass
// that walks the list copies a record with copyTollgate, adds the frame time to m_timer itself,
// asks formationDue and calls nextPlaneForm, which restarts the timer and advances the index. A
// repeating sweep removes finished formations but saves their plane counts, so the spawned total
// does not drop.
bool WaveScheduler::init() {
    if (!kite::Layer::init())
        return false;
    m_nextIndex = 0;
    m_timer = 0;
    m_container = kite::Sprite::create();
    addChild(m_container, kContainerZ, kContainerTag);
    m_sweptSpawned = 0;
    schedule(&WaveScheduler::sweepFinishedFormations, kSweepInterval);
    return true;
}

void WaveScheduler::sweepFinishedFormations(float) {
    // Collected first, because removing a child inside the loop would change the list being
    // walked.
    std::vector<PlaneType*> finished;
    for (kite::Node* child : m_container->getChildren())
        if (auto* formation = dynamic_cast<PlaneType*>(child); formation && formation->isFinished())
            finished.push_back(formation);
    for (PlaneType* formation : finished) {
        // The count is read before the removal, which may destroy the formation.
        m_sweptSpawned += formation->getSpawnedCount();
        m_container->removeChild(formation, true);
    }
}

bool WaveScheduler::copyTollgate(const std::vector<Tollgate>& table, int number, const char* file) {
    if (number < 1 || number > static_cast<int>(table.size())) {
        kite::log("WaveScheduler: %s has no record %d (%zu records)", file, number, table.size());
        // An empty record makes listLength zero, so nothing from an earlier level can still be
        // launched.
        m_tollgate = Tollgate();
        return false;
    }
    m_tollgate = table[static_cast<size_t>(number - 1)];
    return true;
}

bool WaveScheduler::listsMatch() const {
    return !m_tollgate.plane_form_id.empty() &&
           m_tollgate.plane_form_id.size() == m_tollgate.form_interval.size();
}

int WaveScheduler::liveEnemyCount() {
    return CollisionManager::getInstance()->getEnemyPlaneCount();
}

bool WaveScheduler::formationDue(int liveEnemies) const {
    if (m_nextIndex >= listLength())
        return false;
    // The table holds milliseconds, so 2500 means 2.5 s since the previous launch. The wait
    // belongs to the entry about to leave.
    const float wait =
        static_cast<float>(m_tollgate.form_interval[static_cast<size_t>(m_nextIndex)]) / 1000.0f;
    return liveEnemies == 0 || m_timer > wait;
}

void WaveScheduler::nextPlaneForm(float) {
    if (m_nextIndex >= listLength())
        return;
    m_timer = 0;
    const int entryId = m_tollgate.plane_form_id[static_cast<size_t>(m_nextIndex)];
    // Moving on before the checks keeps one bad id from being tried again in every frame and
    // blocking the rest of the list.
    ++m_nextIndex;
    if (entryId < 1 || entryId > static_cast<int>(g_planeFormation.size())) {
        kite::log("WaveScheduler: level %d lists formation %d, which config/PlaneFormation.json lacks (%zu "
                  "records)",
                  m_tollgate.id, entryId, g_planeFormation.size());
        return;
    }
    const PlaneFormation& entry = g_planeFormation[static_cast<size_t>(entryId - 1)];
    PlaneType* formation =
        PlaneType::createPlane(entry.plane_id, entry.formation_type, entry.formation_id, entry.special);
    if (!formation)
        return; // Logged by the formation.
    m_container->addChild(formation, kFormationZ);
    ++m_formationsLaunched;
}

int WaveScheduler::getEnemiesSpawned() const {
    // With 12 planes from swept formations and two remaining formations that made 5 and 3, the
    // result is 20.
    int spawned = m_sweptSpawned;
    for (kite::Node* child : m_container->getChildren())
        if (auto* formation = dynamic_cast<PlaneType*>(child))
            spawned += formation->getSpawnedCount();
    return spawned;
}

int WaveScheduler::getEnemiesInPlay() const {
    int inPlay = 0;
    for (kite::Node* child : m_container->getChildren())
        if (auto* formation = dynamic_cast<PlaneType*>(child))
            inPlay += formation->getPlanesInPlay();
    return inPlay;
}

void WaveScheduler::dispatch(const std::string& eventName) {
    getEventDispatcher()->dispatchCustomEvent(eventName);
}
