// The common part of the three wave schedulers: a level's formation list, the next
// entry, the time since the last launch and the container every formation and boss joins.
// Depends on the level and formation tables and the collision manager's live enemy count.
#pragma once

#include "data/LevelRecords.h"

#include "kite/Layer.h"
#include "kite/Sprite.h"

#include <string>

class WaveScheduler : public kite::Layer {
public:
    static constexpr int kContainerTag = 101;
    static constexpr int kContainerZ = 3;
    // Formations and bosses inside the container.
    static constexpr int kFormationZ = 3;

    bool init() override;
    // Launches the formation at the next index; the index moves on even when the entry is broken.
    void nextPlaneForm(float dt);

    int getTollgateNumber() const { return m_tollgateNumber; }
    const Tollgate& getTollgateRecord() const { return m_tollgate; }
    int getNextIndex() const { return m_nextIndex; }
    float getTimer() const { return m_timer; }
    kite::Sprite* getContainer() const { return m_container; }
    int getFormationsLaunched() const { return m_formationsLaunched; }
    // Enemy planes the formations have created, and of those the ones still flying.
    int getEnemiesSpawned() const;
    int getEnemiesInPlay() const;

    // How often finished formations leave the container.
    static constexpr float kSweepInterval = 1.0f;
    // Removes every finished formation (with its dead and retired planes, whose guns then let
    // their bullet containers go): kept, they would pile up for as long as a battle lasts.
    void sweepFinishedFormations(float dt);

protected:
    // Copies record `number` (1-based) of `table`; false (logged, naming `file`) when there is none.
    bool copyTollgate(const std::vector<Tollgate>& table, int number, const char* file);
    // The two lists of the record have the same, non-zero length.
    bool listsMatch() const;
    int listLength() const { return static_cast<int>(m_tollgate.plane_form_id.size()); }
    // The next entry exists and is due: its waiting time has passed or the screen is clear.
    bool formationDue(int liveEnemies) const;
    static int liveEnemyCount();
    void dispatch(const std::string& eventName);

    int m_tollgateNumber = 1;
    Tollgate m_tollgate;
    int m_nextIndex = 0;
    float m_timer = 0;
    kite::Sprite* m_container = nullptr; // Owned as a child.
    int m_formationsLaunched = 0;
    int m_sweptSpawned = 0; // Planes created by formations already swept away.
};
