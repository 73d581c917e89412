/*
 * Builds the dimmed layer with its touch listener, grows a dialog's root into place, and removes
 * the layer a fixed delay after the first request to close.
 */
#include "ui/DialogLayer.h"

#include "data/GlobalSizes.h"
#include "ui/WidgetBinding.h"

#include "kite/ActionInterval.h"
#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"

namespace {
constexpr float kClosedScale = 0.1f;
}

bool DialogLayer::initDialog(const kite::Color4B& dim, std::function<void()> onTouch) {
    if (!kite::LayerColor::initWithColor(dim))
        return false;
    TouchHandlers handlers;
    handlers.began = [onTouch](kite::Touch*, kite::Event*) {
        if (onTouch)
            onTouch();
        // Claimed whether or not a callback was given, so an empty `onTouch` still blocks the
        // touch.
        return true;
    };
    bindTouches(this, std::move(handlers));
    return true;
}

void DialogLayer::popOpen(kite::Node* root) {
    // It grows from the middle of the screen.
    root->setAnchorPoint(kite::Vec2::ANCHOR_MIDDLE);
    root->setPosition(g_visibleSize.width / 2, g_visibleSize.height / 2);
    root->setScale(kClosedScale);
    addChild(root);
    root->runAction(kite::ScaleTo::create(kPopSeconds, 1.0f));
}

void DialogLayer::closeSoon() {
    if (m_closing)
        return;
    // Never reset: once closing has begun, a second press cannot schedule another removal.
    m_closing = true;
    scheduleOnce(&DialogLayer::removeSelf, kPopSeconds);
}

void DialogLayer::removeSelf(float dt) {
    (void)dt;
    removeFromParentAndCleanup(true);
}
