// Gold crystals: the spread, the homing and the pay-out.
#include "battle/pickups/GoldSprite.h"

#include "battle/art/EffectArt.h"
#include "battle/pickups/PickupHero.h"
#include "battle/scene/SelfRemoval.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"

#include "kite/ActionInterval.h"
#include "kite/AudioEngine.h"
#include "kite/Log.h"

namespace {

// The picture and animation of a crystal type.
struct CrystalLook {
    const char* frame;
    const char* animation;
};

// The looks are chosen by the same test as the gold in goldPerCrystal, so the picture matches the
// pay.
const CrystalLook kSmallLook = {"shuijing1-1.png", "goldAnimation1"};
const CrystalLook kLargeLook = {"shuijing3-1.png", "goldAnimation3"};

// Score kind of a collected crystal (`DataManager::addScoreType`).
constexpr int kCrystalScoreKind = 5;
const char* const kGoldSound = "sound/getGold.ogg";

} // namespace

GoldSprite* GoldSprite::createGold(const kite::Vec2& start, const kite::Vec2& burstPoint, int crystalType,
                                   int shares) {
    return kite::createAutoreleased<GoldSprite>(start, burstPoint, crystalType, shares);
}

int GoldSprite::goldPerCrystal(int crystalType) {
    return crystalType == kSmallCrystal ? kSmallCrystalGold : kLargeCrystalGold;
}

bool GoldSprite::init(const kite::Vec2& start, const kite::Vec2& burstPoint, int crystalType, int shares) {
    if (!kite::Node::init())
        return false;
    if (crystalType < 1 || crystalType > static_cast<int>(g_goldAttributes.size())) {
        kite::log("GoldSprite: config/Gold.json has no crystal type %d (%zu rows)", crystalType,
                  g_goldAttributes.size());
        return false;
    }
    // With no share the loop in pay would not run, and the crystal would be collected for nothing.
    if (shares < 1) {
        kite::log("GoldSprite: a crystal of type %d cannot stand for %d crystals", crystalType, shares);
        return false;
    }
    m_attributes = g_goldAttributes[static_cast<size_t>(crystalType - 1)];
    m_crystalType = crystalType;
    m_shares = shares;
    m_start = start;
    m_burstPoint = burstPoint;
    m_spread = 0;
    m_pull = kStartPull;
    m_homing = false;
    setPosition(start);
    if (shares > 1)
        setScale(kSharedCrystalScale);
    addLook();
    schedule(&GoldSprite::move);
    return true;
}

void GoldSprite::addLook() {
    const CrystalLook& look = m_crystalType == kSmallCrystal ? kSmallLook : kLargeLook;
    EffectArt& art = EffectArt::getInstance();
    kite::Sprite* sprite = art.createFrameSprite(look.frame);
    // Without the animation the crystal keeps its still frame and works as usual.
    if (kite::Animation* animation = art.findAnimation(look.animation))
        sprite->runAction(kite::RepeatForever::create(kite::Animate::create(animation)));
    addChild(sprite);
}

void GoldSprite::move(float) {
    if (m_homing)
        traceMove();
    else
        freeMove();
}

// Places the crystal from the start point each time instead of adding to its position. It stops
// about halfway: with the burst point 200 units away it gets about 100. The frame that finds the
// spread finished only switches to homing and does not move.
void GoldSprite::freeMove() {
    if (m_spread <= kSpreadEnd) {
        m_spread += kSpreadStep;
        setPosition(m_start + (m_burstPoint - m_start) * m_spread);
        return;
    }
    m_homing = true;
}

void GoldSprite::traceMove() {
    // Without a hero the crystal waits in place and its pull does not grow; homing resumes when a
    // position is available again.
    std::optional<kite::Vec2> hero = PickupHero::getPosition();
    if (!hero)
        return;
    kite::Vec2 here = getPosition();
    // A share of the remaining way: 500 units from a resting hero the first step is 500 * 0.04 =
    // 20, the next 480 * 0.041 = 19.7. The growing pull keeps the approach from fading out.
    kite::Vec2 next = here + (*hero - here) * m_pull;
    m_pull += kPullGrowth;
    setPosition(next);
    kite::Vec2 left = *hero - next;
    // Measured after the step and compared as squares, which saves the root.
    if (left.x * left.x + left.y * left.y >= kCollectDistanceSq)
        return;
    PickupHero::addGoldEffect();
    // The timer stops before the pay-out, so no later frame can pay for this crystal again.
    unschedule(&GoldSprite::move);
    pay();
    DataManager* data = DataManager::getInstance();
    if (!data->getMuteState())
        kite::AudioEngine::getInstance()->playEffect(kGoldSound);
    // Kept last, since the crystal must not be used once its removal has been asked for.
    removeSelfThisFrame(this);
}

void GoldSprite::pay() {
    DataManager* data = DataManager::getInstance();
    // addScoreType takes a kind and no amount, so each share needs its own call. Three shares of a
    // large crystal give 3 * 30 = 90 gold and three score entries.
    for (int i = 0; i < m_shares; ++i) {
        data->addGold(goldPerCrystal(m_crystalType));
        data->addScoreType(kCrystalScoreKind);
    }
}
