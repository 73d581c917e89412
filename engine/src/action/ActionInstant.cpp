// Instant actions: each does its whole work in `update`.
#include "kite/ActionInstant.h"

#include "kite/Log.h"
#include "kite/Node.h"
#include "kite/Sprite.h"

namespace kite {

namespace {

// The target as a Sprite, or nullptr with a log line naming the action.
Sprite* spriteTarget(Node* target, const char* who) {
    // A null target also casts to nullptr, but without a log line: the message is for a node of
    // the wrong kind.
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (target && !sprite)
        log("%s: the target is not a Sprite; nothing flipped", who);
    return sprite;
}

} // namespace

// The frame time does not matter: one step does the whole job. Inside a sequence the same update
// is reached through updateAtTime instead.
void ActionInstant::step(float dt) {
    (void)dt;
    update(1);
}

// Show and Hide

Show* Show::create() {
    return createAutoreleased<Show>();
}

void Show::update(float time) {
    (void)time;
    // The target is null before a start and again after stop or cancel, so a late update changes
    // nothing.
    if (m_target)
        m_target->setVisible(true);
}

Show* Show::clone() const {
    return tagged(Show::create());
}

// The opposite action is fixed; whether the node was already visible before the run is not
// recorded.
ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

void Hide::update(float time) {
    (void)time;
    if (m_target)
        m_target->setVisible(false);
}

Hide* Hide::clone() const {
    return tagged(Hide::create());
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

// Place

Place* Place::create(const Vec2& position) {
    return createAutoreleased<Place>(position);
}

bool Place::init(const Vec2& position) {
    m_position = position;
    return true;
}

void Place::update(float time) {
    (void)time;
    // An absolute position, so repeating the action leaves the node in the same place.
    if (m_target)
        m_target->setPosition(m_position);
}

Place* Place::clone() const {
    return tagged(Place::create(m_position));
}

// FlipX and FlipY

FlipX* FlipX::create(bool flipped) {
    return createAutoreleased<FlipX>(flipped);
}

bool FlipX::init(bool flipped) {
    m_flipped = flipped;
    return true;
}

void FlipX::update(float time) {
    (void)time;
    // Sets the flag rather than toggling it: running the action twice gives the same picture as
    // running it once.
    if (Sprite* sprite = spriteTarget(m_target, "FlipX"))
        sprite->setFlippedX(m_flipped);
}

FlipX* FlipX::clone() const {
    return tagged(FlipX::create(m_flipped));
}

FlipX* FlipX::reverse() const {
    // Assumes the sprite had the opposite flag before, since the earlier state is not stored.
    return FlipX::create(!m_flipped);
}

FlipY* FlipY::create(bool flipped) {
    return createAutoreleased<FlipY>(flipped);
}

bool FlipY::init(bool flipped) {
    m_flipped = flipped;
    return true;
}

void FlipY::update(float time) {
    (void)time;
    if (Sprite* sprite = spriteTarget(m_target, "FlipY"))
        sprite->setFlippedY(m_flipped);
}

FlipY* FlipY::clone() const {
    return tagged(FlipY::create(m_flipped));
}

FlipY* FlipY::reverse() const {
    return FlipY::create(!m_flipped);
}

// RemoveSelf

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    m_cleanup = cleanup;
    return true;
}

void RemoveSelf::update(float time) {
    (void)time;
    // This may drop the parent's reference to the node. When the action manager runs the step, it
    // holds a reference of its own until the node's actions have been stepped, so the node
    // outlasts this call.
    if (m_target)
        m_target->removeFromParentAndCleanup(m_cleanup);
}

RemoveSelf* RemoveSelf::clone() const {
    return tagged(RemoveSelf::create(m_cleanup));
}

// CallFunc and CallFuncN

CallFunc* CallFunc::create(std::function<void()> function) {
    return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    m_function = std::move(function);
    return true;
}

void CallFunc::update(float time) {
    (void)time;
    // Calling an empty std::function would throw, so an action without one does nothing.
    if (m_function)
        m_function();
}

CallFunc* CallFunc::clone() const {
    // Copies the function object, so state captured by value is duplicated while captured pointers
    // and references still lead to the same objects.
    return tagged(CallFunc::create(m_function));
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return createAutoreleased<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function) {
    m_function = std::move(function);
    return true;
}

void CallFuncN::update(float time) {
    (void)time;
    // The function gets the current target, which is null if update is called while the action is
    // not running.
    if (m_function)
        m_function(m_target);
}

CallFuncN* CallFuncN::clone() const {
    return tagged(CallFuncN::create(m_function));
}

} // namespace kite
