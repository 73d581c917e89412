// Sprite frames, and moving them onto and off sprites.
#include "kite/SpriteFrame.h"

#include "kite/Log.h"
#include "kite/Sprite.h"

namespace kite {

// Describes a picture inside a texture by its rectangle, rotation, trim offset and untrimmed size,
// and copies that description onto and off sprites. Both create overloads end in the longer init,
// which refuses a null texture.
SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return createAutoreleased<SpriteFrame>(texture, rect);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

// Treats the rectangle as the whole picture: upright, no offset, nothing trimmed.
bool SpriteFrame::init(Texture2D* texture, const Rect& rect) {
    return init(texture, rect, false, Vec2::ZERO, rect.size);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (!texture) {
        log("SpriteFrame::init: no texture for the frame at (%g, %g)", static_cast<double>(rect.origin.x),
            static_cast<double>(rect.origin.y));
        return false;
    }
    m_texture = texture;
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

// The copy refers to the same texture; no pixels are duplicated.
SpriteFrame* SpriteFrame::clone() const {
    return SpriteFrame::create(m_texture.get(), m_rect, m_rotated, m_offset, m_originalSize);
}

void applySpriteFrame(Sprite* sprite, SpriteFrame* frame) {
    if (!sprite || !frame)
        return;
    // The texture must come first: setTexture resets the rectangle to the whole texture, which
    // would undo the call below.
    if (sprite->getTexture() != frame->getTexture())
        sprite->setTexture(frame->getTexture());
    sprite->setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    sprite->setOffsetPosition(frame->getOffset());
}

// The inverse of applySpriteFrame. The content size is taken as the original size, so a size set
// on the sprite by hand ends up in the frame.
SpriteFrame* captureSpriteFrame(const Sprite* sprite) {
    if (!sprite || !sprite->getTexture())
        return nullptr;
    return SpriteFrame::create(sprite->getTexture(), sprite->getTextureRect(), sprite->isTextureRectRotated(),
                               sprite->getOffsetPosition(), sprite->getContentSize());
}

} // namespace kite
