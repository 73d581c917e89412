// A picture inside a texture: the rectangle (in the texture's pixels, origin at its
// top-left), whether the atlas stored it rotated, and the trim offset and untrimmed size.
#pragma once

#include "kite/Rect.h"
#include "kite/Ref.h"
#include "kite/RefPtr.h"
#include "kite/Texture2D.h"

namespace kite {

class Sprite;

class SpriteFrame : public Ref {
public:
    // The whole of `rect`, untrimmed.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    // Fails (with a log line) without a texture.
    bool init(Texture2D* texture, const Rect& rect);
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);

    Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(Texture2D* texture) { m_texture = texture; }
    const Rect& getRect() const { return m_rect; }
    void setRect(const Rect& rect) { m_rect = rect; }
    // Stored turned 90 degrees clockwise in the texture.
    bool isRotated() const { return m_rotated; }
    void setRotated(bool rotated) { m_rotated = rotated; }
    // The trimmed picture's centre relative to the untrimmed centre, in points.
    const Vec2& getOffset() const { return m_offset; }
    void setOffset(const Vec2& offset) { m_offset = offset; }
    // The size before trimming: what a sprite showing the frame takes as content size.
    const Size& getOriginalSize() const { return m_originalSize; }
    void setOriginalSize(const Size& size) { m_originalSize = size; }

    SpriteFrame* clone() const;

private:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

// Shows `frame` on `sprite`: texture, rectangle, rotation, untrimmed size and offset.
void applySpriteFrame(Sprite* sprite, SpriteFrame* frame);
// A frame of what `sprite` shows now (autoreleased), or nullptr if it has no texture.
SpriteFrame* captureSpriteFrame(const Sprite* sprite);

} // namespace kite
