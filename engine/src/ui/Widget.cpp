// Widgets: touch claiming and the press states; renderers drawn as the widget's face.
#include "kite/ui/Widget.h"

#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/Touch.h"

namespace kite::ui {

Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

// Position refers to the widget's middle, and cascading is on so that children follow its opacity
// and colour.
bool Widget::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// The node's destructor drops the listener from the dispatcher.
Widget::~Widget() = default;

void Widget::setTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled)
        return;
    m_touchEnabled = enabled;
    if (enabled)
        registerTouchListener();
    else
        unregisterTouchListener();
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallowTouches = swallow;
    // Without a listener the flag is just stored; registerTouchListener applies it later.
    if (m_touchListener)
        m_touchListener->setSwallowTouches(swallow);
}

void Widget::registerTouchListener() {
    // The listener is made once and reused for later registrations. Its callbacks capture a bare
    // `this`; a counted reference would form a cycle with m_touchListener and keep the widget
    // alive.
    if (!m_touchListener) {
        m_touchListener = EventListenerTouchOneByOne::create();
        m_touchListener->onTouchBegan = [this](Touch* touch, Event* event) {
            return onTouchBegan(touch, event);
        };
        m_touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
        m_touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
        m_touchListener->onTouchCancelled = [this](Touch* touch, Event* event) {
            onTouchCancelled(touch, event);
        };
    }
    m_touchListener->setSwallowTouches(m_swallowTouches);
    // A cleanup (removal from the parent) unregisters it; it comes back on the next enter.
    if (!m_touchListener->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener.get(), this);
}

void Widget::unregisterTouchListener() {
    if (m_touchListener && m_touchListener->isRegistered())
        getEventDispatcher()->removeEventListener(m_touchListener.get());
    // With its listener gone the widget no longer hears the end of a touch, so the pressed look is
    // cleared here.
    setHighlighted(false);
}

// Changes both touch handling and look, whereas setBright alone changes only the look.
void Widget::setEnabled(bool enabled) {
    m_enabled = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    m_bright = bright;
    updateBrightStyle();
}

void Widget::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    updateBrightStyle();
}

// Dimmed wins over highlighted, but m_highlighted is kept, so turning bright again during a press
// brings back the pressed look.
void Widget::updateBrightStyle() {
    if (!m_bright) {
        m_brightStyle = BrightStyle::NONE;
        onPressStateChangedToDisabled();
    } else if (m_highlighted) {
        m_brightStyle = BrightStyle::HIGHLIGHT;
        onPressStateChangedToPressed();
    } else {
        m_brightStyle = BrightStyle::NORMAL;
        onPressStateChangedToNormal();
    }
}

// Testing in the widget's own space takes its position, scale and rotation into account. A widget
// of 100 by 40 contains local (50, 20) but not (120, 20).
bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2::ZERO, m_contentSize).containsPoint(local);
}

bool Widget::isAncestorsVisible() const {
    // Starts with the widget itself, so its own visibility counts too.
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

void Widget::setContentSize(const Size& size) {
    // A size set from outside is taken as fixed and ends adapting to the content; m_settingSize
    // marks the call made by adaptToContentSize, which must not do that.
    if (!m_settingSize)
        m_ignoreSize = false;
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    m_ignoreSize = ignore;
    if (ignore)
        adaptToContentSize();
}

// Applies the label's scale: 200 by 32 at 0.75 counts as 150 by 24.
Size Widget::getDrawnSize(const Node* label) {
    if (!label)
        return Size::ZERO;
    const Size& size = label->getContentSize();
    return Size(size.width * label->getScaleX(), size.height * label->getScaleY());
}

void Widget::centreLabel(Node* label) const {
    if (!label)
        return;
    const Size& size = getContentSize();
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->setPosition(size.width / 2, size.height / 2);
}

void Widget::adaptToContentSize() {
    if (!m_ignoreSize) {
        // The size stays, but the content may have changed, so the layout hook is called directly;
        // on the other path setContentSize calls it.
        onSizeChanged();
        return;
    }
    m_settingSize = true;
    setContentSize(getContentAdaptSize());
    m_settingSize = false;
}

void Widget::onEnter() {
    Node::onEnter();
    if (m_touchEnabled)
        registerTouchListener();
}

void Widget::onExit() {
    // Removed from the scene in the middle of a press, the widget would otherwise still look
    // pressed when it returns.
    setHighlighted(false);
    Node::onExit();
}

void Widget::addProtectedChild(Node* renderer) {
    if (!renderer)
        return;
    m_protectedChildren.pushBack(renderer);
    // The overrides below reach only renderers already in the list, so a new one is brought up to
    // date at once.
    renderer->updateDisplayedOpacity(m_displayedOpacity);
    renderer->updateDisplayedColor(m_displayedColor);
}

void Widget::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base call comes first because it refreshes m_displayedOpacity, which is then passed on
    // to the renderers.
    Node::updateDisplayedOpacity(parentOpacity);
    for (Node* renderer : m_protectedChildren)
        renderer->updateDisplayedOpacity(m_displayedOpacity);
}

void Widget::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    for (Node* renderer : m_protectedChildren)
        renderer->updateDisplayedColor(m_displayedColor);
}

void Widget::draw(Renderer* renderer, const AffineTransform& transform) {
    for (Node* face : m_protectedChildren)
        face->visit(renderer, transform, false);
}

bool Widget::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // Returning false leaves the touch unclaimed. The widget must be touch-enabled, enabled,
    // visible with all its ancestors, and under the finger.
    if (!m_touchEnabled || !m_enabled || !isAncestorsVisible() || !hitTest(touch->getLocation()))
        return false;
    setHighlighted(true);
    emitTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    // Sliding off drops the pressed look and sliding back restores it; the moved event is sent in
    // both cases.
    setHighlighted(hitTest(touch->getLocation()));
    emitTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event* event) {
    (void)event;
    // A callback may release the last reference, so this one keeps the widget alive from the ended
    // event through the click.
    RefPtr<Widget> keep(this);
    // Checked again at the end: a widget disabled during the touch reports CANCELED and no click,
    // as does a finger lifted outside.
    bool inside = m_enabled && hitTest(touch->getLocation());
    setHighlighted(false);
    if (!inside) {
        emitTouchEvent(TouchEventType::CANCELED);
        return;
    }
    emitTouchEvent(TouchEventType::ENDED);
    emitClick();
}

void Widget::onTouchCancelled(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    setHighlighted(false);
    emitTouchEvent(TouchEventType::CANCELED);
}

void Widget::emitTouchEvent(TouchEventType type) {
    if (!m_touchCallback)
        return;
    RefPtr<Widget> keep(this);
    TouchCallback callback = m_touchCallback; // It may replace itself while running.
    callback(this, type);
}

void Widget::emitClick() {
    if (!m_clickCallback)
        return;
    RefPtr<Widget> keep(this);
    // Runs a copy, so the callback may replace or clear m_clickCallback without destroying the
    // function being executed.
    ClickCallback callback = m_clickCallback;
    callback(this);
}

} // namespace kite::ui
