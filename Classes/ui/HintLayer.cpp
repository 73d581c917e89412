// Hint: "guide/xiaokuang.png" at the centre, its message picture inside, the tap badge
// at its lower right.
#include "ui/HintLayer.h"

#include "data/GlobalSizes.h"

#include "kite/Log.h"
#include "kite/Sprite.h"

namespace {
const char* const kFrame = "guide/xiaokuang.png";
const char* const kEndlessHint = "guide/hint111.png";
const char* const kBossRushHint = "guide/hint222.png";
const char* const kBadge = "card/qdx01.png";
const kite::Vec2 kBadgeAt(0.85f, 0.08f); // Of the frame's size.
} // namespace

HintLayer* HintLayer::create(const kite::Color4B& dim, int kind) {
    return kite::createAutoreleased<HintLayer>(dim, kind);
}

bool HintLayer::init(const kite::Color4B& dim, int kind) {
    auto onTouch = [this] {
        // Touches do nothing until init() has finished, and clearing the flag below lets only one
        // touch reach closeSoon().
        if (!m_closeArmed)
            return;
        m_closeArmed = false;
        closeSoon();
    };
    if (!initDialog(dim, onTouch))
        return false;
    kite::Sprite* frame = kite::Sprite::create(kFrame);
    if (!frame)
        return false;
    frame->setPosition(g_visibleSize.width / 2, g_visibleSize.height / 2);
    addChild(frame);
    const kite::Size& size = frame->getContentSize();
    // A missing message picture does not stop the hint: the frame still opens and still closes on
    // a touch.
    if (kite::Sprite* text = kite::Sprite::create(kind == kEndless ? kEndlessHint : kBossRushHint)) {
        text->setPosition(size.width / 2, size.height / 2);
        frame->addChild(text);
    }
    if (kite::Sprite* badge = kite::Sprite::create(kBadge)) {
        // Children of the frame are placed from its lower left corner: in a 400 x 200 frame the
        // badge sits at (340, 16).
        badge->setPosition(size.width * kBadgeAt.x, size.height * kBadgeAt.y);
        frame->addChild(badge);
    }
    // Armed last, so a touch cannot start the close while the pictures are still being added.
    m_closeArmed = true;
    return true;
}
