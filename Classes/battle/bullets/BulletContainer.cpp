// BulletContainer: flies its bullets and leaves the scene once its formation and bullets are gone.
#include "battle/bullets/BulletContainer.h"

#include "battle/bullets/Bullet.h"
#include "battle/collision/CollisionManager.h"
#include "kite/RefPtr.h"

namespace {

// How far ahead of the loop a bullet is fetched.
constexpr size_t kBulletLead = 16;

const Bullet* bulletAhead(const kite::Vector<kite::Node*>& bullets, size_t i) {
    return i + kBulletLead < bullets.size() ? static_cast<const Bullet*>(bullets.data()[i + kBulletLead])
                                            : nullptr;
}

} // namespace

BulletContainer* BulletContainer::create() {
    return kite::createAutoreleased<BulletContainer>();
}

bool BulletContainer::init() {
    if (!kite::Sprite::init())
        return false;
    scheduleUpdateWithPriority(kFlightPriority);
    return true;
}

void BulletContainer::update(float dt) {
    // Ending a flight may take this container out of the scene; it stays alive to the end.
    kite::RefPtr<BulletContainer> hold(this);
    m_arrived.clear();
    const kite::Vector<kite::Node*>& bullets = getChildren();
    for (size_t i = 0; i < bullets.size(); ++i) {
        if (const Bullet* ahead = bulletAhead(bullets, i))
            ahead->prefetchFlight();
        auto* bullet = static_cast<Bullet*>(bullets.data()[i]);
        if (bullet->advanceFlight(dt))
            m_arrived.push_back(bullet);
    }
    for (Bullet* bullet : m_arrived)
        land(bullet);
    m_arrived.clear();
}

void BulletContainer::land(Bullet* bullet) {
    kite::RefPtr<Bullet> hold(bullet); // The referee's list may hold the last reference after this.
    removeChild(bullet, true);
    CollisionManager::getInstance()->removeBullet(bullet);
}

void BulletContainer::visit(kite::Renderer* renderer, const kite::AffineTransform& parentTransform,
                            bool parentDirty) {
    if (!isVisible())
        return;
    const kite::AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    const kite::Vector<kite::Node*>& bullets = getChildren();
    size_t i = 0;
    for (; i < bullets.size() && bullets.data()[i]->getLocalZOrder() < 0; ++i)
        visitBullet(renderer, transform, parentDirty, i);
    draw(renderer, transform);
    for (; i < bullets.size(); ++i)
        visitBullet(renderer, transform, parentDirty, i);
}

void BulletContainer::visitBullet(kite::Renderer* renderer, const kite::AffineTransform& transform,
                                  bool parentDirty, size_t i) {
    const kite::Vector<kite::Node*>& bullets = getChildren();
    if (const Bullet* ahead = bulletAhead(bullets, i))
        ahead->prefetchDrawing();
    auto* bullet = static_cast<Bullet*>(bullets.data()[i]);
    if (!bullet->drawsPictureOnly()) {
        bullet->visit(renderer, transform, parentDirty);
        return;
    }
    // What the node's visit and the bullet's draw would do, without their calls through the
    // vtable and with the quad built in the renderer's list (which extends the last command).
    if (!bullet->isVisible())
        return;
    bullet->placeQuad(transform, renderer->addQuadSlot(bullet->getPicture()->getTexture(), kite::BlendFunc(),
                                                       bullet->getGlobalZOrder()));
}

void BulletContainer::setOrphaned() {
    m_orphaned = true;
    removeIfDone();
}

void BulletContainer::removeChild(kite::Node* child, bool cleanup) {
    kite::Sprite::removeChild(child, cleanup);
    removeIfDone();
}

void BulletContainer::removeIfDone() {
    if (!m_orphaned || !getChildren().empty() || !getParent())
        return;
    // The parent may hold the last reference; nothing of this object is used after the removal.
    removeFromParentAndCleanup(true);
}
