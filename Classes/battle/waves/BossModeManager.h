// The boss rush's scheduler: one boss at a time, each called by the previous one's end
// (the custom event "boss"), cycling through every campaign level with a growing wave count.
#pragma once

#include "battle/waves/WaveScheduler.h"

class BossModeManager : public WaveScheduler {
public:
    static constexpr float kFirstBossDelay = 1.0f;

    static BossModeManager* create();
    // Fails (logged) when the campaign table is empty.
    bool init() override;
    // Calls the boss of the current level and moves on to the next level.
    void createBoss(float dt);
    int getBossesCalled() const { return m_bossesCalled; }

private:
    int m_bossesCalled = 0;
};
