// The game's application object: fixes the coordinate system at launch and shows
// the first scene; with autoplay asked for, its pilot flies every battle.
#pragma once

#include "battle/pilot/Pilot.h"

#include "kite/Application.h"
#include "kite/RefPtr.h"

class GameApp : public kite::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void describeRun(kite::RunReport& report) const override;
    void describeState(kite::StateSink& sink) const override;

private:
    // The scene `--scene` names: the host's own, else the game's; nullptr (logged) when none is.
    kite::Scene* createFirstScene() const;

    kite::RefPtr<Pilot> m_pilot; // Only with autoplay.
};
