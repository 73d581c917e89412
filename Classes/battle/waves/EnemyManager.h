// The campaign's wave scheduler: walks the level's formation list on a per-formation
// timer cut short by a clear screen, then counts down and calls the level's boss once
// every plane is gone. Raises the tutorial's shield and bomb steps on the way.
#pragma once

#include "battle/waves/WaveScheduler.h"

class EnemyManager : public WaveScheduler {
public:
    // Frames after the list is exhausted before the boss may enter.
    static constexpr int kBossCountdownFrames = 101;

    static EnemyManager* create();
    bool init() override;

    // Copies level `tollgate` (1-based) and starts the updates; a level whose two lists
    // differ in length, or are empty, gets no enemies and no boss.
    void setTollgate(int tollgate);
    void update(float dt) override;
    // Tutorial: one shield to try, and the HUD opens the step.
    void showGuideShield(float dt);

    // Frames counted since the list was exhausted.
    int getBossCountdown() const { return m_bossCountdown; }
    // True once the countdown has run out on a clear screen and the boss was called.
    bool isBossCalled() const { return m_bossCalled; }

private:
    void runGuideHooks();
    void callBoss();

    int m_bossCountdown = 0;
    bool m_bossCalled = false;
};
