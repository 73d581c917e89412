// A boss's set-up, warning, entry, health bar, damage and change of form. The flight and the
// death are in BossPlaneFlight.cpp.
#include "battle/planes/BossPlane.h"

#include "battle/art/EffectManager.h"
#include "battle/bullets/BulletManager.h"
#include "battle/collision/CollisionManager.h"
#include "battle/planes/BossRecord.h"
#include "battle/planes/HeroPlane.h"
#include "battle/scene/DrawnBounds.h"
#include "bulletType/BulletType.h"
#include "bulletType/BulletTypeLaser.h"
#include "bulletType/FormationKind.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/AudioEngine.h"
#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/Log.h"
#include "kite/Random.h"
#include "kite/SceneReader.h"
#include "kite/Timeline.h"
#include "kite/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Builds a boss and drives it from its warning to the start of its death. init() copies the
// records, starts the warning and queues two parallel action sequences; one ends by starting the
// guns and the per-frame update, the other by building the health bar. After that hurt() drains
// the hit points and, at the end of the first form, calls changeStage(), which leads back to
// addBossUpdate() when the change is over. m_formIndex selects the gun tags, the bar and the
// collision rectangle, and m_invulnerable closes hurt() during the entry and the change.
const char* const kHPBarFile = "battle1/NodeBossHP.csb";
const char* const kBarNames[] = {"LoadingBar_xt1", "LoadingBar_xt2"};

std::string bossScenePath(int sceneId) {
    char path[64];
    std::snprintf(path, sizeof(path), "fighters/boss%d/NodeBoss%d.csb", sceneId, sceneId);
    return path;
}

// How far the boss's art reaches either side of its centre at `scale`, in either form: the
// sweep turns where the wider form would touch the screen's edge. Measured on a tree of its
// own so the boss's timeline keeps its state.
float drawnHalfWidth(const std::string& path, float scale) {
    kite::Node* probe = kite::SceneReader::createNode(path);
    if (!probe)
        return 0;
    probe->setScale(scale);
    float half = 0;
    const auto measure = [probe, &half] {
        const kite::Rect r = drawnBounds(probe);
        // The side that reaches farther counts: a box from x = -120 to 90 gives 120. Including the
        // earlier value keeps the wider of the two poses.
        half = std::max({half, -r.getMinX(), r.getMaxX()});
    };
    measure();
    if (kite::ActionTimeline* timeline = kite::SceneReader::createTimeline(path)) {
        probe->runAction(timeline);
        // The last frame of the timeline stands for the second form; the first measure() took the
        // pose the node is created with.
        timeline->gotoFrameAndPause(timeline->getDuration());
        measure();
        probe->stopAllActions();
    }
    return half;
}

} // namespace

BossPlane* BossPlane::create(int bossId) {
    return kite::createAutoreleased<BossPlane>(bossId);
}

BossPlane* BossPlane::launch(int bossId, kite::Node* container, int z) {
    if (!container)
        return nullptr;
    BossPlane* boss = create(bossId);
    if (!boss)
        return nullptr;
    container->addChild(boss, z);
    CollisionManager::getInstance()->addBossPlane(boss);
    // A boss made with create() alone has no record, which is why the later uses of m_record test
    // it.
    boss->m_record = BossRecord::of(container);
    boss->m_record->noteCalled();
    return boss;
}

// The order matters: everything after loadRecord() reads m_boss or m_form, and the explosion node
// must exist before createBossAction() places it.
bool BossPlane::init(int bossId) {
    if (!kite::Sprite::init() || !loadRecord(bossId))
        return false;
    m_explosionNode = kite::Node::create();
    addChild(m_explosionNode, kExplosionZ);
    m_damageFire.fill(false);
    m_redFlash = false;
    m_secondFormReached = false;
    // No spark before the first reset.
    m_hitEffectCounter = 5;
    // The record's HP times the level's and the wave's ratios, exact and rounded once.
    m_hp = DataManager::getInstance()->getEnemyHP(m_form.HP);
    // The first form's figure serves both forms: hurt() refills from it, and loadForm() does not
    // touch it.
    m_maxHp = m_hp;

    createBossAction();
    m_killState = false;
    createAnimation();
    // The record holds milliseconds: a delay_time of 3000 ends the warning after 3 seconds, the
    // same wait that createBossAction() puts before the flight in.
    scheduleOnce(&BossPlane::removeSelf, static_cast<float>(m_boss.delay_time) / 1000.0f);
    // The hero stays silent until addBossUpdate() releases it, at the same point where the boss
    // becomes vulnerable.
    holdHeroFire(true);
    m_powerItemTimer = 0;
    m_powerItemInterval = kPowerItemInterval;
    m_invulnerable = true;
    schedule(&BossPlane::removeEffect, kHitEffectPeriod);
    DataManager::getInstance()->setBossExist(true);
    kite::AudioEngine::getInstance()->stopBackgroundMusic();
    playMusic("sound/warning.ogg");
    return true;
}

bool BossPlane::loadRecord(int bossId) {
    if (bossId < 1 || bossId > static_cast<int>(g_bossAttributes.size())) {
        kite::log("BossPlane: config/BossPlane.json has no boss %d (%zu records)", bossId,
                  g_bossAttributes.size());
        return false;
    }
    // This is a copy because setKilled() cuts the velocity in it; the shared table must keep its
    // value for the next boss with this id.
    m_boss = g_bossAttributes[static_cast<size_t>(bossId - 1)];
    if (m_boss.plane_id.empty()) {
        kite::log("BossPlane: config/BossPlane.json boss %d: \"plane_id\" is empty", bossId);
        return false;
    }
    if (!loadForm(0))
        return false;
    // A bad second form does not stop the boss from being built: hasForm(1) stays false, and
    // hurt() then treats the first form as the last.
    if (m_boss.plane_id.size() > 1 && !hasForm(1))
        kite::log("BossPlane: config/BossPlane.json boss %d: \"plane_id\"[1] = %d is not in "
                  "config/EnemyPlane.json; the boss has one form",
                  bossId, m_boss.plane_id[1]);
    return true;
}

// Checks both links of the chain: the form has an entry in plane_id, and that entry is a 1-based
// id within the plane table. With 50 planes, ids 1 and 50 pass while 0 and 51 fail.
bool BossPlane::hasForm(int formIndex) const {
    if (formIndex < 0 || formIndex >= static_cast<int>(m_boss.plane_id.size()))
        return false;
    const int planeId = m_boss.plane_id[static_cast<size_t>(formIndex)];
    return planeId >= 1 && planeId <= static_cast<int>(g_planeAttributes.size());
}

bool BossPlane::loadForm(int formIndex) {
    // On failure m_form keeps the weapon set it had.
    if (!hasForm(formIndex)) {
        kite::log("BossPlane: config/BossPlane.json boss %d: \"plane_id\"[%d] names no record of "
                  "config/EnemyPlane.json (%zu records)",
                  m_boss.id, formIndex, g_planeAttributes.size());
        return false;
    }
    m_form = g_planeAttributes[static_cast<size_t>(m_boss.plane_id[static_cast<size_t>(formIndex)] - 1)];
    return true;
}

void BossPlane::createAnimation() {
    getEventDispatcher()->dispatchCustomEvent("warning");
}

// The boss itself stays. This timed callback ends the warning begun by init() and replaces its
// music with the boss's own.
void BossPlane::removeSelf(float) {
    getEventDispatcher()->dispatchCustomEvent("removeWarning");
    kite::AudioEngine::getInstance()->stopBackgroundMusic();
    playMusic("sound/boss.ogg");
}

void BossPlane::loadBossNode() {
    const std::string path = bossScenePath(m_boss.boss_id);
    m_bossNode = kite::SceneReader::createNode(path);
    kite::ActionTimeline* timeline = kite::SceneReader::createTimeline(path);
    // The length is kept even when the node is missing, since changeStage() then uses it as a
    // plain delay.
    m_transformFrames = timeline ? timeline->getDuration() : 0;
    if (!m_bossNode) {
        // Logged by the reader; the fight goes on with an invisible boss, whose change of form
        // takes as long as the file's timeline says.
        m_bossNode = kite::Node::create();
        return;
    }
    if (timeline) {
        m_timeline = timeline;
        m_bossNode->runAction(timeline);
    }
}

// Two nodes share the boss's position: m_body is invisible and is the one sweep() reads, while
// m_bossNode carries the art. Both run the same entry steps so that they arrive together. The
// explosion node has no entry of its own and catches up in the first updateBoss().
void BossPlane::createBossAction() {
    m_body = kite::Sprite::create();
    m_body->setVisible(false);
    loadBossNode();
    const float scale = static_cast<float>(m_boss.scales) / 100.0f;
    m_bossNode->setScale(scale);
    // The table's width is the hit box; wings may reach further, and no part of the boss
    // leaves the screen (up to half of it, for art wider than the screen).
    const int tableHalf = static_cast<int>(m_boss.width1 / 2.0 * m_boss.scales / 100.0);
    const int artHalf = static_cast<int>(std::lround(drawnHalfWidth(bossScenePath(m_boss.boss_id), scale)));
    // For example, a width1 of 300 at scales 80 gives tableHalf 120; with artHalf 150 on a screen
    // 640 wide the result is min(150, 320) = 150.
    m_halfWidth = std::min(std::max(tableHalf, artHalf), static_cast<int>(g_visibleSize.width / 2));

    const float w = g_visibleSize.width;
    const float h = g_visibleSize.height;
    const float x = static_cast<float>(m_boss.x) / 100.0f * w;
    const kite::Vec2 start(x, kStartHeightShare * h);
    m_body->setPosition(start);
    m_bossNode->setPosition(start);
    m_explosionNode->setPosition(start);
    // With a draw between 0 and 1, anything below 0.5 starts the sweep to the right and the rest
    // to the left.
    m_direction = 100 * kite::Random::getInstance().uniform() < 50 ? 1 : -1;

    const kite::Vec2 stop(x, static_cast<float>(m_boss.y) / 100.0f * h);
    auto* wait = kite::DelayTime::create(static_cast<float>(m_boss.delay_time) / 1000.0f);
    auto* enter = kite::MoveTo::create(kEntrySeconds, stop);
    auto* pause = kite::DelayTime::create(kEntryPause);
    m_body->runAction(
        kite::Sequence::create({wait, enter, pause, kite::CallFunc::create([this] { addBossUpdate(); })}));
    m_bossNode->runAction(kite::Sequence::create(
        {wait->clone(), enter->clone(), pause->clone(), kite::CallFunc::create([this] { initHPBar(); })}));

    addChild(m_body);
    addChild(m_bossNode);
    // The fires hang under the boss node so that they move, turn and shrink with the picture, and
    // so that hurt() can clear them in one call.
    m_fireNode = kite::Node::create();
    m_bossNode->addChild(m_fireNode, kFireZ);
}

// Runs at the end of the entry and again at the end of the change of form, and undoes what both
// set up: the boss can be hurt and the hero may fire. The guns' tags start at 100 for the first
// form and 200 for the second, where stopBossShooting() looks for them.
void BossPlane::addBossUpdate() {
    BulletManager::getInstance()->create(this, m_boss.plane_id[static_cast<size_t>(m_formIndex)],
                                         kEntityEnemy, false, kGunTagBase + kGunTagStep * m_formIndex);
    schedule(&BossPlane::updateBoss, 0);
    m_invulnerable = false;
    holdHeroFire(false);
}

void BossPlane::initHPBar() {
    m_hpBar = kite::SceneReader::createNode(kHPBarFile);
    if (!m_hpBar)
        m_hpBar = kite::Node::create(); // Logged by the reader.
    m_hpBar->setPosition(g_visibleSize.width / 2, g_visibleSize.height - kBarTopMargin);
    addChild(m_hpBar);
    for (size_t form = 0; form < m_bars.size(); ++form) {
        m_bars[form] = m_hpBar->getChildByName<kite::ui::LoadingBar*>(kBarNames[form]);
        // The empty node used for a missing file has no children, and that case is already logged,
        // so only a file that lacks the named bar is reported here.
        if (!m_bars[form] && m_hpBar->getChildrenCount() > 0)
            kite::log("BossPlane: %s has no loading bar \"%s\"", kHPBarFile, kBarNames[form]);
    }
    m_marker = kite::Node::create();
    if (EffectManager* glow = EffectManager::create(kEffectBossBar, kite::Vec2(0, 0), kMarkerLifetime))
        m_marker->addChild(glow);
    // This is the place showPercent(100) would give: half of 347, or 173.5 units right of the
    // bar's middle.
    m_marker->setPosition(kBarWidth * 0.5f, 0);
    m_hpBar->addChild(m_marker, kMarkerZ);
}

kite::ui::LoadingBar* BossPlane::getBar(int form) const {
    return form >= 0 && form < static_cast<int>(m_bars.size()) ? m_bars[static_cast<size_t>(form)] : nullptr;
}

void BossPlane::showPercent(float percent) {
    if (kite::ui::LoadingBar* bar = getBar(m_formIndex))
        bar->setPercent(percent);
    // Positions are relative to the bar's middle: 100 percent gives 173.5, 50 gives 0 and 20 gives
    // -104.1.
    if (m_marker)
        m_marker->setPosition((percent - 50) * kBarWidth * 0.01f, 0);
}

// The result only tells the caller that the boss is beaten; the death itself begins with
// setKilled(). Damage equal to the remaining hit points already ends the form, because the test
// below is strict.
bool BossPlane::hurt(int damage, const kite::Vec2& hitPoint) {
    if (m_invulnerable)
        return false;
    if (damage < m_hp) {
        m_hp -= damage;
        addHitEffect(hitPoint);
        // The casts come before the division: 300 of 400 gives 75, where whole numbers would give
        // 0.
        const float percent = static_cast<float>(m_hp) / static_cast<float>(m_maxHp) * 100.0f;
        showPercent(percent);
        flashRed();
        lightDamageFires(percent);
        return false;
    }
    const bool lastForm = m_secondFormReached || !hasForm(1);
    // The bar must be set before changeStage() raises m_formIndex, or getBar() would pick the
    // second form's bar.
    if (kite::ui::LoadingBar* bar = getBar(m_formIndex))
        bar->setPercent(kEmptyBarPercent);
    if (lastForm)
        return true;
    // The first form is over: whatever the hit had left is lost.
    if (m_marker)
        m_marker->setPosition(kBarWidth * -0.5f, 0);
    m_secondFormReached = true;
    // The boss holds its position during the change; addBossUpdate() schedules the flight again.
    unschedule(&BossPlane::updateBoss);
    changeStage();
    m_hp = m_maxHp;
    holdHeroFire(true);
    // Old flames go and all four thresholds are armed again, so the second form starts unburnt and
    // lights its own fires.
    m_fireNode->removeAllChildren();
    m_damageFire.fill(false);
    return false;
}

void BossPlane::flashRed() {
    if (m_redFlash)
        return;
    m_redFlash = true;
    // The guard above keeps flashes from overlapping. The flag is cleared only when the sequence
    // ends, so flashes start at least 0.2 + 0.2 + 1.0 = 1.4 seconds apart.
    m_bossNode->runAction(kite::Sequence::create(
        {kite::TintTo::create(kFlashSeconds, 255, 0, 0), kite::TintTo::create(kFlashSeconds, 255, 255, 255),
         kite::DelayTime::create(kFlashPause), kite::CallFunc::create([this] { changeColorState(); })}));
}

void BossPlane::changeColorState() {
    m_redFlash = false;
}

// One heavy hit can cross several thresholds: falling from 90 to 35 percent lights the fires of
// 80, 60 and 40 in a single call. Exactly 80 percent lights none.
void BossPlane::lightDamageFires(float percent) {
    for (size_t i = 0; i < kFireThresholds.size(); ++i) {
        if (percent < static_cast<float>(kFireThresholds[i]) && !m_damageFire[i]) {
            m_damageFire[i] = true;
            showDamageFire();
        }
    }
}

void BossPlane::showDamageFire() {
    const kite::Rect area = formArea(m_secondFormReached ? 1 : 0);
    kite::Random& random = kite::Random::getInstance();
    const float r1 = random.uniform();
    const float r2 = random.uniform();
    const float w = area.size.width;
    // Across, the fire keeps to the middle 60 percent of the form: an origin of -100 and a width
    // of 200 give x from -60 to 60 for draws between 0 and 1. Upwards it may use the full height.
    const kite::Vec2 at(area.origin.x + 0.2f * w + r1 * 0.6f * w, area.origin.y + r2 * area.size.height);
    if (EffectManager* fire = EffectManager::create(kEffectBossFire, at, kFireLifetime))
        m_fireNode->addChild(fire, kFireZ);
}

// The guns must be stopped first, because stopBossShooting() reads m_form and m_formIndex, and
// both move on to the second form further down. The delayed addBossUpdate() relies on the new
// index for its guns.
void BossPlane::changeStage() {
    stopBossShooting();
    if (m_timeline) {
        m_timeline->setLastFrameCallFunc([this] {
            m_timeline->clearLastFrameCallFunc();
            addBossUpdate();
        });
        m_timeline->gotoFrameAndPlay(0, false);
    } else {
        // Without a picture to play the timeline on, the change still takes as long as the
        // timeline would have. Without a timeline either, the delay is 0.
        const float seconds = static_cast<float>(m_transformFrames) / kite::ActionTimeline::kFramesPerSecond;
        m_bossNode->runAction(kite::Sequence::create(
            {kite::DelayTime::create(seconds), kite::CallFunc::create([this] { addBossUpdate(); })}));
    }
    ++m_formIndex;
    loadForm(m_formIndex);
    m_invulnerable = true;
    // The record counts forms from 1, so index 1 is noted as form 2.
    if (m_record)
        m_record->noteForm(m_formIndex + 1);
}

// Walks the formations of the current form and finds each gun by the tag it was created with.
// Lasers and ordinary guns have different stop calls, so the formation's kind decides the cast; a
// gun that is no longer there gives a null pointer and is skipped.
void BossPlane::stopBossShooting() {
    for (size_t i = 0; i < m_form.bullet_formation_id.size(); ++i) {
        kite::Node* gun = getChildByTag(kGunTagBase + kGunTagStep * m_formIndex + static_cast<int>(i));
        if (isLaserFormation(m_form.bullet_formation_id[i])) {
            if (auto* laser = dynamic_cast<BulletTypeLaser*>(gun))
                laser->stopLaserShooting();
        } else if (auto* bullets = dynamic_cast<BulletType*>(gun)) {
            bullets->stopShootingBullet();
        }
    }
}

void BossPlane::setKilled() {
    m_killState = true;
    stopBossShooting();
    // The cast drops the fraction: 124 becomes 24. The update keeps running after the kill, so
    // both the sweep and the sinking use this lower speed.
    m_boss.velocity = static_cast<int>(m_boss.velocity * BossDeath::kVelocityShare);
    m_death.start();
    if (m_hpBar)
        m_hpBar->setVisible(false);
    if (m_record)
        m_record->noteKill(static_cast<long long>(kite::Director::getInstance()->getTotalFrames()));
}

void BossPlane::addHitEffect(const kite::Vec2& hitPoint) {
    // A point of (0, 0) draws nothing. After a spark the counter blocks further ones until the
    // next removeEffect() tick clears it.
    if (hitPoint == kite::Vec2(0, 0) || m_hitEffectCounter != 0)
        return;
    m_hitEffectCounter = 1;
    EffectManager::showHitSpark(hitPoint, kHitEffectLifetime);
}

void BossPlane::removeEffect(float) {
    m_hitEffectCounter = 0;
}

kite::Rect BossPlane::formArea(int form) const {
    if (form == 0)
        return kite::Rect(static_cast<float>(m_boss.originX1), static_cast<float>(m_boss.originY1),
                          static_cast<float>(m_boss.width1), static_cast<float>(m_boss.height1));
    return kite::Rect(static_cast<float>(m_boss.originX2), static_cast<float>(m_boss.originY2),
                      static_cast<float>(m_boss.width2), static_cast<float>(m_boss.height2));
}

kite::Rect BossPlane::getCollideRect() const {
    kite::Rect rect = formArea(m_formIndex);
    // Only the origin moves: a form at (-100, -50) with the boss at (320, 800) gives (220, 750).
    // The size stays as the table has it.
    rect.origin = rect.origin + m_bossNode->getPosition();
    return rect;
}

void BossPlane::holdHeroFire(bool hold) {
    // The boss can outlive the hero or start without one; there is then nothing to hold or
    // release.
    if (!HeroPlane::hasInstance())
        return;
    HeroPlane* hero = HeroPlane::getInstance();
    if (hold) {
        hero->stopHeroShooting();
        hero->setWarning(true);
    } else {
        hero->startHeroShooting(0);
        hero->setWarning(false);
    }
}

void BossPlane::playMusic(const char* file) {
    if (!DataManager::getInstance()->getMuteState())
        kite::AudioEngine::getInstance()->playBackgroundMusic(file, true);
}

void BossPlane::playEffect(const char* file) {
    if (!DataManager::getInstance()->getMuteState())
        kite::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}
