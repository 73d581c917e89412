// The small integer enums that the game data keeps and every part of the game shares:
// the current scene, the mode of play, the upgrade kinds and the enemy plane sizes.
#pragma once

// Which screen is current; each screen records its value when it is built.
enum SceneID : int {
    kSceneMenu = 1,
    kScenePlaneChosen = 2,
    kSceneMission = 3,
    kSceneBattle = 4, // The campaign battle only; the endless and boss-rush battles leave the value alone.
    kScenePause = 5,
};

// The mode of play, set by the main menu's mode buttons.
enum ModeID : int {
    kModeNone = 0, // Before the menu has chosen a mode.
    kModeStory = 1,
    kModeInfinite = 2,
    kModeBoss = 3,
};

// The six upgrade kinds of a hero, in the order of the save file's digit string.
enum StrongID : int {
    kStrongGold = 0,
    kStrongPower = 1,
    kStrongWing = 2,
    kStrongShield = 3,
    kStrongBomb = 4,
    kStrongCrazy = 5,
};

constexpr int kStrongKindCount = 6;
constexpr int kStrongMaxLevel = 6;

// The size class of an enemy plane (the "type" of its record): scores, kill gold and explosions.
enum PlaneSize : int {
    kPlaneSizeNone = 0,
    kPlaneSmall = 1,
    kPlaneMiddle = 2,
    kPlaneLarge = 3,
};

// How the last battle of this run stands, for the run report: no battle yet, in progress
// (also paused or in its reward flight), won (the campaign's win screen), finished (the
// endless or boss-rush result), lost (the lose screen is up) or given up (left for a menu).
enum class BattleOutcome : int { kNone, kRunning, kWon, kFinished, kLost, kGivenUp };

// The tutorial's steps run 1 to 15; the step counter reads 16 once it is over.
constexpr int kGuideSteps = 15;
constexpr int kGuideDone = kGuideSteps + 1;

// A volume setting at its top, in percent.
constexpr int kFullVolume = 100;
