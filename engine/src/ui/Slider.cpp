// Sliders: the bar fills the content box, the progress picture is cut like a loading
// bar's, and the ball stands on the bar's middle line at the percent.
#include "kite/ui/Slider.h"

#include "UiAssets.h"

#include "kite/Log.h"
#include "kite/Touch.h"

#include <algorithm>
#include <cmath>

namespace kite::ui {

Slider* Slider::create() {
    return createAutoreleased<Slider>();
}

Slider* Slider::create(const std::string& bar, const std::string& ball, TextureResType type) {
    return createAutoreleased<Slider>(bar, ball, type);
}

// The parts are added in the order bar, progress, ball. They stay empty until pictures are loaded.
bool Slider::init() {
    if (!Widget::init())
        return false;
    m_bar = Sprite::create();
    m_progress = Sprite::create();
    m_ball = Sprite::create();
    addProtectedChild(m_bar.get());
    addProtectedChild(m_progress.get());
    addProtectedChild(m_ball.get());
    // Anchored at the middle of its left edge, so the cut picture starts at x = 0 and extends to
    // the right as the percent rises.
    m_progress->setAnchorPoint(Vec2(0, 0.5f));
    setTouchEnabled(true);
    return true;
}

// The results of the two loads are ignored: a picture that cannot be found leaves the slider
// usable, and a later load can still supply it.
bool Slider::init(const std::string& bar, const std::string& ball, TextureResType type) {
    if (!init())
        return false;
    loadBarTexture(bar, type);
    loadSlidBallTextureNormal(ball, type);
    return true;
}

bool Slider::loadBarTexture(const std::string& picture, TextureResType type) {
    if (!assets::showPicture(m_bar.get(), picture, type, "Slider '" + getName() + "' (bar)"))
        return false;
    // Stores the picture's own size before adaptToContentSize, because layoutParts divides by it
    // and may run as soon as the content size changes.
    m_barSize = m_bar->getContentSize();
    adaptToContentSize();
    return true;
}

bool Slider::loadProgressBarTexture(const std::string& picture, TextureResType type) {
    std::string error;
    SpriteFrame* frame = assets::findPicture(picture, type, error);
    if (!frame) {
        kite::log("Slider '%s' (progress bar): cannot show picture '%s': %s", getName().c_str(),
                  picture.c_str(), error.c_str());
        return false;
    }
    m_progressPicture = frame;
    // Only the texture is set here; layoutParts chooses the visible part from m_progressPicture,
    // which must therefore be assigned first.
    m_progress->setTexture(frame->getTexture());
    layoutParts();
    return true;
}

bool Slider::loadSlidBallTextureNormal(const std::string& picture, TextureResType type) {
    std::string error;
    SpriteFrame* frame = assets::findPicture(picture, type, error);
    if (!frame) {
        kite::log("Slider '%s' (ball): cannot show picture '%s': %s", getName().c_str(), picture.c_str(),
                  error.c_str());
        return false;
    }
    m_ballNormal = frame;
    // While the slider is pressed and has a pressed picture, the new normal one is only stored;
    // onPressStateChangedToNormal shows it on release.
    if (!isHighlighted() || !m_ballPressed)
        applySpriteFrame(m_ball.get(), frame);
    layoutParts();
    return true;
}

bool Slider::loadSlidBallTexturePressed(const std::string& picture, TextureResType type) {
    std::string error;
    SpriteFrame* frame = assets::findPicture(picture, type, error);
    if (!frame) {
        kite::log("Slider '%s' (pressed ball): cannot show picture '%s': %s", getName().c_str(),
                  picture.c_str(), error.c_str());
        return false;
    }
    m_ballPressed = frame;
    if (isHighlighted())
        applySpriteFrame(m_ball.get(), frame);
    return true;
}

// Sends no event, so code can set the percent without triggering its own callback; only
// followTouch reports changes.
void Slider::setPercent(int percent) {
    percent = std::clamp(percent, 0, m_maxPercent);
    if (percent == m_percent)
        return;
    m_percent = percent;
    layoutParts();
}

void Slider::setMaxPercent(int maxPercent) {
    // The lower limit of 1 keeps the division in layoutParts from having a zero divisor. A percent
    // above the new maximum is lowered to it, without an event.
    m_maxPercent = std::max(1, maxPercent);
    m_percent = std::min(m_percent, m_maxPercent);
    layoutParts();
}

void Slider::onSizeChanged() {
    layoutParts();
}

void Slider::layoutParts() {
    // The content size can change before init has created the parts.
    if (!m_bar)
        return;
    const Size& size = getContentSize();
    m_bar->setPosition(size.width / 2, size.height / 2);
    // The bar is scaled from its own size to the content box; a picture with no width or height
    // keeps scale 1 instead of dividing by zero.
    m_bar->setScale(m_barSize.width > 0 ? size.width / m_barSize.width : 1,
                    m_barSize.height > 0 ? size.height / m_barSize.height : 1);
    float fraction = static_cast<float>(m_percent) / static_cast<float>(m_maxPercent);
    m_ball->setPosition(size.width * fraction, size.height / 2);
    if (!m_progressPicture)
        return;
    Rect rect = m_progressPicture->getRect();
    float fullWidth = rect.size.width;
    // With a content width of 200, a picture 80 wide and 25 of 100 percent, the cut is 20 wide.
    // The scale uses the full width, 200 / 80 = 2.5, so the piece covers 50, which is also the
    // ball's x. Scaling by the cut width would always fill the whole bar.
    rect.size.width *= fraction;
    m_progress->setTextureRect(rect, m_progressPicture->isRotated(), rect.size);
    m_progress->setPosition(0, size.height / 2);
    m_progress->setScale(fullWidth > 0 ? size.width / fullWidth : 1,
                         rect.size.height > 0 ? size.height / rect.size.height : 1);
}

Rect Slider::ballBox() const {
    Size ball = m_ball->getContentSize();
    const Vec2& at = m_ball->getPosition();
    return Rect(at.x - ball.width / 2, at.y - ball.height / 2, ball.width, ball.height);
}

// At either end half of the ball lies outside the content box, so its own box is tested as well,
// in the slider's coordinates.
bool Slider::hitTest(const Vec2& worldPoint) const {
    if (Widget::hitTest(worldPoint))
        return true;
    return ballBox().containsPoint(convertToNodeSpace(worldPoint));
}

void Slider::onPressStateChangedToNormal() {
    if (m_ballNormal)
        applySpriteFrame(m_ball.get(), m_ballNormal.get());
}

// Without a pressed picture the ball keeps the normal one.
void Slider::onPressStateChangedToPressed() {
    if (m_ballPressed)
        applySpriteFrame(m_ball.get(), m_ballPressed.get());
}

void Slider::followTouch(Touch* touch) {
    float width = getContentSize().width;
    if (width <= 0)
        return;
    float x = convertToNodeSpace(touch->getLocation()).x;
    // With a width of 200 and a maximum of 100, x = 50 gives 25. A touch at x = -10 gives -5 and
    // one at 230 gives 115, so the clamp brings them to 0 and 100.
    int percent = static_cast<int>(std::lround(x / width * static_cast<float>(m_maxPercent)));
    percent = std::clamp(percent, 0, m_maxPercent);
    if (percent == m_percent)
        return;
    // The new value is in place before the event, so the callback reads the current percent.
    setPercent(percent);
    emitSliderEvent(EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event))
        return false;
    // A callback may drop the last reference to the slider; this one keeps it alive until the
    // method returns. The other touch handlers do the same.
    RefPtr<Slider> keep(this);
    emitSliderEvent(EventType::ON_SLIDEBALL_DOWN);
    followTouch(touch);
    return true;
}

// The finger keeps the ball even outside the bar, so the slider stays pressed.
void Slider::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    RefPtr<Slider> keep(this);
    followTouch(touch);
    emitTouchEvent(TouchEventType::MOVED);
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    // The widget's own handling of the release comes first, so the slider event is the last step.
    Widget::onTouchEnded(touch, event);
    emitSliderEvent(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchCancelled(touch, event);
    emitSliderEvent(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::emitSliderEvent(EventType type) {
    if (!m_sliderCallback)
        return;
    // Calls a copy, so the callback may replace or clear m_sliderCallback without destroying the
    // function that is running.
    SliderCallback callback = m_sliderCallback;
    callback(this, type);
}

} // namespace kite::ui
