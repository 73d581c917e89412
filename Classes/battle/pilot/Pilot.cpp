// The pilot's eyes (the screen positions of what the battle shows) and hands (one touch).
#include "battle/pilot/Pilot.h"

#include "battle/bullets/Bullet.h"
#include "battle/collision/CollisionManager.h"
#include "battle/hud/GameSceneUI.h"
#include "battle/pickups/GoldGroup.h"
#include "battle/pickups/GoldSprite.h"
#include "battle/pickups/ItemSprite.h"
#include "battle/planes/EnemyPlane.h"
#include "battle/planes/HeroPlane.h"
#include "battle/scene/GameScene.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/Scene.h"
#include "kite/Scheduler.h"
#include "kite/ui/Button.h"
#include "kite/ui/LoadingBar.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Before every other update but the actions': the pilot sees this frame's positions and the
// collision pass sees the hero where the pilot put it.
constexpr int kPilotPriority = kite::Scheduler::kPrioritySystem + 1;

kite::Vec2 centre(const kite::Rect& box) {
    return kite::Vec2(box.getMidX(), box.getMidY());
}

// A node's box in its parent's space; a node without a size of its own (a boss made of
// parts) is the box around its direct children.
kite::Rect boxOf(const kite::Node* node) {
    // A node with a size of its own already gives a box in its parent's space, so its children are
    // not looked at.
    if (node->getContentSize().width > 0 && node->getContentSize().height > 0)
        return node->getBoundingBox();
    bool any = false;
    kite::Rect around;
    for (const kite::Node* child : node->getChildren()) {
        const kite::Rect box = child->getBoundingBox();
        // The first child's box starts the union by itself, so the default rectangle never enters
        // it.
        around = any ? around.unionWithRect(box) : box;
        any = true;
    }
    // The children's boxes are in this node's space, hence one more transform to reach the
    // parent's. Without children the result is a default rectangle.
    return any ? node->getNodeToParentTransform().apply(around) : kite::Rect();
}

} // namespace

Pilot* Pilot::create() {
    return kite::createAutoreleased<Pilot>();
}

Pilot::~Pilot() {
    // The scheduled callback captures a bare `this`, so it must be gone before the object is. With
    // no director left there is nothing to unschedule from.
    if (kite::Director* director = kite::Director::peekInstance())
        director->getScheduler()->unscheduleUpdate(this);
}

void Pilot::engage() {
    if (m_engaged)
        return;
    m_engaged = true;
    kite::Director::getInstance()->getScheduler()->scheduleUpdate(this, kPilotPriority, false,
                                                                  [this](float) { fly(); });
}

void Pilot::disengage() {
    if (!m_engaged)
        return;
    m_engaged = false;
    if (kite::Director* director = kite::Director::peekInstance())
        director->getScheduler()->unscheduleUpdate(this);
    // Ends the touch along with the updates, so that no listener is left holding a finger that
    // will not move again.
    letGo();
}

void Pilot::fly() {
    kite::Director* director = kite::Director::getInstance();
    kite::Scene* scene = director->getRunningScene();
    HeroPlane* hero = nullptr;
    if (!scene || !look(scene, hero)) {
        letGo();
        return;
    }
    kite::EventDispatcher& dispatcher = *director->getEventDispatcher();
    // The touch must have begun before `drag` moves it. After a frame in which `look` failed, the
    // next good one starts a fresh touch here.
    if (!m_touching)
        grip(dispatcher);
    drag(dispatcher, m_brain.decide(m_view));
    useButtons(scene, dispatcher);
}

// ---- The second hand ----------------------------------------------------------------------

void Pilot::useButtons(kite::Scene* scene, kite::EventDispatcher& dispatcher) {
    // Both counters start at their full pause, so a first press needs no wait. A press sets its
    // counter to 0 and the next flown frame makes it 1, so two bombs are at least 330 flown frames
    // apart.
    ++m_framesSinceBomb;
    ++m_framesSinceShield;
    auto* hud = dynamic_cast<GameSceneUI*>(scene->getChildByTag(GameScene::kHudTag));
    if (!hud || !hud->isVisible())
        return;
    DataManager* data = DataManager::getInstance(); // The HUD's counters show these.
    // The bullet count comes last because it walks the whole view; the cheap tests spare it on
    // most frames. A bomb press returns at once, so the shield is not pressed in the same frame.
    if (hud->getBombButton() && data->getBomb() > 0 && m_framesSinceBomb >= kBombPause &&
        bulletsNearHero(kCrowdRadius) >= kBombCrowd) {
        press(dispatcher, hud->getBombButton());
        m_framesSinceBomb = 0;
        ++m_bombsPressed;
        return;
    }
    kite::ui::LoadingBar* hp = hud->getHPBar();
    if (hud->getShieldButton() && hp && hp->getPercent() < kShieldHpPercent && data->getShield() > 0 &&
        m_framesSinceShield >= kShieldPause && bulletsNearHero(kCrowdRadius) >= kShieldCrowd) {
        press(dispatcher, hud->getShieldButton());
        m_framesSinceShield = 0;
        ++m_shieldsPressed;
    }
}

void Pilot::press(kite::EventDispatcher& dispatcher, kite::Node* button) {
    // The middle of the button in its own space, taken to the world: a button of 80 by 60 is
    // touched at its local (40, 30). Begin and end fall on the same point, which makes a tap, and
    // the separate touch id leaves the dragging finger down.
    kite::Vec2 centre = button->convertToWorldSpace(
        kite::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    dispatcher.dispatchTouchBegan(kButtonTouchId, centre);
    dispatcher.dispatchTouchEnded(kButtonTouchId, centre);
}

int Pilot::bulletsNearHero(float radius) const {
    // Compares squares to spare the roots. With a radius of 110 the limit is 12100; a bullet 66
    // across and 88 up gives 4356 + 7744 = 12100 and still counts.
    float limit = radius * radius;
    return static_cast<int>(
        std::count_if(m_view.bullets.begin(), m_view.bullets.end(), [&](const PilotView::Mover& b) {
            return b.position.distanceSquared(m_view.hero) <= limit;
        }));
}

// ---- Eyes -------------------------------------------------------------------------------

bool Pilot::look(kite::Scene* scene, HeroPlane*& hero) {
    if (!HeroPlane::hasInstance())
        return false;
    hero = HeroPlane::getInstance();
    // A hero that takes no touches cannot be flown: it is flying in or out, or gone.
    if (hero->isDead() || hero->getScene() != scene || !hero->isTouchBound())
        return false;
    // Cleared only after the checks above, so a failed look leaves the last good view for
    // `getView`.
    m_view.clear();
    m_view.screen = g_visibleSize;
    // Parents may have moved since the last frame, so the kept transform must not outlive it.
    m_lastParent = nullptr;
    kite::Node* plane = hero->getPlane();
    m_view.hero = onScreen(plane->getParent(), plane->getPosition());
    m_seenNow.clear();
    lookAtBullets();
    lookAtPlanes();
    lookAtPickups();
    // `velocityOf` searches by bisection and needs this order. `std::less` orders pointers to
    // unrelated objects, which a plain `<` does not promise. After the swap this frame's sightings
    // are the ones the next frame is compared with.
    std::sort(m_seenNow.begin(), m_seenNow.end(), [](const Sighting& a, const Sighting& b) {
        return std::less<const kite::Node*>()(a.first, b.first);
    });
    std::swap(m_seen, m_seenNow);
    return true;
}

void Pilot::lookAtBullets() {
    const CollisionRegistry<Bullet>& bullets = CollisionManager::getInstance()->getEnemyBullets();
    for (const kite::Vector<Bullet*>* list : {&bullets.getLive(), &bullets.getPendingAdd()})
        for (Bullet* bullet : *list) {
            // A bullet whose flight has ended is no longer on the screen.
            if (!bullet->getParent())
                continue;
            // The velocity is taken from screen positions, so a moving parent counts as motion of
            // the bullet too.
            const kite::Vec2 p = onScreen(bullet->getParent(), bullet->getPosition());
            m_view.bullets.push_back({p, velocityOf(bullet, p)});
        }
}

void Pilot::lookAtPlanes() {
    CollisionManager* collision = CollisionManager::getInstance();
    const CollisionRegistry<EnemyPlane>& planes = collision->getEnemyPlanes();
    for (const kite::Vector<EnemyPlane*>* list : {&planes.getLive(), &planes.getPendingAdd()})
        for (EnemyPlane* plane : *list) {
            kite::Sprite* sprite = plane->getPlane();
            if (plane->getKillState() || !sprite || !sprite->getParent())
                continue;
            const kite::Rect box = onScreen(sprite->getParent(), sprite->getBoundingBox());
            // Position and velocity both refer to the box's centre, the point `PilotBrain`
            // extrapolates from.
            m_view.planes.push_back({box, velocityOf(plane, centre(box))});
        }
    const CollisionRegistry<kite::Node>& bosses = collision->getBossPlanes();
    for (const kite::Vector<kite::Node*>* list : {&bosses.getLive(), &bosses.getPendingAdd()})
        for (kite::Node* boss : *list) {
            const kite::Rect local = boxOf(boss);
            if (!boss->getParent() || local.size.width <= 0)
                continue;
            const kite::Rect box = onScreen(boss->getParent(), local);
            m_view.planes.push_back({box, velocityOf(boss, centre(box))});
        }
}

void Pilot::lookAtPickups() {
    kite::Sprite* holder = CollisionManager::getInstance()->getEffectHolder();
    if (!holder)
        return;
    for (kite::Node* child : holder->getChildren()) {
        if (auto* item = dynamic_cast<ItemSprite*>(child)) {
            // Pickups carry no velocity: the brain uses them as goals, not as threats.
            m_view.items.push_back(onScreen(holder, item->getPosition()));
            continue;
        }
        if (auto* burst = dynamic_cast<GoldGroup*>(child))
            for (kite::Node* crystal : burst->getChildren())
                if (dynamic_cast<GoldSprite*>(crystal))
                    m_view.gold.push_back(onScreen(burst, crystal->getPosition()));
    }
}

kite::Vec2 Pilot::onScreen(kite::Node* parent, const kite::Vec2& position) {
    if (!parent)
        return position;
    // Neighbours in a list often share a parent, so a run of them costs one transform.
    if (parent != m_lastParent) {
        m_lastParent = parent;
        m_lastParentTransform = parent->getNodeToWorldTransform();
    }
    return m_lastParentTransform.apply(position);
}

kite::Rect Pilot::onScreen(kite::Node* parent, const kite::Rect& box) {
    if (!parent)
        return box;
    // Called only to bring the kept transform up to date for `parent`; the returned point is of no
    // use.
    onScreen(parent, kite::Vec2());
    return m_lastParentTransform.apply(box);
}

// Records the sighting for the next frame, then looks up the previous one. A node at (100, 300)
// before and (100, 294) now gives (0, -6), in units per frame as the brain expects.
kite::Vec2 Pilot::velocityOf(const kite::Node* node, const kite::Vec2& position) {
    m_seenNow.emplace_back(node, position);
    auto before =
        std::lower_bound(m_seen.begin(), m_seen.end(), node, [](const Sighting& seen, const kite::Node* key) {
            return std::less<const kite::Node*>()(seen.first, key);
        });
    // The search yields the first entry not ordered before `node`, which may be another object,
    // hence the identity test. A node seen for the first time counts as standing still.
    return before == m_seen.end() || before->first != node ? kite::Vec2() : position - before->second;
}

// ---- Hands ------------------------------------------------------------------------------

void Pilot::grip(kite::EventDispatcher& dispatcher) {
    // The middle leaves the finger the most room before it has to grip again.
    m_finger = kite::Vec2(g_visibleSize.width / 2, g_visibleSize.height / 2);
    dispatcher.dispatchTouchBegan(kTouchId, m_finger);
    m_touching = true;
    ++m_touchesBegun;
}

void Pilot::drag(kite::EventDispatcher& dispatcher, const kite::Vec2& step) {
    const float w = g_visibleSize.width;
    const float h = g_visibleSize.height;
    const kite::Rect reach(w * kFingerMargin, h * kFingerMargin, w * (1 - 2 * kFingerMargin),
                           h * (1 - 2 * kFingerMargin));
    // On a screen of 480 by 800 the finger keeps to x 48 to 432 and y 80 to 720. At x 430 a step
    // of 9 would reach 439, so it grips again at 240 and moves to 249: the hero still gets the
    // whole step.
    if (!reach.containsPoint(m_finger + step)) {
        letGo();
        grip(dispatcher);
    }
    m_finger = m_finger + step;
    dispatcher.dispatchTouchMoved(kTouchId, m_finger);
    ++m_touchMoves;
}

void Pilot::letGo() {
    if (!m_touching)
        return;
    // Cleared before the dispatch, so a listener that leads back here finds nothing to end, and
    // repeated calls without a hero send a single end.
    m_touching = false;
    if (kite::Director* director = kite::Director::peekInstance())
        director->getEventDispatcher()->dispatchTouchEnded(kTouchId, m_finger);
}
