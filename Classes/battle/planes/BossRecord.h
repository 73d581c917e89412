// The battle's record of its bosses for the run report: how many were called, how far the
// latest one got, how many were killed and when. It is a node in the wave scheduler's
// container, so it lives and dies with the battle it describes.
#pragma once

#include "kite/Node.h"
#include "kite/RunReport.h"

class BossRecord : public kite::Node {
public:
    static constexpr const char* kNodeName = "bossRecord";
    // `getKillFrame` before any kill.
    static constexpr long long kNoKill = -1;

    static BossRecord* create();
    // The record kept in `container`, made there on first use; nullptr without a container.
    static BossRecord* of(kite::Node* container);
    // The record kept in `container`, or nullptr.
    static BossRecord* find(const kite::Node* container);

    // A boss joined the battle: it fights in its first form.
    void noteCalled();
    // The latest boss reached form `form` (1-based).
    void noteForm(int form);
    // A boss was killed on the run's frame `frame`.
    void noteKill(long long frame);
    // A boss finished dying and left the battle.
    void noteGone() { ++m_gone; }

    int getCalled() const { return m_called; }
    int getFormsReached() const { return m_formsReached; }
    int getKilled() const { return m_killed; }
    int getGone() const { return m_gone; }
    long long getKillFrame() const { return m_killFrame; }

private:
    int m_called = 0;
    int m_formsReached = 0;
    int m_killed = 0;
    int m_gone = 0;
    long long m_killFrame = kNoKill;
};

// Adds "boss": {"spawned", "forms_reached" (of the latest boss: 0 before any, 1, 2), "killed",
// "death_frame" (the run's frame of the latest kill, -1 before any)}, when a battle is the
// running scene. How the battle ended is the front end's to say ("outcome").
void describeBoss(kite::RunReport& report);
