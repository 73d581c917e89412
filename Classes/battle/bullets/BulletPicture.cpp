// BulletPicture: the sprite layout of a frame, computed once per row of bullets.
#include "battle/bullets/BulletPicture.h"

#include "kite/Sprite.h"

BulletPicture* BulletPicture::create(kite::SpriteFrame* frame) {
    return kite::createAutoreleased<BulletPicture>(frame);
}

bool BulletPicture::init(kite::SpriteFrame* frame) {
    if (!frame)
        return false;
    const kite::Size& size = frame->getOriginalSize();
    // As a sprite child at the origin with its anchor in the middle: moved by half its size.
    kite::AffineTransform centred;
    centred.tx = -(0.5f * size.width);
    centred.ty = -(0.5f * size.height);
    const kite::Sprite::Picture picture{frame->getTexture(), frame->getRect(), frame->isRotated(),
                                        frame->getOffset(), size};
    if (!kite::Sprite::makePictureQuad(picture, centred, kite::Color4B::WHITE, m_local))
        return false;
    m_texture = frame->getTexture();
    return true;
}
