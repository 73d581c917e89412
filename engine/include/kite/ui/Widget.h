// The base of the UI widgets: a node that can take touches (hit test on its content
// box), with enabled, bright and highlighted states, touch and click callbacks, and
// pictures drawn by renderers that are not children (so `getChildren` shows only
// what the game or the scene file added).
#pragma once

#include "kite/EventListener.h"
#include "kite/Node.h"
#include "kite/RefPtr.h"
#include "kite/ui/LayoutHost.h"

#include <functional>

namespace kite {
class Touch;
}

namespace kite::ui {

class Widget : public Node, public LayoutHost {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    // Where a picture name is looked up: a texture file, or a sprite frame of the cache.
    enum class TextureResType { LOCAL, PLIST };
    enum class BrightStyle { NONE, NORMAL, HIGHLIGHT };

    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // A touch-enabled widget claims touches that begin inside its content box while it
    // and its ancestors are visible and it is enabled. Swallowing (the default) hides a
    // claimed touch from the nodes behind.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return m_swallowTouches; }

    // A disabled widget ignores touches. Enabling or disabling also sets brightness
    // (a disabled button shows its disabled picture); brightness can be set on its own
    // afterwards, so a dim button may stay clickable.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setBright(bool bright);
    bool isBright() const { return m_bright; }
    // Pressed look: set while a claimed touch is inside.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    // BEGAN on a claimed touch, MOVED while it moves, ENDED when it is released inside
    // (then the click callback runs), CANCELED when released outside or cancelled.
    void addTouchEventListener(TouchCallback callback) { m_touchCallback = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { m_clickCallback = std::move(callback); }

    // Whether `worldPoint` lies in the content box (edges included).
    virtual bool hitTest(const Vec2& worldPoint) const;
    bool isAncestorsVisible() const;

    // A size set here is kept: pictures are scaled to fill it. Until then (or after
    // `ignoreContentAdaptWithSize(true)`) the widget takes the size of its picture.
    void setContentSize(const Size& size) override;
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }

    // The node that shows the widget's main picture or text (nullptr for a bare widget).
    virtual Node* getVirtualRenderer() { return nullptr; }

    void onEnter() override;
    void onExit() override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    // The renderers: drawn by the widget under its children of z >= 0, in the order
    // added, and tinted with the widget's displayed colour and opacity.
    void addProtectedChild(Node* renderer);
    void removeProtectedChild(Node* renderer) { m_protectedChildren.eraseObject(renderer); }
    // The natural size the widget takes while it adapts to its content.
    virtual Size getContentAdaptSize() const { return Size::ZERO; }
    // Called after the content size changed, to lay the renderers out again.
    virtual void onSizeChanged() {}
    // Takes the natural size unless a size was set.
    void adaptToContentSize();
    // For widgets that show one label: its size as drawn (zero without one), and the label
    // centred in the widget.
    static Size getDrawnSize(const Node* label);
    void centreLabel(Node* label) const;

    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Callbacks may remove (and release) the widget; these keep it alive meanwhile.
    void emitTouchEvent(TouchEventType type);
    void emitClick();

private:
    void updateBrightStyle();
    void registerTouchListener();
    void unregisterTouchListener();

    bool m_touchEnabled = false;
    bool m_swallowTouches = true;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlighted = false;
    bool m_ignoreSize = true;
    bool m_settingSize = false;
    BrightStyle m_brightStyle = BrightStyle::NONE;
    RefPtr<EventListenerTouchOneByOne> m_touchListener;
    TouchCallback m_touchCallback;
    ClickCallback m_clickCallback;
    Vector<Node*> m_protectedChildren;
};

} // namespace kite::ui
