// The battle HUD's bombs: each hero's animation, then the missile barrage (hero 3), the bomber
// squadron (hero 2) or the black hole (hero 1), fired through the HUD's weapons.
#include "battle/hud/GameSceneUI.h"

#include "battle/art/BattleArt.h"
#include "battle/art/EffectArt.h"
#include "battle/art/EffectManager.h"
#include "battle/planes/EnemyPlane.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/Log.h"
#include "kite/ProgressTimer.h"
#include "kite/Random.h"
#include "kite/Sprite.h"
#include "kite/ui/Helper.h"

#include <iterator>

namespace {

// By hero index 1 to 3.
const char* const kHeroBombAnimations[] = {"effect/NodeGuangZi.csb", "effect/NodeHongSe.csb",
                                           "effect/NodeFenbao.csb"};
// Name of the sprite inside the hero's animation that gets additive blending; an animation without
// it plays unchanged.
const char* const kGlowChild = "powerup3_3";
constexpr float kHeroBombAnimSeconds = 1;

constexpr int kBarrageHero = 3;
constexpr int kBomberHero = 2;
constexpr int kBlackHoleHero = 1;

// The missile barrage.
const char* const kBarragePlane = "effect/bisha.png";
constexpr float kBarragePlaneSeconds = 3;
// Also the size of kBandEnds and the divisor of the screen height in showBombs, so the time limits
// and the heights must change with it.
constexpr int kBarrageBands = 5;
// The band's upper time limits; the jitter of the timer cannot move a call across one.
const float kBandEnds[kBarrageBands] = {0.61f, 1.21f, 1.81f, 2.41f, 3.01f};
constexpr float kBarrageBlastSeconds = 1;

// The bomber squadron: enemy-plane record 232 firing as a wingman, escorts placed by record
// 21 of the triangle formations.
constexpr int kBomberPlaneId = 232;
// Counted from 1 like the other records here: formation 21 is element 20 of the table.
constexpr int kEscortFormationId = 21;
const char* const kEscortPicture = "fighters/xiaofeiji.png";
constexpr int kEscortColumns = 7;
constexpr float kBomberArriveSeconds = 1.5f;
// Counted from the launch, not from the arrival: after 1.5 seconds of flying in, the bomber holds
// its place for about 3 seconds.
constexpr float kBomberStaySeconds = 4.5f;
constexpr float kBomberLeaveSeconds = 3;

// The black hole.
constexpr float kBlackHoleSeconds = 5;
// The light starts while the hole is still showing and ends after it: 3.7 + 2 = 5.7 seconds
// against the hole's 5.
constexpr float kBlackHoleLightDelay = 3.7f;
constexpr float kBlackHoleLightSeconds = 2;

} // namespace

void GameSceneUI::onBomb() {
    DataManager* data = DataManager::getInstance();
    if (data->getBomb() < 1 || !m_bombReady)
        return;
    // The cooldown dial starts before the hero is looked at, so it runs for every bomb spent,
    // whatever the weapon then does.
    runDial(m_bombDial, kBombCooldown, &GameSceneUI::resetBombState, &GameSceneUI::setBombState);
    // showBombs adds up its time here. Without the reset a second barrage would go on from the end
    // of the first, past the last limit, and hit band 0 on every call.
    m_barrageTimer = 0;
    data->subBomb(1);
    const int hero = data->getHeroIndex();
    playHeroBombAnimation(hero);
    switch (hero) {
    case kBarrageHero:
        startMissileBarrage();
        break;
    case kBomberHero:
        startBomberSquadron();
        break;
    case kBlackHoleHero:
        startBlackHole();
        break;
    default:
        kite::log("GameSceneUI: hero %d has no bomb; the bomb was used up for nothing", hero);
        break;
    }
}

void GameSceneUI::playHeroBombAnimation(int heroIndex) {
    // The bound comes from the table itself, and the check must precede the subtraction below:
    // index 0 would read before the first entry.
    if (heroIndex < 1 || heroIndex > static_cast<int>(std::size(kHeroBombAnimations)))
        return;
    kite::Node* animation = EffectArt::getInstance().createPlayingScene(
        kHeroBombAnimations[static_cast<size_t>(heroIndex - 1)], false);
    if (!animation)
        return; // Logged by the loader.
    // The cast gives null both for a missing child and for one that is not a sprite, so either
    // case just skips the blending.
    if (auto* glow = dynamic_cast<kite::Sprite*>(kite::ui::Helper::seekNodeByName(animation, kGlowChild)))
        glow->setBlendFunc(kite::BlendFunc::ADDITIVE);
    // Clears an animation still showing from the last bomb, so that one node at most carries the
    // tag when removeBombAnim looks for it.
    removeChildByTag(kBombAnimTag);
    addChild(animation, kBombAnimZ, kBombAnimTag);
    scheduleOnce(&GameSceneUI::removeBombAnim, kHeroBombAnimSeconds);
}

void GameSceneUI::removeBombAnim(float) {
    removeChildByTag(kBombAnimTag);
}

// An effect that cannot be created is left out. The weapon calls are made separately, so the
// damage does not depend on the picture.
void GameSceneUI::addEffect(int effectId, const kite::Vec2& position, float lifetime, int z) {
    if (EffectManager* effect = EffectManager::create(effectId, position, lifetime))
        addChild(effect, z);
}

// Ends the flight of both the barrage plane and a leaving bomber. The node may be destroyed by its
// removal, so it is not touched afterwards. A leaving bomber has already lost kBomberTag, so
// finding that tag means a newer squadron is on screen.
void GameSceneUI::removeBombPlane(kite::Node* node) {
    node->removeFromParentAndCleanup(true);
    // The sweep has one plane: a bomber that arrived while this one left keeps it.
    if (!m_bombHolder || !m_bombHolder->getChildByTag(kBomberTag))
        m_weapons->clearBomb2Plane();
}

// Each limit belongs to the next band: 0.6 seconds gives band 0, 0.61 gives band 1, 3.0 gives band
// 4. A time past the last limit falls back to band 0, so the result is always a valid band.
int GameSceneUI::barrageBand(float seconds) {
    for (int band = 0; band < kBarrageBands; ++band)
        if (seconds < kBandEnds[band])
            return band;
    return 0;
}

void GameSceneUI::startMissileBarrage() {
    showBombPlane();
    // The last argument counts the repeats after the first call, hence one less than the calls
    // wanted.
    schedule(&GameSceneUI::showBombs, kBarrageInterval, kBarrageCalls - 1);
}

void GameSceneUI::showBombPlane() {
    kite::Sprite* plane = BattleArt::getInstance().createSprite(kBarragePlane, ArtKind::LargePlane);
    // The plane starts half its height below the screen and ends half its height above it. A
    // picture 200 high on a screen of 1000 starts at -100, moves by 1200 and ends at 1100.
    const int halfHeight = static_cast<int>(plane->getContentSize().height / 2);
    plane->setPosition(g_visibleSize.width / 2, static_cast<float>(-halfHeight));
    addChild(plane);
    plane->runAction(kite::Sequence::create(
        {kite::MoveBy::create(kBarragePlaneSeconds, kite::Vec2(0, g_visibleSize.height + 2.0f * halfHeight)),
         kite::CallFuncN::create([this](kite::Node* node) { removeBombPlane(node); })}));
}

void GameSceneUI::showBombs(float dt) {
    // Adds the time that really passed rather than counting calls, so the barrage climbs the
    // screen at the same pace when frames are slow.
    m_barrageTimer += dt;
    const int band = barrageBand(m_barrageTimer);
    m_weapons->bombArea(band);
    kite::Random& random = kite::Random::getInstance();
    // Drawn in two statements because C++ leaves the order of evaluating constructor arguments
    // open; this way the random sequence is the same everywhere.
    const float across = random.uniform();
    const float up = random.uniform();
    // The blast lands inside the band just hit: band 2 with `up` at 0.5 on a height of 1000 gives
    // 2.5 * 1000 / 5 = 500.
    addEffect(kEffectExplosion,
              kite::Vec2(across * g_visibleSize.width,
                         (up + static_cast<float>(band)) * g_visibleSize.height / kBarrageBands),
              kBarrageBlastSeconds, 0);
}

void GameSceneUI::startBomberSquadron() {
    EnemyPlane* bomber = EnemyPlane::create(0);
    if (!bomber)
        return;
    bomber->setPlaneAttributes(kBomberPlaneId, kEntityWing);
    kite::Sprite* image = bomber->getPlane();
    // Only the picture is placed and moved, here and in leave; the bomber node itself stays where
    // it is in the holder.
    image->setPosition(0.5f * g_visibleSize.width, -0.5f * g_visibleSize.height);
    // The escorts become children of the picture, so they follow its moves and go when it goes.
    addEscorts(image);
    m_weapons->setBomb2Plane(bomber);
    image->runAction(kite::MoveTo::create(
        kBomberArriveSeconds, kite::Vec2(0.5f * g_visibleSize.width, 0.2f * g_visibleSize.height)));
    // The tag is how leave and removeBombPlane find the bomber that is on duty.
    m_bombHolder->addChild(bomber, 0, kBomberTag);
    scheduleOnce(&GameSceneUI::leave, kBomberStaySeconds);
}

void GameSceneUI::addEscorts(kite::Sprite* bomberImage) {
    if (kEscortFormationId > static_cast<int>(g_bulletForm_Triangle.size())) {
        kite::log("GameSceneUI: config/BulletForm_Triangle.json has no record %d for the bomber's escort; "
                  "the bomber flies alone",
                  kEscortFormationId);
        return;
    }
    const BulletForm_Triangle& shape = g_bulletForm_Triangle[kEscortFormationId - 1];
    const float interval = static_cast<float>(shape.interval);
    const float radius = static_cast<float>(shape.radius);
    const float delta = static_cast<float>(shape.delta);
    // A wedge of seven, deepest in the middle, and two more beside the middle of its base.
    std::vector<kite::Vec2> places;
    for (int o = 0; o < kEscortColumns; ++o) {
        // The rank climbs to the middle column and falls again: 0, 1, 2, 3, 2, 1, 0 for columns 0
        // to 6, while x runs from -3 to 3 intervals.
        const int rank = o < kEscortColumns / 2 ? o : kEscortColumns - 1 - o;
        places.emplace_back(static_cast<float>(o - kEscortColumns / 2) * interval,
                            radius + delta * static_cast<float>(rank));
    }
    places.emplace_back(-interval, radius);
    places.emplace_back(interval, radius);
    for (const kite::Vec2& place : places) {
        kite::Sprite* escort = BattleArt::getInstance().createSprite(kEscortPicture, ArtKind::SmallPlane);
        const kite::Size& size = escort->getContentSize();
        escort->setPosition(place + kite::Vec2(size.width / 2, size.height / 2));
        bomberImage->addChild(escort);
    }
}

void GameSceneUI::leave(float) {
    // Looked up by tag instead of kept in a member, so a bomber that is already gone is simply not
    // found.
    auto* bomber = dynamic_cast<EnemyPlane*>(m_bombHolder->getChildByTag(kBomberTag));
    if (!bomber)
        return;
    // Frees kBomberTag during the three seconds of leaving, so that a new squadron can take it and
    // removeBombPlane can tell the two apart.
    bomber->setTag(kLeavingBomberTag);
    bomber->stopSingleShooting();
    // The action runs on the picture, but the whole bomber has to go, so the callback captures the
    // bomber instead of taking the node the action runs on.
    bomber->getPlane()->runAction(kite::Sequence::create(
        {kite::MoveBy::create(kBomberLeaveSeconds, kite::Vec2(0, g_visibleSize.height)),
         kite::CallFunc::create([this, bomber] { removeBombPlane(bomber); })}));
}

void GameSceneUI::startBlackHole() {
    addEffect(kEffectBomb, screenCentre(), kBlackHoleSeconds, kBlackHoleZ);
    // The first pull comes at once; the scheduled kBlackHolePulls follow on top of it.
    m_weapons->blackHole();
    schedule(&GameSceneUI::blackHoleAction, kBlackHoleInterval, kBlackHolePulls - 1);
    scheduleOnce(&GameSceneUI::showBlackHoleLight, kBlackHoleLightDelay);
}

void GameSceneUI::blackHoleAction(float) {
    m_weapons->blackHole();
}

void GameSceneUI::showBlackHoleLight(float) {
    addEffect(kEffectBlackHoleLight, screenCentre(), kBlackHoleLightSeconds, kBlackHoleLightZ);
}
