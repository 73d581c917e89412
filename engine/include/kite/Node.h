// The scene graph's node: children ordered by local z, a transform relative to the
// parent, running state, and the node's share of the scheduler, actions and events.
#pragma once

#include "kite/AffineTransform.h"
#include "kite/Color.h"
#include "kite/Rect.h"
#include "kite/Ref.h"
#include "kite/Scheduler.h"
#include "kite/Vector.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace kite {

class Action;
class EventDispatcher;
class Renderer;
class Scene;
class Touch;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node();
    virtual bool init() { return true; }
    ~Node() override;
    // Nodes constructed and not yet destroyed (a subset of `Ref::getLiveCount`).
    static long getLiveCount();
    // Nodes constructed since the process began: a frame that made none spawned nothing.
    static long getConstructedCount();

    // Children. `addChild` retains; removal releases. Children with equal local z keep
    // the order in which they were added (or last reordered).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    // With `cleanup`, stops the node's (and its subtree's) actions, timers and listeners.
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);

    Node* getChildByTag(int tag) const;
    // A direct child with this name, or nullptr.
    Node* getChildByName(const std::string& name) const;
    // Depth-first search of the whole subtree (this node excluded).
    Node* findChildRecursive(const std::string& name) const;
    template <class T> T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    // Children in drawing order (sorted by local z, then by arrival).
    const Vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    // The scene this node is in, or nullptr.
    Scene* getScene() const;

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    // Render commands are sorted by global z first (stable); 0 for most nodes.
    void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return m_globalZOrder; }

    // Transform, in the parent's space and in design units.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    // Anchor in units of the content size: (0.5, 0.5) is the centre.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Clockwise, in degrees.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    // When set, the position places the node's bottom-left corner whatever its anchor
    // (scenes and layers).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    // Opacity and colour; with cascade enabled, children multiply in the parent's
    // displayed values.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_realOpacity; }
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_realColor; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // Inline for the common case, a node that only moved since the last call: its rotation and
    // scale part stays cached and only the translation is computed (thousands of bullets a frame).
    AffineTransform getNodeToParentTransform() const {
        if (m_transformDirty) {
            if (m_linearDirty || m_ignoreAnchorPointForPosition)
                computeTransform();
            else
                placeTransform(m_position);
        }
        return m_transform;
    }
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // As above, with node coordinates relative to the anchor point.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle transformed into the parent's space.
    Rect getBoundingBox() const;

    // Running state: a node is running while it is in the running scene's tree.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Changes (process-wide) whenever the relative asking order of the nodes that carry
    // scene-graph listeners may have changed: such a node entered or left the running tree,
    // siblings were reordered, or a global z changed. Nodes without listeners come and go
    // (bullets, effects) without changing it; the event dispatcher keeps its order while
    // it stays the same.
    static unsigned long getListenerOrderVersion();
    // Kept by the event dispatcher: how many scene-graph listeners this node carries.
    void noteSceneGraphListener(bool added);
    // Stops actions, timers and listeners of this node and its subtree.
    virtual void cleanup();

    // Per-frame `update(dt)`; lower priority runs earlier.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    void schedule(ScheduleCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(ScheduleCallback callback, float interval, const std::string& key) {
        schedule(std::move(callback), interval, kRepeatForever, 0, key);
    }
    void scheduleOnce(ScheduleCallback callback, float delay, const std::string& key) {
        schedule(std::move(callback), 0, 0, delay, key);
    }
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Member-function timers, keyed by the member pointer itself, as
    // `schedule(&GameScene::updateLabel, 0.5f)`.
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        T* self = static_cast<T*>(this);
        schedule([self, selector](float dt) { (self->*selector)(dt); }, interval, repeat, delay,
                 selectorKey(selector));
    }
    template <class T> void scheduleOnce(void (T::*selector)(float), float delay) {
        schedule(selector, 0, 0, delay);
    }
    template <class T> void unschedule(void (T::*selector)(float)) { unschedule(selectorKey(selector)); }
    template <class T> bool isScheduled(void (T::*selector)(float)) const {
        return isScheduled(selectorKey(selector));
    }
    void unscheduleAllCallbacks();

    // Actions.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Pauses this node's timers, actions and listeners (not its children's).
    void pause();
    void resume();

    // Drawing: `visit` walks the subtree in drawing order and lets each visible node
    // hand its commands to the renderer.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty);
    virtual void draw(Renderer* renderer, const AffineTransform& transform) {
        (void)renderer;
        (void)transform;
    }

    // The engine singletons this node works through.
    Scheduler* getScheduler() const;
    EventDispatcher* getEventDispatcher() const;

    // A user value the engine never reads.
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

protected:
    void sortAllChildren() const;
    virtual void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, long index, bool cleanup);
    // A move: the cached transform only shifts.
    void markTransformDirty() { m_transformDirty = true; }
    // Rotation, scale, anchor or size: the transform is computed anew.
    void markLinearDirty() { m_transformDirty = m_linearDirty = true; }

    // A member function's key: a mark byte, then the pointer's bytes without their trailing
    // zeros (the this-adjustment is nearly always zero), short enough for the string's own
    // storage, so scheduling by member function allocates nothing.
    // The transform's translation: the anchor maps onto `position`.
    void placeTransform(const Vec2& position) const {
        const float anchorX = m_anchorPoint.x * m_contentSize.width;
        const float anchorY = m_anchorPoint.y * m_contentSize.height;
        m_transform.tx = position.x - (m_transform.a * anchorX + m_transform.c * anchorY);
        m_transform.ty = position.y - (m_transform.b * anchorX + m_transform.d * anchorY);
        m_transformDirty = false;
    }
    // The whole transform: rotation and scale when they changed, then the translation.
    void computeTransform() const;

    template <class T> static std::string selectorKey(void (T::*selector)(float)) {
        char bytes[1 + sizeof(selector)] = {'\x01'};
        std::memcpy(bytes + 1, &selector, sizeof(selector));
        size_t length = sizeof(bytes);
        while (length > 1 + sizeof(void*) && bytes[length - 1] == 0)
            --length;
        return std::string(bytes, length);
    }

    // What every frame's update and visit read comes first, so that a moving node costs two cache
    // lines (a move alone, one); names, tags and the other bookkeeping follow.
    int m_localZOrder = 0;
    mutable Vector<Node*> m_children;
    Vec2 m_position;
    mutable bool m_transformDirty = true;
    // Rotation, scale, anchor or size changed: the transform's rotation and scale part is stale
    // too. A move alone only shifts the cached transform.
    mutable bool m_linearDirty = true;
    mutable bool m_reorderDirty = false;
    bool m_ignoreAnchorPointForPosition = false;
    bool m_visible = true;
    uint8_t m_displayedOpacity = 255;
    Color3B m_displayedColor;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    mutable AffineTransform m_transform;
    float m_globalZOrder = 0;

    int m_tag = kInvalidTag;
    Node* m_parent = nullptr;
    std::string m_name;
    unsigned long m_orderOfArrival = 0;
    void* m_userData = nullptr;
    uint8_t m_realOpacity = 255;
    Color3B m_realColor;
    bool m_cascadeOpacity = false, m_cascadeColor = false;
    bool m_running = false;
    uint16_t m_sceneGraphListeners = 0;
};

} // namespace kite
