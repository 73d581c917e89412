// The game's data: the config tables, the player profile and its save, the state of the
// run, scoring and the economy, quests, the daily sign-in and generated player names.
// Depends on the engine's files, key-value store, clock and random stream; the rest of the
// game reads and changes game numbers only through this singleton, a facade: its state lives
// in two plain parts, `PlayerProfile` (saved) and `SessionState` (this run), and its rules in
// parts it forwards to: `Tables` (reading the config), `ProfileStore` (the save), `Economy`
// (stock, score, upgrades), `QuestBook` (quests) and `SignIn` (the daily sign-in). The levels
// and per-battle counters (DataManagerLevels.cpp), the player names (-RankName.cpp) and the
// list of table files with their readers (-Config.cpp) are its own.
#pragma once

#include "data/ConfigField.h"
#include "data/ConfigLoadReport.h"
#include "data/ConfigTables.h"
#include "data/Economy.h"
#include "data/GameEnums.h"
#include "data/PlayerProfile.h"
#include "data/ProfileStore.h"
#include "data/QuestBook.h"
#include "data/SafeInt.h"
#include "data/SessionState.h"
#include "data/SignIn.h"
#include "data/Tables.h"

#include "kite/Vec2.h"

#include <rapidjson/fwd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DataManager {
public:
    // Reads one record object of a table; returns whether its gate key was read.
    using RecordReader = bool (DataManager::*)(const rapidjson::Value& record);
    // One table file: where it lives, the key its records sit under and their reader.
    struct ConfigTableFile {
        const char* fileName;
        const char* rootKey;
        RecordReader reader;
    };
    // The table files in loading order (parameters and rank names load on their own).
    static const std::vector<ConfigTableFile>& getConfigTableFiles();

    static constexpr int kQuestCount = PlayerProfile::kQuestCount;
    static constexpr int kSignDays = SignIn::kSignDays;
    // The quest that counts completed quests.
    static constexpr int kQuestOfQuests = QuestBook::kQuestOfQuests;

    // Creates the instance on first use.
    static DataManager* getInstance();
    // Drops the instance and empties the config tables, so that the next `getInstance`
    // starts from a first start (tests).
    static void purge();

    // ---- Config tables -----------------------------------------------------------------
    // Loading stops at nothing: every problem of every file is logged once (file, record
    // number, key) and collected; a call returns false when it collected an error. Skipped
    // records (gate key missing or mistyped) are logged and listed but are not errors.
    bool loadInitPara();
    bool loadConfigFiles();
    bool loadRankNameConfigFile();
    bool loadConfigFileCore(RecordReader reader, const std::string& fileName, const char* rootKey);
    // Every error collected since the instance was created (empty when all went well).
    const std::vector<std::string>& getConfigErrors() const { return m_tables.report().errors; }
    const std::vector<std::string>& getSkippedRecords() const { return m_tables.report().skipped; }
    // Table file stem -> records loaded, in load order ("Parameter" first, "RankName" last,
    // counting its names).
    std::vector<std::pair<std::string, int>> getConfigRecordCounts() const { return m_tables.recordCounts(); }
    const Para& getPara() const { return m_tables.para(); }
    const RankName& getRankNameLists() const { return m_tables.rankNames(); }
    float getConfigScale() const { return m_tables.scale(); }

    // One reader per table, each appending one record to its global table.
    bool getBulletAttr(const rapidjson::Value& record);
    bool getBulletForm_Line_Attr(const rapidjson::Value& record);
    bool getBulletFormationAttr(const rapidjson::Value& record);
    bool getEnemyPlaneAttr(const rapidjson::Value& record);
    bool getBulletForm_Sector_Attr(const rapidjson::Value& record);
    bool getBulletForm_Triangle_Attr(const rapidjson::Value& record);
    bool getBulletForm_Random_Attr(const rapidjson::Value& record);
    bool getParticleAttr(const rapidjson::Value& record);
    bool getEffectAttr(const rapidjson::Value& record);
    bool getPlaneFormation_Attr(const rapidjson::Value& record);
    bool getPlaneForm_VWM_Attr(const rapidjson::Value& record);
    bool getPlaneForm_Curve_Attr(const rapidjson::Value& record);
    bool getPlaneForm_Z_Attr(const rapidjson::Value& record);
    bool getHeroAttr(const rapidjson::Value& record);
    bool getWingAttr(const rapidjson::Value& record);
    bool getBossAttr(const rapidjson::Value& record);
    bool getGoldAttr(const rapidjson::Value& record);
    bool getTollgateAttr(const rapidjson::Value& record);
    bool getQuestAttr(const rapidjson::Value& record);
    bool getLaserAttributes(const rapidjson::Value& record);
    bool getSignAttr(const rapidjson::Value& record);
    bool getTollgateInfiAttr(const rapidjson::Value& record);
    bool getGuideAttr(const rapidjson::Value& record);
    bool getInitParaAttr(const rapidjson::Value& object);

    // ---- Profile and save file ----------------------------------------------------------
    // Reads the whole profile from the key-value store; absent keys read as their defaults,
    // damaged values are logged and read as the nearest valid value.
    void loadUserFile();
    // Writes every profile key and flushes once; false when the store could not flush.
    bool writeUserFile();
    void setUserName(const std::string& name) { m_profile.userName = name; }
    const std::string& getUserName() const { return m_profile.userName; }
    // Profile key -> value as saved, in the order of the save file.
    std::vector<std::pair<std::string, std::string>> getProfileSummary() const;

    // ---- Stock and score ----------------------------------------------------------------
    void addGold(int amount);
    int getGold() const { return m_profile.gold; }
    void addBomb(int amount);
    void subBomb(int n);
    int getBomb() const { return m_profile.bomb; }
    void addShield(int n) { m_profile.shield = SafeInt::add(m_profile.shield, n); }
    void subShield(int n);
    int getShield() const { return m_profile.shield; }
    void resetShieldHP();
    // True when the shield is spent (its hit points dropped below 1).
    bool subShieldHP(int damage);
    int getShieldHP() const { return m_session.shieldHP; }
    void setLife(int life) { m_profile.life = life; }
    int getLife() const { return m_profile.life; }
    void addLife(int n);
    // True (and nothing changes) when there are fewer than `n` lives.
    bool subLife(int n);
    // Kind 1, 2, 3: a small, middle or large enemy; 5: a gold crystal; others score nothing.
    void addScoreType(int kind);
    int getScore() const { return m_profile.score; }
    int getScorePerT() const { return m_session.scorePerT; }
    int getGoldPerT() const { return m_session.goldPerT; }
    void addKillNum(int n);
    int getKillNum() const { return m_session.killNum; }
    int getKillNumTotal() const { return m_profile.killNumTotal; }
    void addEnemyNum(int n) { m_session.enemyNum = SafeInt::add(m_session.enemyNum, n); }
    void resetEnemyNum() { m_session.enemyNum = 0; }
    int getEnemyNum() const { return m_session.enemyNum; }
    // Small crystals a kill drops: `gold` raised by the gold upgrade, rounded up.
    int getKillGold(int gold) const;
    int getKillGold(PlaneSize size) const;

    // ---- Upgrades (of the selected hero) --------------------------------------------------
    int getStrongLevel(StrongID id) const;
    int getStrongNum(StrongID id, int level) const;
    int getStrongValue(StrongID id) const;
    int getStrongGold(int level) const;
    // Buys `level` of `id`, which must be the current level + 1; false and no change for any
    // other level, at the top, or without the gold.
    bool strongLevel(StrongID id, int level);
    int getBombPower() const;
    int getCrazyTime() const;

    // ---- Levels, modes and scenes -----------------------------------------------------------
    void setTollgate(int n);
    void setTollgateLateset();
    void nextTollgate();
    int getTollgateIndex() const { return m_session.tollgateIndex; }
    Tollgate getTollgate() const { return m_session.currentTollgate; }
    int getHPRatio() const { return m_session.currentTollgate.hp_ratio; }
    int getPowerRatio() const { return m_session.currentTollgate.power_ratio; }
    // Hit points `hp` of a plane raised by the level's and the wave's ratios, exact and rounded
    // down: hp x level % x wave %.
    int getEnemyHP(int hp) const;
    // An enemy bullet's `power` times the level's power ratio, exact and rounded down.
    int getEnemyBulletPower(int power) const;
    void addClearCount(int n);
    int getClearCount() const { return m_profile.clearCount; }
    bool isInfiniteEnable() const { return m_profile.clearCount >= m_tables.para().infinite_mode; }
    bool isBossEnable() const { return m_profile.clearCount >= m_tables.para().boss_mode; }
    void setHeroIndex(int index);
    int getHeroIndex() const { return m_profile.heroIndex; }
    void setSceneID(SceneID id) { m_session.sceneID = id; }
    SceneID getSceneID() const { return m_session.sceneID; }
    void setPlayMode(ModeID mode) { m_session.playMode = mode; }
    ModeID getPlayMode() const { return m_session.playMode; }
    void setWaveCount(int count) { m_session.waveCount = count; }
    void addWaveCount(int n) { m_session.waveCount = SafeInt::add(m_session.waveCount, n); }
    int getWaveCount() const { return m_session.waveCount; }
    int getHpRatioPerWave() const;
    int getScoreRatioPerWave() const;
    void setDistInInfi(int distance) { m_session.distInInfi = distance; }
    int getDistInInfi() const { return m_session.distInInfi; }
    // Raises the best distance to the current one first.
    int getHighScore();
    void setBossExist(bool exist) { m_session.bossExist = exist; }
    bool getBossExist() const { return m_session.bossExist; }
    void setBattleBgSpeed(int speed) { m_session.battleBgSpeed = speed; }
    int getBattleBgSpeed() const { return m_session.battleBgSpeed; }
    int getRewardSpeed() const { return m_tables.para().reward_speed; }
    // Starts a battle: resets the per-battle counters.
    void resetTollgateData();
    void changeHurtState() { m_session.hurtState = true; }
    void resetHurtState() { m_session.hurtState = false; }
    bool getHurtState() const { return m_session.hurtState; }
    void addWinCount() { m_profile.winCount = SafeInt::add(m_profile.winCount, 1); }
    void resetWinCount() { m_profile.winCount = 0; }
    int getWinCount() const { return m_profile.winCount; }
    void addBombUse(int n);
    int getBombUse() const { return m_session.bombUse; }
    void addRebornUse(int n);
    int getRebornUse() const { return m_session.rebornUse; }
    // `true` records a pending revive and pops the revive screen; `false` only clears it.
    void setBornState(bool pending, int unused = 1);
    bool getBornState() const { return m_session.bornState; }

    // ---- Sound and small flags ------------------------------------------------------------
    // The player's music and effects volumes, in percent (saved in the profile).
    int getMusicVolume() const { return m_profile.musicVolume; }
    int getEffectsVolume() const { return m_profile.effectsVolume; }
    void setMusicVolume(int percent) { m_profile.musicVolume = std::clamp(percent, 0, kFullVolume); }
    void setEffectsVolume(int percent) { m_profile.effectsVolume = std::clamp(percent, 0, kFullVolume); }
    void changeMuteState() { m_session.gameMute = !m_session.gameMute; }
    void setSystemMuteState(bool mute) { m_session.systemMute = mute; }
    bool getGameMuteState() const { return m_session.gameMute; }
    // Whether nothing may be played (the player's switch or the platform's).
    bool getMuteState() const { return m_session.gameMute || m_session.systemMute; }
    void setLaserUpValue(int y) { m_session.laserUpValue = y; }
    int getLaserUpValue() const { return m_session.laserUpValue; }
    void setLoadingState(bool played) { m_session.loadingState = played; }
    bool getLoadingState() const { return m_session.loadingState; }
    void setGuideIndex(int step) { m_profile.guideIndex = step; }
    int getGuideIndex() const { return m_profile.guideIndex; }
    void addGuideIndex() { ++m_profile.guideIndex; }
    void setGuideBombState(bool state) { m_session.guideBombState = state; }
    bool getGuideBombState() const { return m_session.guideBombState; }
    void setGuideShieldState(bool state) { m_session.guideShieldState = state; }
    bool getGuideShieldState() const { return m_session.guideShieldState; }
    void setItemPt(const kite::Vec2& point) { m_session.itemPt = point; }
    kite::Vec2 getItemPt() const { return m_session.itemPt; }
    void setBattleOutcome(BattleOutcome outcome) { m_session.battleOutcome = outcome; }
    BattleOutcome getBattleOutcome() const { return m_session.battleOutcome; }
    void setSignLayerExist(bool exist) { m_session.signLayerExist = exist; }
    bool getSignLayerExist() const { return m_session.signLayerExist; }

    // ---- Quests ---------------------------------------------------------------------------
    // Records the completion of quest 1-45 (`state` 1), completes quest 45 when enough
    // quests are done, shows the toast and saves. Nothing changes for a quest that is not
    // open or for any other state: a state never goes back and a completion counts once.
    void setQuestState(int quest, int state);
    // 0 open, 1 done and unclaimed, 2 claimed; 0 for a number outside 1-45.
    int getQuestState(int quest) const;
    // Pays the reward of a done quest and marks it claimed; nothing in any other state.
    void getQuestReward(int quest);
    int getQuestClearCount() const { return m_profile.questClearCount; }
    int getQuestUnRewardCount() const;
    // The checks of a won campaign level, by quest type; also records the hero quests.
    void checkQuest();
    void checkFirstAction(int quest);
    void checkKillBoss();
    void checkHurtState(int bossNumber);
    void checkStrongUp(StrongID id);
    void checkAllStrongUp();
    void checkAllPlaneAllStrongUp();
    void checkHeroPlane();
    // Announces a completed quest through the toast handler.
    void showQuestClear(int quest);
    // The toast's text: the "quest" string of config/Text.xml followed by the quest's title.
    std::string getQuestToastText(int quest) const;

    // ---- Daily sign-in --------------------------------------------------------------------
    // True when the player may sign in today.
    bool checkFirstSign();
    // The length of the series to show, 0-7 (broken series read as 0).
    int getSignCount();
    // Signs in today and pays the day's reward (doubled), then saves; nothing when today (or a
    // later day, the clock having gone back) is signed already.
    void sign();
    int getSignState() const { return m_signIn.state(); }
    void getCurrentTime(int& month, int& day, int& hour) const;

    // ---- Player names ---------------------------------------------------------------------
    // A family name immediately followed by a given name, drawn from the engine's stream.
    std::string getRankName() const;

    // ---- Seams to the screen ---------------------------------------------------------------
    // Called with the quest number whenever a quest toast is due (the toast needs a scene).
    void setQuestToastHandler(std::function<void(int questId)> handler);
    // Dispatches a custom event by name (the tutorial's "guide").
    void setCustomEventSender(std::function<void(const std::string& eventName)> sender);
    // Pops the top scene (the revive screen).
    void setPopSceneHandler(std::function<void()> handler);

private:
    DataManager();

    static std::unique_ptr<DataManager> m_shareDataManager;

    // What the tables' reading keeps besides the global tables.
    Tables m_tables;

    // Profile: what the player keeps between sessions.
    PlayerProfile m_profile;

    // What this run of the game knows and does not save.
    SessionState m_session;

    // The rules by concern, over the state above (declared after it: they hold references).
    ProfileStore m_store;
    QuestBook m_quests;
    Economy m_economy;
    SignIn m_signIn;

    // Seams.
    std::function<void(int)> m_questToastHandler;
    std::function<void(const std::string&)> m_customEventSender;
    std::function<void()> m_popSceneHandler;
};
