// Sprites: a quad of a texture rectangle, with flip, tint and blend.
#include "kite/Sprite.h"

#include "kite/Log.h"
#include "kite/Renderer.h"
#include "kite/SpriteFrame.h"

#include <utility>

namespace kite {

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new Sprite();
    if (sprite->initWithTexture(texture)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto* sprite = new Sprite();
    if (sprite->initWithTexture(texture, rect)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    if (sprite->initWithSpriteFrame(frame)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

bool Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture)
        return false;
    Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, size.width, size.height));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !init())
        return false;
    m_texture = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: no sprite frame to show");
        return false;
    }
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated()))
        return false;
    applySpriteFrame(this, frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: no sprite frame to show");
        return;
    }
    applySpriteFrame(this, frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    return captureSpriteFrame(this);
}

void Sprite::setTexture(Texture2D* texture) {
    if (m_texture.get() == texture)
        return;
    m_texture = texture;
    if (texture) {
        Size size = texture->getContentSize();
        setTextureRect(Rect(0, 0, size.width, size.height));
    }
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!m_texture)
        return;
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // The drawn rectangle: the (possibly trimmed) frame centred on the untrimmed size
    // plus its offset.
    Size drawn = m_rect.size;
    Vec2 origin((m_contentSize.width - drawn.width) / 2 + m_offsetPosition.x,
                (m_contentSize.height - drawn.height) / 2 + m_offsetPosition.y);
    Quad quad = makeQuad(transform, Rect(origin, drawn), color);

    float tw = static_cast<float>(m_texture->getPixelsWide());
    float th = static_cast<float>(m_texture->getPixelsHigh());
    if (tw <= 0 || th <= 0)
        return;
    // A rotated frame is stored 90 degrees clockwise in the atlas.
    float w = m_rectRotated ? m_rect.size.height : m_rect.size.width;
    float h = m_rectRotated ? m_rect.size.width : m_rect.size.height;
    float left = m_rect.origin.x / tw, right = (m_rect.origin.x + w) / tw;
    float top = m_rect.origin.y / th, bottom = (m_rect.origin.y + h) / th;
    // Corners: bottom-left, bottom-right, top-left, top-right.
    float us[4], vs[4];
    if (!m_rectRotated) {
        float u[4] = {left, right, left, right}, v[4] = {bottom, bottom, top, top};
        std::copy(u, u + 4, us);
        std::copy(v, v + 4, vs);
    } else {
        float u[4] = {left, left, right, right}, v[4] = {top, bottom, top, bottom};
        std::copy(u, u + 4, us);
        std::copy(v, v + 4, vs);
    }
    if (m_flippedX) {
        std::swap(us[0], us[1]);
        std::swap(us[2], us[3]);
        std::swap(vs[0], vs[1]);
        std::swap(vs[2], vs[3]);
    }
    if (m_flippedY) {
        std::swap(us[0], us[2]);
        std::swap(us[1], us[3]);
        std::swap(vs[0], vs[2]);
        std::swap(vs[1], vs[3]);
    }
    for (int i = 0; i < 4; ++i) {
        quad.corners[i].u = us[i];
        quad.corners[i].v = vs[i];
    }
    renderer->addQuad(quad, m_texture.get(), m_blendFunc, m_globalZOrder);
}

} // namespace kite
