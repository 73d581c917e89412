// Scene-graph nodes: children, transforms, running state and the node's share of
// the scheduler, the action manager and the event dispatcher.
#include "kite/Node.h"

#include "kite/Action.h"
#include "kite/ActionManager.h"
#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/Log.h"
#include "kite/Scene.h"
#include "kite/Touch.h"

#include <algorithm>
#include <cmath>

namespace kite {

namespace {

// See `getListenerOrderVersion`; starts above 0 so that a cache stamped 0 is never current.
unsigned long s_listenerOrderVersion = 1;

// Ranks children of equal z order: the later a child was added or reordered, the higher its number
// and the later it is drawn.
unsigned long nextOrderOfArrival() {
    static unsigned long counter = 0;
    return ++counter;
}

ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}

// Nodes are made and destroyed on the game thread only.
long g_liveNodes = 0;
// Never goes down, so subtracting `g_liveNodes` gives the number of nodes destroyed so far.
long g_constructedNodes = 0;

} // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::Node() {
    ++g_liveNodes;
    ++g_constructedNodes;
}

long Node::getLiveCount() {
    return g_liveNodes;
}

long Node::getConstructedCount() {
    return g_constructedNodes;
}

Node::~Node() {
    --g_liveNodes;
    // A node released without cleanup must not leave callbacks behind that point at it.
    Director* director = Director::peekInstance();
    // Without a director there are no managers to unregister from, but children that outlive this
    // node still have to lose their pointer to it.
    if (!director) {
        for (Node* child : m_children)
            child->m_parent = nullptr;
        return;
    }
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : m_children)
        child->m_parent = nullptr;
}

void Node::addChild(Node* child) {
    addChild(child, child->m_localZOrder, child->m_name);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child->m_name);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    child->m_tag = tag;
    addChild(child, localZOrder, child->m_name);
}

// The other overloads end here. A child that already has a parent is refused, so moving a node
// means removing it from the old parent first.
void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        kite::log("Node::addChild: null child");
        return;
    }
    if (child->m_parent) {
        kite::log("Node::addChild: child '%s' already has a parent", child->m_name.c_str());
        return;
    }
    child->m_name = name;
    insertChild(child, localZOrder);
    // Set before `onEnter` runs, so that the child's handlers can reach their parent and scene.
    child->m_parent = this;
    // Displayed values depend on the parent, so they are worked out anew on attaching. Without
    // cascading, 255 and white are passed, which leave the child's own values as they are.
    child->updateDisplayedOpacity(m_cascadeOpacity ? m_displayedOpacity : 255);
    child->updateDisplayedColor(m_cascadeColor ? m_displayedColor : Color3B::WHITE);
    // Under a parent that is not running yet, the child enters later, together with that parent.
    if (m_running)
        child->onEnter();
}

// Comparing with the last child is enough. With z orders 0 and 5 in the list, adding another 5
// keeps it sorted, since later arrivals go last, while adding 3 marks it for sorting. A flag
// already set stays set.
void Node::insertChild(Node* child, int localZOrder) {
    // A child that sorts last (the common case: bullets, effects) keeps the list sorted.
    if (!m_children.empty() && m_children.back()->m_localZOrder > localZOrder)
        m_reorderDirty = true;
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = nextOrderOfArrival();
    m_children.pushBack(child);
}

void Node::removeChild(Node* child, bool cleanup) {
    long index = m_children.getIndex(child);
    if (index >= 0)
        detachChild(child, index, cleanup);
}

// The child exits and cleans up while it is still in the list and has its parent, so its handlers
// can still look upwards in the tree.
void Node::detachChild(Node* child, long index, bool cleanup) {
    // Keep the child alive until it has exited and cleaned up.
    child->retain();
    if (m_running)
        child->onExit();
    if (cleanup)
        child->cleanup();
    child->m_parent = nullptr;
    // Those handlers may have added, removed or sorted siblings, so the index found earlier can be
    // out of date.
    long current = m_children.getIndex(child);
    m_children.erase(static_cast<size_t>(current >= 0 ? current : index));
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The children are moved to a local list first, so that handlers which add or remove children
    // change `m_children` and not the list being walked.
    Vector<Node*> children;
    std::swap(children, m_children);
    for (Node* child : children) {
        if (m_running)
            child->onExit();
        if (cleanup)
            child->cleanup();
        child->m_parent = nullptr;
    }
}

// The parent may hold the last reference, so the node can be gone when this returns; a caller that
// still needs it has to retain it first.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->m_parent != this)
        return;
    m_reorderDirty = true;
    // The new arrival number puts the child after its siblings of the same z order, even when its
    // own z order has not changed.
    child->m_orderOfArrival = nextOrderOfArrival();
    child->m_localZOrder = localZOrder;
    ++s_listenerOrderVersion;
}

// Setting the z order a node already has does nothing, so it keeps its place among equals;
// `reorderChild` would move it behind them.
void Node::setLocalZOrder(int z) {
    if (m_localZOrder == z)
        return;
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_localZOrder = z;
}

// Sorting waits until the order is needed, so any number of insertions and reorders in between
// cost one sort.
void Node::sortAllChildren() const {
    if (!m_reorderDirty)
        return;
    // In place: same objects, new order, so reference counts are unchanged. Arrival orders
    // are unique, so the order is total and a plain sort is stable.
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder)
            return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_reorderDirty = false;
}

const Vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return m_children;
}

// Searches the direct children only. With duplicate tags the first in the list wins, and which one
// that is can change once the list is sorted.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children)
        if (child->m_tag == tag)
            return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_children)
        if (child->m_name == name)
            return child;
    return nullptr;
}

// Goes depth first: everything below the first child is searched before the second child is looked
// at, so a deep match can win over a direct child. The node itself is not tested.
Node* Node::findChildRecursive(const std::string& name) const {
    for (Node* child : m_children) {
        if (child->m_name == name)
            return child;
        if (Node* found = child->findChildRecursive(name))
            return found;
    }
    return nullptr;
}

// Climbs to the root of the tree. The result is null when that root is not a `Scene`, as in a
// subtree that is not attached to one.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->m_parent)
        node = node->m_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::setPosition(const Vec2& position) {
    if (m_position == position)
        return;
    m_position = position;
    // Position has no part in rotation and scale, so the linear part is not marked and
    // `computeTransform` need not repeat the sine and cosine for a node that only moves.
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (m_anchorPoint == anchor)
        return;
    m_anchorPoint = anchor;
    markLinearDirty();
}

// An anchor of (0.5, 0.5) on a content size of 100x40 gives (50, 20).
Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setContentSize(const Size& size) {
    if (m_contentSize == size)
        return;
    m_contentSize = size;
    markLinearDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    if (m_scaleX == scaleX)
        return;
    m_scaleX = scaleX;
    markLinearDirty();
}

void Node::setScaleY(float scaleY) {
    if (m_scaleY == scaleY)
        return;
    m_scaleY = scaleY;
    markLinearDirty();
}

void Node::setRotation(float degrees) {
    if (m_rotation == degrees)
        return;
    m_rotation = degrees;
    markLinearDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (m_ignoreAnchorPointForPosition == ignore)
        return;
    m_ignoreAnchorPointForPosition = ignore;
    markLinearDirty();
}

// Stores the node's own opacity, then derives the displayed one. A missing or non-cascading parent
// counts as 255.
void Node::setOpacity(uint8_t opacity) {
    m_realOpacity = opacity;
    uint8_t parentOpacity = (m_parent && m_parent->m_cascadeOpacity) ? m_parent->m_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Rounds down: 128 under a parent at 128 gives 16384 / 255 = 64. The product is computed as an
    // int, so it does not overflow a byte before the division.
    m_displayedOpacity = static_cast<uint8_t>(m_realOpacity * parentOpacity / 255);
    // Without cascading, the children do not depend on this node's opacity, so the walk down can
    // stop here.
    if (!m_cascadeOpacity)
        return;
    for (Node* child : m_children)
        child->updateDisplayedOpacity(m_displayedOpacity);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (m_cascadeOpacity == enabled)
        return;
    m_cascadeOpacity = enabled;
    // Switching cascading off passes 255, which gives the children their own opacity back.
    for (Node* child : m_children)
        child->updateDisplayedOpacity(enabled ? m_displayedOpacity : 255);
}

void Node::setColor(const Color3B& color) {
    m_realColor = color;
    Color3B parentColor =
        (m_parent && m_parent->m_cascadeColor) ? m_parent->m_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

// Tints each channel by the parent's, rounding down: 200 under 100 gives 20000 / 255 = 78. White
// is neutral, since 200 * 255 / 255 is 200 again.
void Node::updateDisplayedColor(const Color3B& parent) {
    m_displayedColor = Color3B(static_cast<uint8_t>(m_realColor.r * parent.r / 255),
                               static_cast<uint8_t>(m_realColor.g * parent.g / 255),
                               static_cast<uint8_t>(m_realColor.b * parent.b / 255));
    if (!m_cascadeColor)
        return;
    for (Node* child : m_children)
        child->updateDisplayedColor(m_displayedColor);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (m_cascadeColor == enabled)
        return;
    m_cascadeColor = enabled;
    for (Node* child : m_children)
        child->updateDisplayedColor(enabled ? m_displayedColor : Color3B::WHITE);
}

// The rotation and scale terms are rebuilt only when marked dirty, the placement on each call. At
// 90 degrees and scale 1 the angle is -pi/2, with cosine 0 and sine -1, so a = 0, b = -1, c = 1
// and d = 0, apart from float rounding.
void Node::computeTransform() const {
    AffineTransform& t = m_transform;
    if (m_linearDirty) {
        // Rotation is clockwise in degrees, so y turns towards -x.
        float radians = -m_rotation * static_cast<float>(M_PI) / 180.0f;
        float cosR = std::cos(radians), sinR = std::sin(radians);
        t.a = cosR * m_scaleX;
        t.b = sinR * m_scaleX;
        t.c = -sinR * m_scaleY;
        t.d = cosR * m_scaleY;
        m_linearDirty = false;
    }
    Vec2 position = m_position;
    // With the flag set, the anchor offset is added before placing: position (10, 10) with an
    // anchor offset of (50, 20) is placed at (60, 30).
    if (m_ignoreAnchorPointForPosition)
        position += getAnchorPointInPoints();
    placeTransform(position);
}

// Each parent's transform is put in front of the result so far, so a point goes through this
// node's transform first and the root's last. The cost grows with the node's depth.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

// The two AR conversions measure from the anchor point: with an anchor offset of (50, 20), the
// point (0, 0) given here means (50, 20) in node space.
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// The box is in the parent's space and covers this node's content size only, not its children.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

unsigned long Node::getListenerOrderVersion() {
    return s_listenerOrderVersion;
}

// The count lets `onEnter` and `onExit` leave the order version alone for nodes without such
// listeners. Each removal has to match an earlier addition, since the unsigned count would wrap
// from 0 to 65535.
void Node::noteSceneGraphListener(bool added) {
    m_sceneGraphListeners = static_cast<uint16_t>(m_sceneGraphListeners + (added ? 1 : -1));
    ++s_listenerOrderVersion;
}

void Node::setGlobalZOrder(float z) {
    if (m_globalZOrder == z)
        return;
    m_globalZOrder = z;
    ++s_listenerOrderVersion;
}

// The children enter before `resume`, so this node's timers, actions and listeners start with its
// subtree already running.
void Node::onEnter() {
    if (m_sceneGraphListeners)
        ++s_listenerOrderVersion;
    m_running = true;
    for (Node* child : getChildren())
        child->onEnter();
    resume();
}

// Pauses this node before its children exit. Nothing is removed, so a node taken out without
// cleanup can be added again and carry on where it stopped.
void Node::onExit() {
    if (m_sceneGraphListeners)
        ++s_listenerOrderVersion;
    pause();
    m_running = false;
    for (Node* child : getChildren())
        child->onExit();
}

// Removes for the whole subtree what `onExit` only pauses: actions, scheduled callbacks and
// listeners. A node that is added again afterwards has to set them up anew.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : m_children)
        child->cleanup();
}

void Node::pause() {
    getScheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // On a node that is not running the callback starts paused, and `onEnter` resumes it. The
    // lambda holds a plain `this`, so it has to be unscheduled before the node dies; the
    // destructor and `cleanup` both see to that.
    getScheduler()->scheduleUpdate(this, priority, !m_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

void Node::schedule(ScheduleCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, !m_running, key);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
}

Action* Node::runAction(Action* action) {
    if (!action) {
        kite::log("Node::runAction: null action on '%s'", m_name.c_str());
        return nullptr;
    }
    // A node paused by `pause()` keeps new actions paused too.
    actionManager()->addAction(action, this, !m_running || getScheduler()->isTargetPaused(this));
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// An invisible node hides its whole subtree, as the early return skips the children too.
// `parentDirty` is only handed down; the transform is combined anew on each visit.
void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!m_visible)
        return;
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // Most nodes drawn (sprites, bullets, particles' pictures) are leaves.
    if (m_children.empty()) {
        draw(renderer, transform);
        return;
    }
    const Vector<Node*>& children = getChildren();
    size_t i = 0;
    // Children with a negative z order are drawn behind the node and the others in front: with -1,
    // 0 and 2 the order is -1, the node, 0, 2. The loop stops at the first child that is not
    // negative, so it relies on the sorted list from `getChildren`.
    for (; i < children.size() && children.at(i)->m_localZOrder < 0; ++i)
        children.at(i)->visit(renderer, transform, parentDirty);
    draw(renderer, transform);
    for (; i < children.size(); ++i)
        children.at(i)->visit(renderer, transform, parentDirty);
}

Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}

EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

} // namespace kite
