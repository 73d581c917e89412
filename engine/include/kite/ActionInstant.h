// Actions that happen at once: visibility, flips, placement, callbacks and removal.
// Run on their own they fire in the next frame; inside a Sequence, when its time
// reaches them.
#pragma once

#include "kite/Action.h"
#include "kite/Vec2.h"

#include <functional>

namespace kite {

class Sprite;

class ActionInstant : public FiniteTimeAction {
public:
    bool init() { return true; }
    bool isDone() const override { return true; }
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float time) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float time) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;
};

// Sets the node's position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void update(float time) override;
    Place* clone() const override;

private:
    Vec2 m_position;
};

// Sets a Sprite's horizontal flip; on another node it logs and does nothing.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    bool init(bool flipped);
    void update(float time) override;
    FlipX* clone() const override;
    FlipX* reverse() const override;

private:
    bool m_flipped = false;
};

// Sets a Sprite's vertical flip; on another node it logs and does nothing.
class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    bool init(bool flipped);
    void update(float time) override;
    FlipY* clone() const override;
    FlipY* reverse() const override;

private:
    bool m_flipped = false;
};

// Removes the node from its parent, by default with cleanup (its actions stop). The
// action manager keeps the node alive until its actions of this frame have run.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float time) override;
    RemoveSelf* clone() const override;

private:
    bool m_cleanup = true;
};

// Calls a function. Copies made by `clone` call the same function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);
    void update(float time) override;
    CallFunc* clone() const override;

private:
    std::function<void()> m_function;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    bool init(std::function<void(Node*)> function);
    void update(float time) override;
    CallFuncN* clone() const override;

private:
    std::function<void(Node*)> m_function;
};

} // namespace kite
