// Actions that take time: the timing base, the composites (Sequence, Spawn, Repeat,
// RepeatForever, Speed) and the actions that change a node over their duration.
// Composites hand their children exact times (`updateAtTime`), so leftover time carries
// over from one child, or one repetition, to the next.
#pragma once

#include "kite/Action.h"
#include "kite/Color.h"
#include "kite/RefPtr.h"
#include "kite/Vec2.h"
#include "kite/Vector.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kite {

class Animation;
class ProgressTimer;
class Sprite;
class SpriteFrame;

// An action with a duration, stepped by the frame's `dt`. There is no step at time 0:
// the first step already advances by a whole frame.
class ActionInterval : public FiniteTimeAction {
public:
    // A negative duration is taken as 0.
    bool init(float duration);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    // Seconds since the start, as accumulated by `step`.
    double getElapsed() const { return m_elapsed; }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    double m_elapsed = 0;
};

// Does nothing for its duration.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float time) override;
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

// Runs its actions one after the other; its duration is their sum. A child whose time
// comes within a frame (an instant action, say) runs in that same frame.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    // Fails (with a log line) on an empty list or a null action.
    bool init(const Vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void cancel() override;
    void update(float time) override;
    void updateAtTime(double seconds) override;
    Sequence* clone() const override;
    // The reversed children in reverse order; nullptr if one of them has no reverse.
    Sequence* reverse() const override;
    const Vector<FiniteTimeAction*>& getActions() const { return m_actions; }

private:
    Vector<FiniteTimeAction*> m_actions;
    std::vector<double> m_starts; // Start time of each child.
    size_t m_current = 0;         // First child that has not finished.
    bool m_currentStarted = false;
};

// Runs its actions together; its duration is the longest of theirs.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    // Fails (with a log line) on an empty list or a null action.
    bool init(const Vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void cancel() override;
    void update(float time) override;
    void updateAtTime(double seconds) override;
    Spawn* clone() const override;
    // Shorter children reversed run at the end, so the whole plays backwards in time.
    Spawn* reverse() const override;
    const Vector<FiniteTimeAction*>& getActions() const { return m_actions; }

private:
    Vector<FiniteTimeAction*> m_actions;
    std::vector<bool> m_finished;
};

// Runs its action `times` times back to back (instant actions too).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void cancel() override;
    void update(float time) override;
    void updateAtTime(double seconds) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }
    unsigned getTimes() const { return m_times; }

private:
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times = 0;
    unsigned m_completed = 0;
};

// Runs its action again and again until removed; an instant action runs once a frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void cancel() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

private:
    RefPtr<FiniteTimeAction> m_inner;
    double m_elapsed = 0; // Into the current repetition.
};

// Runs its action with time scaled by `speed` (2 runs twice as fast; 0 holds it).
class Speed : public Action {
public:
    static Speed* create(Action* action, float speed);
    bool init(Action* action, float speed);

    void startWithTarget(Node* target) override;
    void stop() override;
    void cancel() override;
    bool isDone() const override;
    void step(float dt) override;
    Speed* clone() const override;
    Speed* reverse() const override;
    float getSpeed() const { return m_speed; }
    // A negative speed is taken as 0.
    void setSpeed(float speed);
    Action* getInnerAction() const { return m_inner.get(); }

private:
    RefPtr<Action> m_inner;
    float m_speed = 1;
};

// Moves by `delta`. Moves stack: two MoveBy on one node add up, and so does a
// position change made by someone else while it runs.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

private:
    Vec2 m_delta;
    Vec2 m_start;
    Vec2 m_previous;
};

// Moves from wherever the node is at the start to `position`, where it ends exactly.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    MoveTo* clone() const override;

private:
    Vec2 m_end;
    Vec2 m_start;
};

// A cubic Bezier curve from the start point through two control points.
struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

// Follows a cubic Bezier whose points are relative to the start; stacks like MoveBy.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    BezierBy* clone() const override;
    BezierBy* reverse() const override;

private:
    BezierConfig m_config;
    Vec2 m_start;
    Vec2 m_previous;
};

// Follows a cubic Bezier with absolute points, ending exactly at `endPosition`.
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    BezierTo* clone() const override;

private:
    BezierConfig m_config;
    Vec2 m_start;
};

// Turns to `degrees` (clockwise) the shortest way round, and ends with the rotation
// set to exactly `degrees`.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    RotateTo* clone() const override;

private:
    float m_end = 0;
    float m_start = 0;
    float m_delta = 0; // In [-180, 180].
};

// Turns by `degrees`, clockwise for positive values.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float m_delta = 0;
    float m_start = 0;
};

// Scales to the given factors, ending exactly at them.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    ScaleTo* clone() const override;

protected:
    float m_endX = 1, m_endY = 1;
    float m_startX = 1, m_startY = 1;
};

// Multiplies the scale at the start by the given factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    // Fails (nullptr, with a log line) for a zero factor.
    ScaleBy* reverse() const override;

private:
    float m_factorX = 1, m_factorY = 1;
};

// Changes the node's opacity to `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    FadeTo* clone() const override;

protected:
    uint8_t m_end = 255;
    uint8_t m_start = 255;
};

// Fades to full opacity from the current one.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

// Fades to transparent from the current opacity.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

// Changes the node's colour to `color`.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    TintTo* clone() const override;

private:
    Color3B m_end;
    Color3B m_start;
};

// Changes a ProgressTimer's percentage from `from` to `to`. On another node it logs
// once at the start and does nothing.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;

protected:
    ProgressTimer* m_timer = nullptr;
    float m_from = 0;
    float m_to = 100;
};

// Changes a ProgressTimer's percentage from its current one to `toPercentage`.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float toPercentage);
    bool init(float duration, float toPercentage);
    void startWithTarget(Node* target) override;
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override { return nullptr; }
};

// Shows the frames of an Animation on a Sprite, each for its delay, `loops` times.
// A game frame shows the picture that covers the time it advanced over, so with no step
// at time 0 the first picture shows on the first frame and every picture for exactly
// its delay. The last picture stays at the end, unless the animation restores the
// sprite's original frame when the action finishes.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void cancel() override;
    void update(float time) override;
    void updateAtTime(double seconds) override;
    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;
    Animation* getAnimation() const { return m_animation.get(); }
    // Index of the frame shown last, or -1 before the first.
    int getCurrentFrameIndex() const { return m_shownIndex; }

private:
    RefPtr<Animation> m_animation;
    std::vector<double> m_frameStarts; // Within one loop, in seconds.
    double m_loopDuration = 0;
    Sprite* m_sprite = nullptr;
    RefPtr<SpriteFrame> m_originalFrame;
    int m_shownIndex = -1;
};

} // namespace kite
