// The base classes of actions: timed changes of a node run by the ActionManager.
// Time is kept in double seconds; an action whose elapsed time is within `kTimeEpsilon`
// of its duration counts as finished, so 0.5 s is exactly 30 frames of 1/60 s.
#pragma once

#include "kite/Ref.h"

namespace kite {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // Slack in seconds when comparing an elapsed time with a duration or a boundary.
    static constexpr double kTimeEpsilon = 1e-6;

    // Called once when the action is added for `target`, before its first step; also
    // restarts an action that ran before.
    virtual void startWithTarget(Node* target);
    // Called when the action finishes (by the manager, or by the composite running it).
    virtual void stop();
    // Called instead of `stop` when the action is removed before it finished: lets go of
    // the target without touching it, since the node may be in its destructor. A
    // cancelled action does nothing more, even later in the frame it was cancelled in.
    virtual void cancel();
    virtual bool isDone() const;
    // One frame: `dt` seconds of game time.
    virtual void step(float dt) = 0;
    // Progress in [0, 1] (eases may overshoot); instant actions run at 1.
    virtual void update(float time);
    // A fresh, unstarted copy (with the same tag) that can run on another node.
    virtual Action* clone() const = 0;
    // The opposite action, unstarted, or nullptr where there is none.
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    // Gives a fresh copy this action's tag: `return tagged(MoveBy::create(...));` in `clone`.
    template <class T> T* tagged(T* copy) const {
        if (copy)
            static_cast<Action*>(copy)->m_tag = m_tag;
        return copy;
    }

    Node* m_target = nullptr;         // Not retained: the manager drops actions of a dying node.
    Node* m_originalTarget = nullptr; // The node the action was run on.
    int m_tag = kInvalidTag;

private:
    friend class ActionManager;
    bool m_managed = false; // Held by an ActionManager right now.
};

// An action with a fixed duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return static_cast<float>(m_duration); }
    void setDuration(float duration) { m_duration = duration < 0 ? 0 : duration; }
    // The duration as the double that timing compares against (sums of children stay exact).
    double getDurationExact() const { return m_duration; }

    // Brings the action to `seconds` since its start. The default hands `update` the
    // matching progress (1 from `duration - kTimeEpsilon` on); composite actions
    // override it to give their children exact times rather than fractions.
    virtual void updateAtTime(double seconds);
    // The progress `updateAtTime(seconds)` stands for, in [0, 1]: 0 up to `kTimeEpsilon`.
    float progressAt(double seconds) const;

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    double m_duration = 0;
};

} // namespace kite
