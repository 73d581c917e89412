// A textured quad: a texture (or a rectangle of one), flip, tint and blend.
#pragma once

#include "kite/Node.h"
#include "kite/Quad.h"
#include "kite/RefPtr.h"
#include "kite/Texture2D.h"

#include <cstdint>
#include <string>

namespace kite {

// Source and destination factors of a blend; the defaults are premultiplied-free
// alpha blending.
struct BlendFunc {
    enum Factor : uint8_t { ZERO, ONE, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, DST_ALPHA, ONE_MINUS_DST_ALPHA };
    Factor src = SRC_ALPHA;
    Factor dst = ONE_MINUS_SRC_ALPHA;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
};

inline const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFunc::SRC_ALPHA,
                                                          BlendFunc::ONE_MINUS_SRC_ALPHA};
inline const BlendFunc BlendFunc::ADDITIVE{BlendFunc::SRC_ALPHA, BlendFunc::ONE};

class SpriteFrame;

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // From the asset caches (defined in the asset area, kite_asset): a picture file
    // through the TextureCache, or a frame of the SpriteFrameCache. nullptr, logged
    // with the name, when it cannot be found.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    bool init() override;
    bool initWithTexture(Texture2D* texture);
    // `rect` in the texture's pixels, origin at its top-left corner.
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithFile(const std::string& filename);
    bool initWithSpriteFrameName(const std::string& frameName);

    // Sets the texture and, with no rect given, shows all of it at its size.
    void setTexture(Texture2D* texture);
    // The picture file through the TextureCache; a missing file is logged and the
    // sprite keeps what it showed.
    void setTexture(const std::string& filename);
    // Shows the frame: texture, rectangle, rotation, untrimmed size and offset. A null
    // frame, or a name the SpriteFrameCache does not know, is logged and ignored.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // A new frame (autoreleased) of what the sprite shows now, or nullptr without texture.
    SpriteFrame* getSpriteFrame() const;
    Texture2D* getTexture() const { return m_texture.get(); }
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    void setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    // Offset of a trimmed frame's centre from the untrimmed centre, in points.
    void setOffsetPosition(const Vec2& offset) {
        m_offsetPosition = offset;
        m_localQuadDirty = true;
    }
    const Vec2& getOffsetPosition() const { return m_offsetPosition; }

    void setFlippedX(bool flipped) {
        m_flippedX = flipped;
        m_localQuadDirty = true;
    }
    void setFlippedY(bool flipped) {
        m_flippedY = flipped;
        m_localQuadDirty = true;
    }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }
    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    void setContentSize(const Size& size) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

    // What a sprite draws, for nodes that show a picture without being one.
    struct Picture {
        Texture2D* texture = nullptr;
        Rect rect; // In the texture's pixels.
        bool rotated = false;
        Vec2 offset; // Of a trimmed frame's centre from the untrimmed centre.
        Size size;   // Untrimmed: the content size of the node that shows it.
        bool flippedX = false, flippedY = false;
    };
    // The quad of `picture` laid out on a node of its size under `transform`; false when the
    // picture has no texture pixels to sample.
    static bool makePictureQuad(const Picture& picture, const AffineTransform& transform,
                                const Color4B& color, Quad& quad);
    // The same quad in node space, its colour left as it is.
    static bool makeLocalPictureQuad(const Picture& picture, Quad& local);

protected:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_offsetPosition;
    bool m_flippedX = false, m_flippedY = false;
    BlendFunc m_blendFunc;

private:
    // The picture as drawn now.
    Picture currentPicture() const {
        return {m_texture.get(), m_rect,     m_rectRotated, m_offsetPosition,
                m_contentSize,   m_flippedX, m_flippedY};
    }
    // Lays out `m_localQuad` again when the picture or its texture's size changed since.
    void updateLocalQuad();

    // The node-space quad of the picture last drawn: a sprite mostly shows one picture for many
    // frames, so a frame only places its corners. Every setter of what the picture is made of
    // (texture, rectangle, offset, flips, content size) marks it dirty; the texture's size is
    // kept as it can change under the sprite.
    Quad m_localQuad;
    int m_localTextureWide = 0, m_localTextureHigh = 0;
    bool m_localQuadDirty = true;
    bool m_localQuadValid = false;
};

} // namespace kite
