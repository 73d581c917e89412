// Easing: runs an interval action with its progress bent by a curve. Every curve maps
// 0 to 0 and 1 to 1; the Back curves overshoot in between.
#pragma once

#include "kite/ActionInterval.h"

namespace kite {

// Wraps one interval action and stands in for it: timing stays with the inherited ActionInterval
// code, which works in unbent time, and only the progress passed to `update` goes through the
// curve. `create` takes the inner action, the curve and a rate, and the static `ease` computes the
// curve from its arguments alone. The Ease structs below hold no state; each fixes one curve and
// returns a plain ActionEase, so `clone`, `reverse` and `getCurve` work the same however the
// action was made.
class ActionEase : public ActionInterval {
public:
    // With rate 2, halfway through, In gives 0.5^2 = 0.25 and Out gives 0.5^(1/2), about 0.71.
    enum class Curve {
        In,  // t^rate.
        Out, // t^(1/rate).
        InOut,
        SineIn,
        SineOut,
        SineInOut,
        ExponentialIn,
        ExponentialOut,
        ExponentialInOut,
        BackIn,
        BackOut,
        BackInOut,
    };

    // `rate` is read by In, Out and InOut only.
    static ActionEase* create(ActionInterval* action, Curve curve, float rate = 2);
    bool init(ActionInterval* action, Curve curve, float rate);
    static float ease(Curve curve, float rate, float time);

    void startWithTarget(Node* target) override;
    // The manager calls this only on the action it holds, so the inner action can learn of its end
    // only from here; the same goes for `cancel`.
    void stop() override;
    void cancel() override;
    // `time` is linear progress; `step` and `isDone` are not overridden, so the curve never
    // changes when the action ends.
    void update(float time) override;
    ActionEase* clone() const override;
    // The reversed action with the mirrored curve (In and Out swap).
    ActionEase* reverse() const override;
    ActionInterval* getInnerAction() const { return m_inner.get(); }
    Curve getCurve() const { return m_curve; }
    float getRate() const { return m_rate; }

private:
    RefPtr<ActionInterval> m_inner;
    Curve m_curve = Curve::In;
    float m_rate = 2;
};

// Named entry points, as game code spells them.
struct EaseIn {
    // Unlike ActionEase::create, the rate has no default here.
    static ActionEase* create(ActionInterval* a, float rate) {
        return ActionEase::create(a, ActionEase::Curve::In, rate);
    }
};
struct EaseOut {
    static ActionEase* create(ActionInterval* a, float rate) {
        return ActionEase::create(a, ActionEase::Curve::Out, rate);
    }
};
struct EaseInOut {
    static ActionEase* create(ActionInterval* a, float rate) {
        return ActionEase::create(a, ActionEase::Curve::InOut, rate);
    }
};
struct EaseSineIn {
    // The rate stays at its default of 2, which this curve does not read.
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, ActionEase::Curve::SineIn); }
};
struct EaseSineOut {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, ActionEase::Curve::SineOut); }
};
struct EaseSineInOut {
    static ActionEase* create(ActionInterval* a) {
        return ActionEase::create(a, ActionEase::Curve::SineInOut);
    }
};
struct EaseExponentialIn {
    static ActionEase* create(ActionInterval* a) {
        return ActionEase::create(a, ActionEase::Curve::ExponentialIn);
    }
};
struct EaseExponentialOut {
    static ActionEase* create(ActionInterval* a) {
        return ActionEase::create(a, ActionEase::Curve::ExponentialOut);
    }
};
struct EaseExponentialInOut {
    static ActionEase* create(ActionInterval* a) {
        return ActionEase::create(a, ActionEase::Curve::ExponentialInOut);
    }
};
struct EaseBackIn {
    // The inner action must accept progress outside [0, 1] while this curve overshoots.
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, ActionEase::Curve::BackIn); }
};
struct EaseBackOut {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, ActionEase::Curve::BackOut); }
};
struct EaseBackInOut {
    static ActionEase* create(ActionInterval* a) {
        return ActionEase::create(a, ActionEase::Curve::BackInOut);
    }
};

} // namespace kite
