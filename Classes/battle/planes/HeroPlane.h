// The player's plane: its look from the hero's scene file, the finger drag, one weapon set per
// power level with the wingmen beside it, the timed top-power state (crazy mode), the signs of
// damage and the fly-out after a won level. The collision pass decides hits and deaths; this
// object keeps the health and what the player sees of it. One instance per run.
// Depends on the config tables, `DataManager`, the bullet manager, `EnemyPlane` and the bridge.
#pragma once

#include "data/PlaneRecords.h"

#include "kite/EventListener.h"
#include "kite/Rect.h"
#include "kite/RefPtr.h"
#include "kite/Sprite.h"
#include "kite/Timeline.h"
#include "kite/Vec2.h"

#include <string>
#include <vector>

class EnemyPlane;

class HeroPlane : public kite::Sprite {
public:
    // Children of the hero object.
    static constexpr int kPlaneZ = 10;
    static constexpr int kGlassZ = 10;
    static constexpr int kCrazyOverlayZ = 0;
    static constexpr int kCrazyOverlayTag = 9;
    // Children of the plane node.
    static constexpr int kShieldZ = 2;
    static constexpr int kPickupEffectZ = 3;
    static constexpr int kGoldEffectZ = 5;
    static constexpr int kPowerEffectTag = 10001;
    static constexpr int kBombEffectTag = 10002;
    // The formations of power level L carry the tags L x 100 + i.
    static constexpr int kLevelTagStep = 100;
    static constexpr float kBoxSide = 50;
    static constexpr long long kVibrationMs = 300;
    // Below this share of the maximum hit points the danger overlay shows.
    static constexpr double kDangerShare = 0.33;
    // A ram costs this share of the maximum hit points.
    static constexpr double kRamShare = 0.33;

    // Creates and initialises the instance on first use.
    static HeroPlane* getInstance();
    // Whether an instance exists; never creates one.
    static bool hasInstance() { return m_sharePlane != nullptr; }
    // Replaces an existing instance by a fresh, initialised one (each battle start and each
    // rebirth). The battle record (deaths, rebirths) carries over to the fresh instance.
    static void purge();

    bool init() override;
    // Builds the hero of record `heroId` (1-based). `inBattle` false is the hero-selection
    // preview: no touches, no pick-up effects, no crazy-mode timer. A bad id is logged and
    // leaves a bare plane without guns.
    void setAttributes(int heroId, bool inBattle);

    // The node everything visible hangs under; its position is the hero's position.
    kite::Node* getPlane() const { return m_plane; }
    const HeroAttributes& getAttributes() const { return m_attributes; }
    const PlaneAttributes& getWeaponSet() const { return m_weaponSet; }
    bool isInBattle() const { return m_inBattle; }

    // Shooting: every formation of the current level and every wingman. The argument plays
    // no part (timer signature).
    void startHeroShooting(float dt);
    void stopHeroShooting();
    // The "power_up" handler: one level up; the top level starts the crazy mode.
    void changeHeroBullet();
    // End of the crazy mode: one level down.
    void backBullet(float dt);
    // The "bomb_up" handler: the pick-up animation only; the item raises the bomb count.
    void eatBomb();
    int getPowerLevel() const { return m_powerLevel; }
    bool isCrazy() const;
    bool areAllLevelsBuilt() const { return m_allLevelsBuilt; }
    bool isTransformPlayed() const { return m_transformPlayed; }
    // 130, 150 or 170 by hero: the frame where the crazy-mode transform ends.
    int getTransformEndFrame() const { return m_transformEndFrame; }
    // The last transform played on the hero node, or nullptr.
    kite::ActionTimeline* getTransformTimeline() const { return m_transformTimeline.get(); }

    // While a boss warning runs the hero does not start shooting.
    void setWarning(bool warning) { m_warning = warning; }
    bool getWarning() const { return m_warning; }
    // 1: protected (the collision pass ignores hits), 0: normal.
    void setState(int state) { m_state = state; }
    int getState() const { return m_state; }
    void changeState(float dt);
    void setDead(bool dead) { m_dead = dead; }
    bool isDead() const { return m_dead; }

    // Sets both the hit points and their maximum.
    void setHP(int hp);
    // Hit points in percent of the maximum, truncated: 19 of 1000 reads 1.
    int getHP() const;
    int getRawHP() const { return m_hp; }
    int getMaxHP() const { return m_maxHp; }
    // One hit: vibration, the "shake" event, a crack, the danger overlay. True when the hit
    // points fell below zero; they are then held at 0.
    bool subHP(int damage);
    // A ram: a third of the maximum, truncated.
    bool subCollideHP();
    void zeroHP() { m_hp = 0; }
    bool isDangerShown() const { return m_dangerShown; }

    // The 50 x 50 box centred on the plane.
    kite::Rect getBBox() const;
    void showShield(bool show);
    bool isShieldShown() const;

    // Start of a life: silent during the fly-in, guns after 1 s, protected for 2 s.
    void born();
    void win();
    void moveAfterWin(float dt);
    void sendSuccess();

    // The glow of a collected crystal, at most once a second.
    void addGoldEffect();
    void changeEatGoldState(float dt);
    bool isGoldEffectOn() const { return m_goldEffectOn; }

    // Wingmen: one `EnemyPlane` per entry of the hero's wing list, beside the plane.
    void setWingAttributes();
    void createWingMan();
    void wingMove(const kite::Vec2& position);
    void setAllPosition(const kite::Vec2& position);
    const std::vector<WingAttributes>& getWingAttributes() const { return m_wingAttributes; }
    const kite::Vector<EnemyPlane*>& getWingmen() const { return m_wingmen; }

    // The relative finger drag, clamped to the visible area and kept off the HUD's corner buttons.
    void bindListener();
    bool onTouchBegan(kite::Touch* touch, kite::Event* event);
    void onTouchMoved(kite::Touch* touch, kite::Event* event);
    void onTouchEnded(kite::Touch* touch, kite::Event* event);
    // Whether the drag listener is registered (after the fly-in, until the fly-out).
    bool isTouchBound() const;

    // The battle's record for the run report, kept across rebirths (`purge` hands it to the fresh
    // instance, so call these on `getInstance()`). The collision pass calls `noteDeath` for every
    // death and `noteRebirth` when a spare life brings the hero back; the battle scene calls
    // `noteRebirth` on a revive and `resetBattleRecord` at its start.
    void noteDeath() { ++m_deaths; }
    void noteRebirth() { ++m_rebirths; }
    int getDeathCount() const { return m_deaths; }
    int getRebirthCount() const { return m_rebirths; }
    void resetBattleRecord();

    kite::Node* getHeroNode() const { return m_heroNode; }
    kite::Node* getDangerNode() const { return m_dangerNode; }
    kite::Node* getGlassLayer() const { return m_glassLayer; }
    kite::Node* getGoldEffectNode() const { return m_goldEffectNode; }
    kite::Node* getWingContainer() const { return m_wingContainer; }

private:
    static HeroPlane* m_sharePlane;

    // Set-up steps (HeroPlane.cpp).
    bool loadHero(int heroId);
    void createPlaneNode();
    void createHeroNode();
    void createShield();
    void flyIn();
    void createDanger();
    void listenToPickups();
    void createEffectLayers();

    // Weapons (HeroPlaneWeapons.cpp).
    // Loads weapon set `plane_id[level]` into the current weapon set; false (logged) if missing.
    bool selectWeaponSet(int level);
    // Starts or stops every formation of the current level.
    void setLevelShooting(bool on);
    void buildLevel(int level);
    void switchWingmenBack(int level);
    void startCrazyMode();
    void playTransform(int startFrame, int endFrame, float speed);
    void addCrazyOverlay();
    int lastLevel() const { return static_cast<int>(m_attributes.plane_id.size()) - 1; }
    int wingPlaneId(const WingAttributes& wing, int level) const;

    // Effects (HeroPlaneEffects.cpp).
    void playPickupEffect(const char* file, int tag);
    void addCrack();
    void updateDanger();
    void playSound(const char* file) const;

    kite::Node* m_plane = nullptr; // Children of the hero object or the plane node from here on.
    kite::Node* m_wingContainer = nullptr;
    kite::Node* m_heroNode = nullptr;
    kite::Sprite* m_shield = nullptr;
    kite::Node* m_dangerNode = nullptr;
    kite::Node* m_glassLayer = nullptr;
    kite::Node* m_goldEffectNode = nullptr;
    kite::Vec2 m_planeCentre;

    HeroAttributes m_attributes;
    PlaneAttributes m_weaponSet;
    std::vector<WingAttributes> m_wingAttributes;
    kite::Vector<EnemyPlane*> m_wingmen;
    kite::Size m_boxSize;
    std::string m_heroScenePath;
    kite::RefPtr<kite::ActionTimeline> m_transformTimeline;
    kite::RefPtr<kite::EventListenerTouchOneByOne> m_touchListener;

    int m_powerLevel = 0;
    bool m_warning = false;
    int m_hp = 0;
    int m_maxHp = 0;
    float m_flyInTime = 1;
    int m_state = 1;
    bool m_dead = false;
    bool m_allLevelsBuilt = false;
    bool m_transformPlayed = false;
    bool m_dangerShown = false;
    bool m_goldEffectOn = false;
    int m_transformEndFrame = 130;
    bool m_inBattle = false;
    int m_deaths = 0;
    int m_rebirths = 0;
};
