// Sprites: a quad of a texture rectangle, with flip, tint and blend.
#include "kite/Sprite.h"

#include "kite/Log.h"
#include "kite/Renderer.h"
#include "kite/SpriteFrame.h"

#include <utility>

namespace kite {

// Turns a rectangle of a texture into a quad and hands it to the renderer. The setters here record
// state and mark the cached local quad dirty; draw rebuilds it through updateLocalQuad when
// needed, then places it with the node's transform and colour. Corner positions and texture
// coordinates come from makeLocalPictureQuad, which makePictureQuad also uses for pictures that
// have no cache. The factories with arguments delete the sprite and return null when
// initialisation fails, and otherwise return it autoreleased.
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

// Assigns m_texture directly, because setTexture would also reset the rectangle to the whole
// texture. Passing rect.size as the untrimmed size means that nothing was trimmed.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !init())
        return false;
    m_texture = texture;
    m_localQuadDirty = true;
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
    // initWithTexture took the rectangle's size as the full size; this replaces it with the
    // frame's original size and adds the trim offset.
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

// Builds a new frame from the sprite's current state, so the result is not the object given to
// setSpriteFrame. Null without a texture.
SpriteFrame* Sprite::getSpriteFrame() const {
    return captureSpriteFrame(this);
}

void Sprite::setTexture(Texture2D* texture) {
    // Setting the same texture again keeps the current rectangle, while a different one resets it
    // to the whole texture. A null texture leaves rectangle and size alone, and draw then does
    // nothing.
    if (m_texture.get() == texture)
        return;
    m_texture = texture;
    m_localQuadDirty = true;
    if (texture) {
        Size size = texture->getContentSize();
        setTextureRect(Rect(0, 0, size.width, size.height));
    }
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    m_localQuadDirty = true;
    setContentSize(untrimmedSize);
}

void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    m_localQuadDirty = true;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!m_texture)
        return;
    updateLocalQuad();
    // Checked before a slot is requested, since placeQuad is what fills the slot.
    if (!m_localQuadValid)
        return;
    placeQuad(m_localQuad, transform, Color4B(getDisplayedColor(), getDisplayedOpacity()),
              renderer->addQuadSlot(m_texture.get(), m_blendFunc, m_globalZOrder));
}

void Sprite::updateLocalQuad() {
    int wide = m_texture->getPixelsWide(), high = m_texture->getPixelsHigh();
    // The texture's pixel size is compared too, because a texture can be initialised again with
    // another size without the sprite being told, and the cached coordinates are fractions of that
    // size.
    if (!m_localQuadDirty && m_localTextureWide == wide && m_localTextureHigh == high)
        return;
    m_localQuadValid = makeLocalPictureQuad(currentPicture(), m_localQuad);
    m_localQuadDirty = false;
    m_localTextureWide = wide;
    m_localTextureHigh = high;
}

// Leaves quad untouched when it returns false.
bool Sprite::makePictureQuad(const Picture& picture, const AffineTransform& transform, const Color4B& color,
                             Quad& quad) {
    Quad local;
    if (!makeLocalPictureQuad(picture, local))
        return false;
    placeQuad(local, transform, color, quad);
    return true;
}

bool Sprite::makeLocalPictureQuad(const Picture& picture, Quad& local) {
    if (!picture.texture)
        return false;
    const Rect& rect = picture.rect;
    float tw = static_cast<float>(picture.texture->getPixelsWide());
    float th = static_cast<float>(picture.texture->getPixelsHigh());
    // Keeps the divisions below away from zero.
    if (tw <= 0 || th <= 0)
        return false;
    // The drawn rectangle: the (possibly trimmed) frame centred on the untrimmed size
    // plus its offset.
    Size drawn = rect.size;
    // For a 60x40 rectangle in a 100x80 picture with offset (5, -3), the origin is (20 + 5, 20 -
    // 3) = (25, 17), so the quad spans x 25 to 85 and y 17 to 57.
    Vec2 origin((picture.size.width - drawn.width) / 2 + picture.offset.x,
                (picture.size.height - drawn.height) / 2 + picture.offset.y);
    Rect placed(origin, drawn);
    const Vec2 points[4] = {{placed.getMinX(), placed.getMinY()},
                            {placed.getMaxX(), placed.getMinY()},
                            {placed.getMinX(), placed.getMaxY()},
                            {placed.getMaxX(), placed.getMaxY()}};
    for (int i = 0; i < 4; ++i)
        local.corners[i].position = points[i];

    // A rotated frame is stored 90 degrees clockwise in the atlas.
    float w = picture.rotated ? rect.size.height : rect.size.width;
    // The rectangle's size is that of the upright picture, so a rotated 60x40 frame takes 40
    // across and 60 down in the texture. At (10, 20) in a 200x100 texture that gives u 0.05 to
    // 0.25 and v 0.2 to 0.8.
    float h = picture.rotated ? rect.size.width : rect.size.height;
    float left = rect.origin.x / tw, right = (rect.origin.x + w) / tw;
    float top = rect.origin.y / th, bottom = (rect.origin.y + h) / th;
    // Corners: bottom-left, bottom-right, top-left, top-right.
    float us[4], vs[4];
    if (!picture.rotated) {
        float u[4] = {left, right, left, right}, v[4] = {bottom, bottom, top, top};
        std::copy(u, u + 4, us);
        std::copy(v, v + 4, vs);
    } else {
        // The upright picture's top edge lies along the right side of the stored area, so both top
        // corners take u = right.
        float u[4] = {left, left, right, right}, v[4] = {top, bottom, top, bottom};
        std::copy(u, u + 4, us);
        std::copy(v, v + 4, vs);
    }
    // Flips exchange whole (u, v) pairs. In a rotated frame the left and right corners differ in
    // v, not u, so swapping u alone would change nothing. Corner positions stay as they are.
    if (picture.flippedX) {
        std::swap(us[0], us[1]);
        std::swap(us[2], us[3]);
        std::swap(vs[0], vs[1]);
        std::swap(vs[2], vs[3]);
    }
    if (picture.flippedY) {
        std::swap(us[0], us[2]);
        std::swap(us[1], us[3]);
        std::swap(vs[0], vs[2]);
        std::swap(vs[1], vs[3]);
    }
    for (int i = 0; i < 4; ++i) {
        local.corners[i].u = us[i];
        local.corners[i].v = vs[i];
    }
    return true;
}

} // namespace kite
