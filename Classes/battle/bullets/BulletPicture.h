// The picture every bullet of one row draws, laid out once: its texture and the quad of a sprite
// of it centred on the bullet's origin, in the bullet's own space. Drawing a bullet then only
// moves the four corners into place, instead of laying the picture out again for each bullet.
#pragma once

#include "kite/Ref.h"
#include "kite/RefPtr.h"
#include "kite/Renderer.h"
#include "kite/SpriteFrame.h"
#include "kite/Texture2D.h"

class BulletPicture : public kite::Ref {
public:
    // Null when the frame is null or its texture has no pixels to sample.
    static BulletPicture* create(kite::SpriteFrame* frame);
    bool init(kite::SpriteFrame* frame);

    kite::Texture2D* getTexture() const { return m_texture.get(); }
    // The corners and texture coordinates around the origin, white.
    const kite::Quad& getLocalQuad() const { return m_local; }
    // The quad under `transform` (the bullet's), tinted with `color`, written into `out`: the
    // bullet container writes thousands a frame straight into its run of quads.
    void place(const kite::AffineTransform& transform, const kite::Color4B& color, kite::Quad& out) const {
        kite::placeQuad(m_local, transform, color, out);
    }

private:
    kite::RefPtr<kite::Texture2D> m_texture;
    kite::Quad m_local;
};
