// BulletContainer: leaves the scene once its formation and its bullets are gone.
#include "battle/BulletContainer.h"


BulletContainer* BulletContainer::create() {
    return kite::createAutoreleased<BulletContainer>();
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
