// Loading bars: the shown part is a sub-rectangle of the picture's frame.
#include "kite/ui/LoadingBar.h"

#include "UiAssets.h"

#include "kite/Log.h"

#include <algorithm>

namespace kite::ui {

// Draws a progress picture as one protected child sprite that shows only part of its frame.
// loadTexture, setPercent and setDirection store what to show, and updateBar turns those values
// into a texture rectangle. onSizeChanged stretches and places the sprite for the widget's size,
// then calls updateBar as well. The sprite exists only after init, so both of these return early
// without it.
LoadingBar* LoadingBar::create() {
    return createAutoreleased<LoadingBar>();
}

LoadingBar* LoadingBar::create(const std::string& picture, float percent) {
    return createAutoreleased<LoadingBar>(picture, TextureResType::LOCAL, percent);
}

LoadingBar* LoadingBar::create(const std::string& picture, TextureResType type, float percent) {
    return createAutoreleased<LoadingBar>(picture, type, percent);
}

bool LoadingBar::init() {
    if (!Widget::init())
        return false;
    m_bar = Sprite::create();
    addProtectedChild(m_bar.get());
    return true;
}

bool LoadingBar::init(const std::string& picture, TextureResType type, float percent) {
    if (!init())
        return false;
    loadTexture(picture, type);
    setPercent(percent);
    return true;
}

// On failure the picture shown before stays in place, since nothing is stored until the frame is
// found.
bool LoadingBar::loadTexture(const std::string& picture, TextureResType type) {
    std::string error;
    SpriteFrame* frame = assets::findPicture(picture, type, error);
    if (!frame) {
        kite::log("LoadingBar '%s': cannot show picture '%s': %s", getName().c_str(), picture.c_str(),
                  error.c_str());
        return false;
    }
    m_picture = frame;
    // Must be set before the sizing calls below, because onSizeChanged divides by it.
    m_pictureSize = frame->getRect().size;
    m_bar->setTexture(frame->getTexture());
    adaptToContentSize();
    updateBar();
    return true;
}

void LoadingBar::setPercent(float percent) {
    percent = std::clamp(percent, 0.0f, 100.0f);
    if (percent == m_percent)
        return;
    m_percent = percent;
    updateBar();
}

void LoadingBar::setDirection(Direction direction) {
    if (direction == m_direction)
        return;
    m_direction = direction;
    // The direction decides the anchor and position as well as the cut, so updateBar alone would
    // not be enough.
    onSizeChanged();
}

void LoadingBar::onSizeChanged() {
    if (!m_bar)
        return;
    const Size& size = getContentSize();
    bool left = m_direction == Direction::LEFT;
    // The sprite is pinned at the edge where the bar starts, so a narrower rectangle leaves that
    // edge in place.
    m_bar->setAnchorPoint(left ? Vec2(0, 0) : Vec2(1, 0));
    m_bar->setPosition(left ? 0 : size.width, 0);
    // The scale comes from the whole picture, not the shown part: a 100 wide picture in a 200 wide
    // widget gets scale 2, and at 25 percent its 25 units cover 50. A picture side of zero gives
    // scale 1 instead of a division by zero.
    m_bar->setScale(m_pictureSize.width > 0 ? size.width / m_pictureSize.width : 1,
                    m_pictureSize.height > 0 ? size.height / m_pictureSize.height : 1);
    updateBar();
}

// The rectangle's size is the displayed size; in a rotated atlas frame the displayed
// x axis runs down the texture, so the cut moves the origin's y instead of its x.
void LoadingBar::updateBar() {
    if (!m_picture || !m_bar)
        return;
    Rect rect = m_picture->getRect();
    float full = rect.size.width;
    float shown = full * m_percent / 100;
    if (m_direction == Direction::RIGHT) {
        // With a full width of 100 at 30 percent, the cut is 70 and the last 30 units of the
        // picture remain.
        float cut = full - shown;
        if (m_picture->isRotated())
            rect.origin.y += cut;
        else
            rect.origin.x += cut;
    }
    rect.size.width = shown;
    m_bar->setTextureRect(rect, m_picture->isRotated(), rect.size);
    m_bar->setOffsetPosition(Vec2::ZERO);
}

} // namespace kite::ui
