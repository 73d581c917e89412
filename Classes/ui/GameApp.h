// The game's application object: fixes the coordinate system at launch and shows
// the first scene.
#pragma once

#include "kite/Application.h"

class GameApp : public kite::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void describeRun(kite::RunReport& report) const override;
};
