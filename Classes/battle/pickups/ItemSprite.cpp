// Items: a diagonal start, whole-unit bounces off the screen edges, attraction by the hero
// and the event of each type on collection.
#include "battle/pickups/ItemSprite.h"

#include "battle/art/EffectArt.h"
#include "battle/pickups/PickupHero.h"
#include "battle/scene/SelfRemoval.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/EventDispatcher.h"
#include "kite/Log.h"
#include "kite/Random.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// What collecting each type does.
struct ItemAction {
    int type;
    const char* event;
    // Whether the bomb stock grows by one as well; sendMsg does that itself, before the event.
    bool addsBomb;
};

const ItemAction kItemActions[] = {
    {kItemPowerUp, "power_up", false},     {kItemBomb, "bomb_up", true},
    {kItemLaserUp, "laser_up", false},     {kItemLaserDown, "laser_down", false},
    {kItemLaserLeft, "laser_left", false}, {kItemLaserRight, "laser_right", false},
};

// The one test of which types exist: init refuses a type without an entry, and eventName gives
// nullptr for it.
const ItemAction* actionOf(int type) {
    for (const ItemAction& action : kItemActions)
        if (action.type == type)
            return &action;
    return nullptr;
}

// The bands an item may start in, in degrees clockwise from straight up, both ends included.
struct Band {
    float from;
    float to;
};

// Leaves out 20 degrees on both sides of each axis, so an item starts clearly diagonal and meets
// the side edges as well as the top and bottom.
const Band kStartBands[] = {{20, 70}, {110, 160}, {200, 250}, {290, 340}};

float distanceSq(const kite::Vec2& a, const kite::Vec2& b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

ItemSprite* ItemSprite::createItem(const kite::Vec2& position, ItemType type, int speed) {
    return kite::createAutoreleased<ItemSprite>(position, type, speed);
}

bool ItemSprite::init(const kite::Vec2& position, ItemType type, int speed) {
    if (!kite::Node::init())
        return false;
    if (!actionOf(type)) {
        kite::log("ItemSprite: no item of type %d (types 1, 2 and 6 to 9 exist)", static_cast<int>(type));
        return false;
    }
    m_type = type;
    m_attracted = false;
    char file[32];
    std::snprintf(file, sizeof(file), "effect/Node_%d.csb", static_cast<int>(type));
    // An item whose scene fails to load is still created: it moves and can be collected, only
    // without a picture.
    if (kite::Node* look = EffectArt::getInstance().createPlayingScene(file, true))
        addChild(look);

    float radians = drawStartDirection() * kDegreesToRadians;
    // Sine gives x and cosine gives y because the angle runs clockwise from straight up. The casts
    // cut towards zero: 45 degrees at speed 200 gives 141 both ways.
    m_vx = static_cast<int>(std::sin(radians) * static_cast<float>(speed));
    m_vy = static_cast<int>(std::cos(radians) * static_cast<float>(speed));
    setPosition(position);
    // The item's own size, not its picture's: the picture is a child.
    m_halfWidth = static_cast<int>(getContentSize().width / 2);
    m_halfHeight = static_cast<int>(getContentSize().height / 2);
    scheduleUpdate();
    showGuide(position);
    return true;
}

bool ItemSprite::isStartDirection(float degrees) {
    for (const Band& band : kStartBands)
        if (degrees >= band.from && degrees <= band.to)
            return true;
    return false;
}

float ItemSprite::drawStartDirection() {
    float degrees = kite::Random::getInstance().uniform() * 360;
    // Drawing again keeps the directions even within the bands. They cover 200 of the 360 degrees,
    // so on average about two draws are enough.
    while (!isStartDirection(degrees))
        degrees = kite::Random::getInstance().uniform() * 360;
    return degrees;
}

void ItemSprite::showGuide(const kite::Vec2& position) {
    DataManager* data = DataManager::getInstance();
    if (data->getGuideIndex() != kGuideStep)
        return;
    // Stored before the event goes out, so that a listener can already read where the item is.
    data->setItemPt(position);
    getEventDispatcher()->dispatchCustomEvent("guide");
}

const char* ItemSprite::eventName(int type) {
    const ItemAction* action = actionOf(type);
    return action ? action->event : nullptr;
}

void ItemSprite::setVelocity(int vx, int vy) {
    m_vx = vx;
    m_vy = vy;
}

void ItemSprite::update(float dt) {
    std::optional<kite::Vec2> hero = PickupHero::getPosition();
    // Attraction is never taken back: once set, the item stops bouncing for good, and without a
    // hero position it waits where it is.
    if (!m_attracted)
        bounce(dt, hero);
    else if (hero)
        flyToHero(*hero);
}

void ItemSprite::flyToHero(const kite::Vec2& hero) {
    kite::Vec2 here = getPosition();
    setPosition(here + (hero - here) * kAttractStep);
    // Tests the distance from before this step, so an item that has just come into range is
    // collected on the next frame.
    if (distanceSq(hero, here) >= kCollectDistanceSq)
        return;
    sendMsg();
    // Stops the updates so that the item cannot send its event a second time.
    unscheduleUpdate();
    removeSelfThisFrame(this);
}

void ItemSprite::bounce(float dt, const std::optional<kite::Vec2>& hero) {
    kite::Vec2 here = getPosition();
    // Whole units, with the fraction dropped each frame. At 141 units a second and 60 frames, a
    // step of 2.35 takes x from 100 to 102 going right, but to 97 going left.
    int x = static_cast<int>(here.x + static_cast<float>(m_vx) * dt);
    int y = static_cast<int>(here.y + static_cast<float>(m_vy) * dt);
    int width = static_cast<int>(g_visibleSize.width);
    int height = static_cast<int>(g_visibleSize.height);
    // One bounce per frame: a side bounce leaves the vertical motion for the next frame.
    if (x < m_halfWidth || x > width - m_halfWidth) {
        m_vx = -m_vx;
        // The sign after the flip tells which edge was hit. On a width of 640 with a half width of
        // 20, an item moving right to 625 turns and is set to 620. Setting it on the limit keeps
        // the next frame from flipping it back.
        x = m_vx <= 0 ? width - m_halfWidth : m_halfWidth;
    } else if (y < m_halfHeight || y > height - m_halfHeight) {
        m_vy = -m_vy;
        // The same for top and bottom: a speed that is now downwards means the top was hit.
        y = m_vy <= 0 ? height - m_halfHeight : m_halfHeight;
    }
    kite::Vec2 next(static_cast<float>(x), static_cast<float>(y));
    setPosition(next);
    // Only a living hero with a known position attracts. The flight towards the hero begins on the
    // next frame.
    if (hero && distanceSq(next, *hero) < kAttractDistanceSq && !PickupHero::isDead())
        m_attracted = true;
}

void ItemSprite::sendMsg() {
    const ItemAction* action = actionOf(m_type);
    if (!action)
        return;
    // The bomb is added before the event, so that a listener reading the stock sees the new
    // number.
    if (action->addsBomb)
        DataManager::getInstance()->addBomb(1);
    getEventDispatcher()->dispatchCustomEvent(action->event);
}
