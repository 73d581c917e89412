// A boss: the end of a campaign level and each opponent of the boss rush. A warning announces
// it; it flies in, sweeps the top of the screen firing the guns of its first form, turns into
// its second form when the first health bar is empty, burns as it loses hit points and dies in
// a long sinking, spinning, darkening sequence. The wave schedulers call it, the collision pass
// hurts, kills and pays it. Depends on the config tables, `DataManager`, the bullet and
// collision managers, the hero plane, the effects and the boss's scene files (a missing one
// leaves the boss invisible; the fight runs all the same).
#pragma once

#include "battle/planes/BossDeath.h"
#include "data/PlaneRecords.h"

#include "kite/Rect.h"
#include "kite/RefPtr.h"
#include "kite/Sprite.h"
#include "kite/Vec2.h"

#include <array>

namespace kite {
class ActionTimeline;
namespace ui {
class LoadingBar;
}
} // namespace kite

class BossRecord;

class BossPlane : public kite::Sprite {
public:
    // Children of the boss.
    static constexpr int kExplosionZ = 6;
    // Inside the boss node.
    static constexpr int kFireZ = 10;
    // The guns of form f carry the tags 100 + 100 f + i.
    static constexpr int kGunTagBase = 100;
    static constexpr int kGunTagStep = 100;
    // The health bar: its width, its distance below the top of the screen, the marker's z.
    static constexpr float kBarWidth = 347;
    static constexpr float kBarTopMargin = 60;
    static constexpr int kMarkerZ = 10;
    static constexpr float kMarkerLifetime = 100000;
    // What a bar shows when its form is over.
    static constexpr float kEmptyBarPercent = 1;
    // The entry: from 1.5 screen heights, 2.5 s to the stop, 1 s before the guns start.
    static constexpr float kStartHeightShare = 1.5f;
    static constexpr float kEntrySeconds = 2.5f;
    static constexpr float kEntryPause = 1.0f;
    // A hit spark shows at most once per period.
    static constexpr float kHitEffectPeriod = 0.25f;
    static constexpr float kHitEffectLifetime = 0.5f;
    // The red flash: to red, back to white, and a pause before the next may start.
    static constexpr float kFlashSeconds = 0.2f;
    static constexpr float kFlashPause = 1.0f;
    // The damage fires start below these percentages of the hit points, once each per form.
    static constexpr std::array<int, 4> kFireThresholds{80, 60, 40, 20};
    static constexpr float kFireLifetime = 100;
    // Boss rush: a power-up drops at the boss this often.
    static constexpr float kPowerItemInterval = 10;

    // Boss record `bossId` (1-based); nullptr (logged, naming the table and the key) when the
    // record or its first form is missing.
    static BossPlane* create(int bossId);
    virtual bool init(int bossId);
    // Creates boss `bossId` in `container` at `z`, registers it with the collision pass and notes
    // it in the container's `BossRecord`. nullptr (logged) when it cannot be built.
    static BossPlane* launch(int bossId, kite::Node* container, int z);

    // The node that carries the boss's position; the guns fire from it.
    kite::Sprite* getPlane() const { return m_body; }
    bool getKillState() const { return m_killState; }
    // The start of the death: the guns stop, the boss slows down and the health bar goes.
    void setKilled();
    // True when this hit kills the boss (in its last form; the hit points are then left as they
    // were). A hit that ends the first form only changes the form: the rest of it is lost.
    // Hits while the boss is invulnerable do nothing.
    bool hurt(int damage, const kite::Vec2& hitPoint);
    void addHitEffect(const kite::Vec2& hitPoint);
    void removeEffect(float dt);
    // The current form's rectangle, relative to the boss's position and not scaled.
    kite::Rect getCollideRect() const;
    int getGold1() const { return m_boss.gold1; }
    int getGold2() const { return m_boss.gold2; }

    // The steps of a boss's life, in order.
    void createAnimation();
    void removeSelf(float dt);
    void createBossAction();
    void addBossUpdate();
    void initHPBar();
    virtual void updateBoss(float dt);
    void changeStage();
    void stopBossShooting();
    void showDamageFire();
    void changeColorState();

    const BossAttributes& getAttributes() const { return m_boss; }
    // The weapon set of the current form.
    const PlaneAttributes& getFormAttributes() const { return m_form; }
    int getFormIndex() const { return m_formIndex; }
    int getHP() const { return m_hp; }
    int getMaxHP() const { return m_maxHp; }
    bool isSecondFormReached() const { return m_secondFormReached; }
    bool isInvulnerable() const { return m_invulnerable; }
    // +1 to the right, -1 to the left.
    int getDirection() const { return m_direction; }
    int getHalfWidth() const { return m_halfWidth; }
    // Design units per second; cut when the boss is killed.
    int getVelocity() const { return m_boss.velocity; }
    bool isDamageFireShown(size_t threshold) const { return m_damageFire.at(threshold); }
    bool isFlashing() const { return m_redFlash; }
    int getDeathFrame() const { return m_death.getFrame(); }
    int getDarkness() const { return m_death.getDarkness(); }
    float getPowerItemTimer() const { return m_powerItemTimer; }
    // True once the death is over, just before the boss leaves.
    bool isFinished() const { return m_finished; }

    kite::Node* getBossNode() const { return m_bossNode; }
    kite::Node* getExplosionNode() const { return m_explosionNode; }
    kite::Node* getFireNode() const { return m_fireNode; }
    // nullptr until the entry is over.
    kite::Node* getHPBar() const { return m_hpBar; }
    // The bar of form `form` (0 or 1); nullptr before the health bar or when the file lacks it.
    kite::ui::LoadingBar* getBar(int form) const;
    kite::Node* getMarker() const { return m_marker; }
    kite::ActionTimeline* getTimeline() const { return m_timeline.get(); }

private:
    // Copies the record and its first form; false (logged) when either is missing.
    bool loadRecord(int bossId);
    // Loads form `formIndex`'s weapon set; false (logged) when the record names none.
    bool loadForm(int formIndex);
    bool hasForm(int formIndex) const;
    void loadBossNode();
    // Set `form` (0 or 1) of the collision rectangle, relative to the boss.
    kite::Rect formArea(int form) const;
    void showPercent(float percent);
    void flashRed();
    void lightDamageFires(float percent);
    // The boss's position one frame on, kept on the screen.
    kite::Vec2 sweep(float dt);
    void stepDeath(kite::Vec2& position, float dt);
    void dropPowerItem(const kite::Vec2& position, float dt);
    // The end of the death: the next boss of the rush, or the campaign's reward.
    void finish();
    // The campaign's reward flight after its boss. Nothing yet.
    void showReward();
    // The hero stops firing and shows its warning state (`hold`), or fires again and leaves it.
    void holdHeroFire(bool hold);
    static void playMusic(const char* file);
    static void playEffect(const char* file);

    BossAttributes m_boss;
    PlaneAttributes m_form;
    int m_formIndex = 0;
    int m_hp = 0;
    int m_maxHp = 0;
    bool m_secondFormReached = false;
    bool m_invulnerable = true;
    bool m_killState = false;
    bool m_finished = false;
    int m_direction = 1;
    int m_halfWidth = 0;

    kite::Sprite* m_body = nullptr; // Children of the boss (or of its parts) from here on.
    kite::Node* m_bossNode = nullptr;
    kite::Node* m_explosionNode = nullptr;
    kite::Node* m_fireNode = nullptr;
    kite::Node* m_hpBar = nullptr;
    kite::Node* m_marker = nullptr;
    std::array<kite::ui::LoadingBar*, 2> m_bars{};
    kite::RefPtr<kite::ActionTimeline> m_timeline;
    // The length of the change of form, in frames.
    int m_transformFrames = 0;
    kite::RefPtr<BossRecord> m_record;

    std::array<bool, 4> m_damageFire{};
    bool m_redFlash = false;
    int m_hitEffectCounter = 0;
    BossDeath m_death;
    float m_powerItemTimer = 0;
    float m_powerItemInterval = kPowerItemInterval;
};
