// What one run of the game knows and never saves: the battle in progress (its level, counters,
// mode and outcome), the screen showing, the mute switches and the tutorial's flags. Plain
// values: the rules that change them are `DataManager`'s and its parts'; a battle's start resets
// its counters.
#pragma once

#include "data/GameEnums.h"
#include "data/LevelRecords.h"

#include "kite/Vec2.h"

struct SessionState {
    int tollgateIndex = 1;
    Tollgate currentTollgate;
    int shieldHP = 0;
    int killNum = 0;
    int enemyNum = 0;
    int bombUse = 0;
    int rebornUse = 0;
    bool hurtState = false;
    int goldPerT = 0;
    int scorePerT = 0;
    int waveCount = 0;
    int distInInfi = 0;
    bool bossExist = false;
    bool bornState = false;
    int battleBgSpeed = 1;
    int laserUpValue = 0; // Design units; where the hero's beam stops.
    SceneID sceneID = kSceneMenu;
    ModeID playMode = kModeNone;
    bool gameMute = false;
    bool systemMute = false;
    bool loadingState = false;
    bool guideBombState = false;
    bool guideShieldState = false;
    kite::Vec2 itemPt;
    bool signLayerExist = false;
    BattleOutcome battleOutcome = BattleOutcome::kNone;
};
