// The battle HUD, on top of every battle: hit points, lives, score, gold, bombs and shields
// read from the game data every frame, the pause, bomb and shield controls with their
// cool-down dials, each hero's bomb, the boss warning, and the stills behind the pause and
// tutorial scenes. Depends on `DataManager`, the hero plane, the effects, the screen capture,
// `HudWeapons` (the collision manager's weapons) and `HudScenes` (the pushed scenes).
#pragma once

#include "battle/hud/HudWeapons.h"

#include "kite/Layer.h"
#include "kite/RefPtr.h"
#include "kite/Texture2D.h"
#include "kite/Vec2.h"

#include <memory>
#include <string>

namespace kite {
class Event;
class ProgressTimer;
class Sprite;
class Touch;
namespace ui {
class Button;
class LoadingBar;
class TextBMFont;
} // namespace ui
} // namespace kite

class GameSceneUI : public kite::Layer {
public:
    // Children of the HUD.
    static constexpr int kBombAnimTag = 90;
    static constexpr int kBombAnimZ = 2;
    static constexpr int kBlackHoleZ = 1;
    static constexpr int kBlackHoleLightZ = 2;
    static constexpr int kWarningTag = 55;
    static constexpr int kWarningZ = 10;
    // The bomber inside the bomb holder; once it turns to leave it carries `kLeavingBomberTag`,
    // so that a bomber of the next bomb can arrive before it has gone.
    static constexpr int kBomberTag = 1;
    static constexpr int kLeavingBomberTag = 2;
    // Cool-downs in seconds; both controls also wait `kStartCooldown` when the battle starts.
    static constexpr float kStartCooldown = 1;
    static constexpr float kShieldCooldown = 1;
    static constexpr float kBombCooldown = 5;
    // The barrage: a call every `kBarrageInterval` seconds, `kBarrageCalls` in all.
    static constexpr float kBarrageInterval = 0.2f;
    static constexpr int kBarrageCalls = 16;
    // The black hole: a pull at once, then `kBlackHolePulls` more, one every `kBlackHoleInterval`.
    static constexpr float kBlackHoleInterval = 0.3f;
    static constexpr int kBlackHolePulls = 11;
    // The point the tutorial overlay of a battle step is opened with.
    static const kite::Vec2 kGuidePoint;

    // `controls` false is the still HUD of the pause and lose screens: the counters of the
    // moment, no controls, no events and no updates. Level `tollgate` (1-based) names the
    // layout; a missing layout or widget is logged and left out.
    static GameSceneUI* create(int tollgate, bool controls);
    virtual bool init(int tollgate, bool controls);
    void initUI();

    void setHP(float percent);
    void setBomb(int bombs);
    void setShield(int shields);
    void setScore(int score);
    void setGold(int gold);
    void setHero(int lives);
    // The counters from the game data, and the hero's shield icon while shields are left.
    void update(float dt) override;

    // Touch handlers; the point is taken in the button's own coordinates. The bomb never
    // claims its touch, so the same touch also reaches the hero's drag; the pause area
    // reaches a button width beyond each side of the button.
    bool onTouchBomb(kite::Touch* touch, kite::Event* event);
    bool onTouchPause(kite::Touch* touch, kite::Event* event);
    bool onTouchShield(kite::Touch* touch, kite::Event* event);
    // With a bomb (shield) left and its dial run out; otherwise nothing happens.
    void onBomb();
    void onShield();
    // Captures the battle for the pause screen, or (on "guide") for the tutorial overlay.
    void onCaptured();
    void onGuide();
    void afterCaptured(bool success, kite::Texture2D* texture);
    void afterGuide(bool success, kite::Texture2D* texture);
    // On "warning" and "removeWarning": the boss warning (tag `kWarningTag`).
    void onWarning();
    void onRemoveWarning();

    void resetShieldState() { m_shieldReady = false; }
    void setShieldState() { m_shieldReady = true; }
    void resetBombState() { m_bombReady = false; }
    void setBombState() { m_bombReady = true; }
    bool isShieldReady() const { return m_shieldReady; }
    bool isBombReady() const { return m_bombReady; }

    // The bombs' steps (GameSceneUIBombs.cpp).
    void showBombPlane();
    void showBombs(float dt);
    void showBlackHoleLight(float dt);
    void blackHoleAction(float dt);
    // Removes `node` and ends the bomber sweep, unless a newer bomber has arrived.
    void removeBombPlane(kite::Node* node);
    void removeBombAnim(float dt);
    void leave(float dt);
    // The band of the screen the barrage strikes `seconds` after the bomb: 0 to 4 upwards in
    // steps of about 0.6 s, and 0 again after about 3 s.
    static int barrageBand(float seconds);

    // The collision manager's weapons by default; a test puts a recorder here.
    void setWeapons(std::unique_ptr<HudWeapons> weapons);

    int getTollgateIndex() const { return m_tollgateIndex; }
    bool hasControls() const { return m_controls; }
    // The laid-out scene file, or an empty node when it could not be loaded.
    kite::Node* getLayout() const { return m_layout; }
    kite::ui::LoadingBar* getHPBar() const { return m_hpBar; }
    kite::ui::Button* getPauseButton() const { return m_pauseButton; }
    kite::ui::Button* getBombButton() const { return m_bombButton; }
    kite::ui::Button* getShieldButton() const { return m_shieldButton; }
    // The dials exist with controls only, and only where the layout has their holders.
    kite::ProgressTimer* getShieldDial() const { return m_shieldDial; }
    kite::ProgressTimer* getBombDial() const { return m_bombDial; }
    kite::Node* getBombHolder() const { return m_bombHolder; }
    float getBarrageTimer() const { return m_barrageTimer; }
    kite::Texture2D* getCaptureTexture() const { return m_captureTexture.get(); }

private:
    using TouchHandler = bool (GameSceneUI::*)(kite::Touch*, kite::Event*);
    using StateStep = void (GameSceneUI::*)();
    using CaptureStep = void (GameSceneUI::*)(bool, kite::Texture2D*);

    static kite::Vec2 screenCentre();

    // Layout (GameSceneUI.cpp).
    void loadLayout();
    template <class Widget> Widget* findWidget(const char* name);
    void listenToButton(kite::ui::Button* button, TouchHandler handler);
    void listenTo(const char* eventName, void (GameSceneUI::*handler)());
    kite::ProgressTimer* createDial(const char* holderName, bool reverse);
    // Runs `reset`, empties the dial from full over `seconds`, then runs `set`.
    void runDial(kite::ProgressTimer* dial, float seconds, StateStep reset, StateStep set);
    void showCounters();
    void showText(kite::ui::TextBMFont* label, const char* format, int value);
    void capture(bool& pending, CaptureStep done);
    // Pushes `scene` over the battle; without one the HUD shows again and the battle goes on.
    void pushOverBattle(kite::Scene* scene, const std::string& what);

    // Bombs (GameSceneUIBombs.cpp).
    void playHeroBombAnimation(int heroIndex);
    void startMissileBarrage();
    void startBomberSquadron();
    void addEscorts(kite::Sprite* bomberImage);
    void startBlackHole();
    void addEffect(int effectId, const kite::Vec2& position, float lifetime, int z);

    int m_tollgateIndex = 1;
    bool m_controls = false;
    std::string m_layoutFile;
    // Children of the HUD or of its layout from here on.
    kite::Node* m_layout = nullptr;
    kite::ui::LoadingBar* m_hpBar = nullptr;
    kite::ui::TextBMFont* m_scoreLabel = nullptr;
    kite::ui::TextBMFont* m_shieldLabel = nullptr;
    kite::ui::TextBMFont* m_bombLabel = nullptr;
    kite::ui::TextBMFont* m_heroLabel = nullptr;
    kite::ui::TextBMFont* m_goldLabel = nullptr;
    kite::ui::Button* m_pauseButton = nullptr;
    kite::ui::Button* m_bombButton = nullptr;
    kite::ui::Button* m_shieldButton = nullptr;
    kite::ProgressTimer* m_shieldDial = nullptr;
    kite::ProgressTimer* m_bombDial = nullptr;
    kite::Node* m_bombHolder = nullptr;

    bool m_shieldReady = false;
    bool m_bombReady = false;
    float m_barrageTimer = 0;
    // A capture is asked at most once until it is delivered, so a double tap pushes one scene.
    bool m_pauseCapturePending = false;
    bool m_guideCapturePending = false;
    kite::RefPtr<kite::Texture2D> m_captureTexture;
    std::unique_ptr<HudWeapons> m_weapons = std::make_unique<HudWeapons>();
};
