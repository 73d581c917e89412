// The campaign battle: builds the battle's layers in a fixed order, scrolls the sky with
// its clouds and air ships, shakes it on a hit and wires the battle's custom events. The
// endless and boss-rush battles derive from it and replace only `init`.
// Depends on `DataManager`, the wave schedulers, the bullet and collision managers and audio.
#pragma once

#include "battle/bullets/BulletManager.h"
#include "battle/bullets/LaserDir.h"
#include "battle/waves/WaveScheduler.h"

#include "kite/RefPtr.h"
#include "kite/Scene.h"
#include "kite/Sprite.h"

#include <functional>
#include <string>

class GameScene : public kite::Scene {
public:
    // Tags and z-orders other parts find the battle's nodes by.
    static constexpr int kSceneTag = 10;
    static constexpr int kBackgroundTag = 100;
    static constexpr int kBackgroundZ = 0;
    static constexpr int kTileTag = 100;
    static constexpr int kWaveSchedulerZ = 3;
    static constexpr int kHeroZ = 4;
    static constexpr int kRebornHeroZ = 3;
    static constexpr int kBulletNodeTag = 99;
    static constexpr int kBulletNodeZ = 5;
    static constexpr int kCollisionZ = 5;
    static constexpr int kLaserZ = 5;
    static constexpr int kHudTag = 10;
    static constexpr int kHudZ = 6;
    static constexpr int kHitEffectTag = 88;
    static constexpr int kHitEffectZ = 10;
    // The screens the battle's end adds over it.
    static constexpr int kRewardZ = 2;
    static constexpr int kWinLayerZ = 7;
    static constexpr int kEndlessResultZ = 11;
    // Inside the background container.
    static constexpr int kSkyObjectZ = 3;
    static constexpr int kShadowZ = 2;
    static constexpr float kCloudPeriod = 6.0f;
    static constexpr float kAirShipPeriod = 30.0f;

    static GameScene* create();
    bool init() override;
    void onEnter() override;
    // A battle that ends takes its singletons with it (a newer battle's are left alone), so
    // nothing of it lives on behind the next screen.
    void cleanup() override;
    // Scrolls the sky; frame-driven, not scaled by `dt`.
    void update(float dt) override;

    // The sky of level `tollgate` (1-based) and its cloud and air-ship timers.
    void initBG(int tollgate);
    void moveBG();
    void loadCloud(float dt);
    void loadAirShip(float dt);
    void removeNode(kite::Node* node);
    void shakeMap();
    // A laser sweep across the screen in direction `dir`, registered with the collision pass.
    void showLaserScan(LaserDir dir);
    void playGoEffect(float dt);

    int getTollgateIndex() const { return m_tollgateIndex; }
    kite::Sprite* getBackground() const { return m_background; }
    kite::Sprite* getTileA() const { return m_tileA; }
    kite::Sprite* getTileB() const { return m_tileB; }
    kite::Node* getBulletNode() const { return m_bulletNode; }
    kite::Node* getHitEffectNode() const { return m_hitEffectNode; }
    WaveScheduler* getWaveScheduler() const { return m_waveScheduler; }
    bool hasAirShips() const { return m_hasAirShips; }

protected:
    // The set-up steps the three battles share, in the order the campaign runs them.
    void createEffectNodes();
    void startBattleData();
    void createHud(int tollgate);
    void takeBulletManager();
    void createHero();
    void addWaveScheduler(WaveScheduler* scheduler);
    void addCollisionManager(bool clear);
    void playBattleMusic();
    void listenTo(const std::string& eventName, std::function<void()> handler);
    void listenToLasers();
    void finishSetUp();

    static void stopMusic();
    static void playMusic(const char* file);
    static void playEffect(const char* file);

    int m_tollgateIndex = 1;
    kite::Sprite* m_background = nullptr; // Owned as children from here on.
    kite::Sprite* m_tileA = nullptr;
    kite::Sprite* m_tileB = nullptr;
    kite::Node* m_hitEffectNode = nullptr;
    kite::Node* m_bulletNode = nullptr;
    WaveScheduler* m_waveScheduler = nullptr;
    kite::RefPtr<BulletManager> m_bulletManager;
    bool m_hasAirShips = false;

private:
    // Adds a sky object and its shadow above the top edge and sends both down the screen.
    void launchSkyPair(kite::Sprite* object, kite::Sprite* shadow, bool leftEdge, float seconds);
};
