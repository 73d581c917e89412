// Picture widgets: the renderer sprite fills the content box.
#include "kite/ui/ImageView.h"

#include "UiAssets.h"

namespace kite::ui {

// Shows one picture in a sprite scaled to the widget's content box. Both ways of changing the
// picture end in pictureChanged(), which notes the picture's own size and lets the widget adapt.
// onSizeChanged() then works out the scale from that size.
ImageView* ImageView::create() {
    return createAutoreleased<ImageView>();
}

ImageView* ImageView::create(const std::string& picture, TextureResType type) {
    return createAutoreleased<ImageView>(picture, type);
}

bool ImageView::init() {
    if (!Widget::init())
        return false;
    m_renderer = Sprite::create();
    addProtectedChild(m_renderer.get());
    return true;
}

// A missing picture is logged and leaves an empty image rather than no widget.
bool ImageView::init(const std::string& picture, TextureResType type) {
    if (!init())
        return false;
    loadTexture(picture, type);
    return true;
}

bool ImageView::loadTexture(const std::string& picture, TextureResType type) {
    if (!assets::showPicture(m_renderer.get(), picture, type, "ImageView '" + getName() + "'"))
        return false;
    // Updated only on success, so a failed load keeps the previous name.
    m_pictureName = picture;
    pictureChanged();
    return true;
}

void ImageView::setSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    applySpriteFrame(m_renderer.get(), frame);
    pictureChanged();
}

void ImageView::pictureChanged() {
    // Must precede adaptToContentSize(), since a resize divides by this size.
    m_pictureSize = m_renderer->getContentSize();
    adaptToContentSize();
}

void ImageView::onSizeChanged() {
    // There is no renderer to arrange until init() has created it.
    if (!m_renderer)
        return;
    Size size = getContentSize();
    m_renderer->setPosition(size.width / 2, size.height / 2);
    // A 64x32 picture in a 128x32 box gets scales 2 and 1; an empty picture keeps 1.
    float sx = m_pictureSize.width > 0 ? size.width / m_pictureSize.width : 1;
    float sy = m_pictureSize.height > 0 ? size.height / m_pictureSize.height : 1;
    m_renderer->setScale(sx, sy);
}

} // namespace kite::ui
