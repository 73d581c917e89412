// Whole battles flown by the automatic pilot, or by a hero nobody touches, started as the host
// starts them: the packaged config and a fresh profile, the battle by name, fixed frames. The
// outcome counts what a comparison of the two needs: kills, hits taken (one vibration request
// per hit), deaths and rebirths, and what the pilot's hands did.
#pragma once

#include "BattleLaunch.h"
#include "GameSingletons.h"
#include "battle/bullets/BulletManager.h"
#include "battle/collision/CollisionManager.h"
#include "battle/pilot/Pilot.h"
#include "battle/planes/HeroPlane.h"
#include "battle/scene/BattleLauncher.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/Director.h"
#include "kite/Log.h"
#include "kite/RefPtr.h"
#include "kite/RunReport.h"
#include "kite/Scene.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>

struct PilotedResult {
    int kills = 0;  // `DataManager::getKillNum` at the end.
    int hits = 0;   // Hits the hero took.
    int deaths = 0; // The hero's battle record.
    int rebirths = 0;
    int touchesBegun = 0; // The pilot's; 0 for the untouched hero.
    int touchMoves = 0;
    kite::Vec2 heroEnd; // Where the hero plane is after the last frame.
    std::string report; // `describeBattle` after the last frame.
};

// Runs battle `name` ("battle:N", "endless", "bossrush") with `seed` for `frames` frames on a
// 1080 x 1920 screen; with `piloted` the pilot flies the hero, else nothing touches it.
inline PilotedResult runBattleFlownBy(bool piloted, const std::string& name, long long seed, int frames) {
    kite::testing::Harness harness(phoneHarnessOptions(seed));
    launchBattleData();

    PilotedResult outcome;
    kite::Scene* scene = createBattleScene(name);
    EXPECT_NE(scene, nullptr) << name;
    if (scene) {
        harness.run(scene);
        kite::RefPtr<Pilot> pilot;
        if (piloted) {
            pilot = Pilot::create();
            pilot->engage();
        }
        harness.step(frames);
        HeroPlane* hero = HeroPlane::getInstance();
        outcome.kills = DataManager::getInstance()->getKillNum();
        outcome.hits = static_cast<int>(harness.logs().count("vibrate 300 ms"));
        outcome.deaths = hero->getDeathCount();
        outcome.rebirths = hero->getRebirthCount();
        outcome.heroEnd = hero->getPlane()->getPosition();
        if (pilot) {
            outcome.touchesBegun = pilot->getTouchesBegun();
            outcome.touchMoves = pilot->getTouchMoves();
            pilot->disengage();
        }
        kite::RunReport report;
        describeBattle(report);
        outcome.report = report.toJson();
    }
    restoreGameState();
    return outcome;
}
