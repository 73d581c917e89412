// Eases: every curve keeps the ends, mirrored curves play backwards in time, and an
// eased action still ends on its last frame.
#include "ActionFixture.h"

#include "kite/ActionEase.h"
#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"

#include <utility>
#include <vector>

namespace kite::testing {
namespace {

using Curve = ActionEase::Curve;

// Only the curves listed here get the end-point check, so a new curve has to be added by hand.
const std::vector<Curve> kAllCurves = {
    Curve::In,        Curve::Out,           Curve::InOut,          Curve::SineIn,           Curve::SineOut,
    Curve::SineInOut, Curve::ExponentialIn, Curve::ExponentialOut, Curve::ExponentialInOut, Curve::BackIn,
    Curve::BackOut,   Curve::BackInOut};

TEST(ActionEaseCurveTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Curve curve : kAllCurves) {
        SCOPED_TRACE(static_cast<int>(curve));
        EXPECT_EQ(ActionEase::ease(curve, 3, 0), 0);
        EXPECT_EQ(ActionEase::ease(curve, 3, 1), 1);
        EXPECT_EQ(ActionEase::ease(curve, 3, -0.5f), 0) << "the ends clamp";
        EXPECT_EQ(ActionEase::ease(curve, 3, 1.5f), 1);
    }
}

TEST(ActionEaseCurveTest, MirroredPairsPlayEachOtherBackwards) {
    // A curve paired with itself must be symmetric about its midpoint: turned backwards in time
    // and upside down, it gives the same curve.
    const std::vector<std::pair<Curve, Curve>> pairs = {
        {Curve::SineIn, Curve::SineOut}, {Curve::ExponentialIn, Curve::ExponentialOut},
        {Curve::BackIn, Curve::BackOut}, {Curve::SineInOut, Curve::SineInOut},
        {Curve::InOut, Curve::InOut},    {Curve::BackInOut, Curve::BackInOut}};
    for (auto [in, out] : pairs) {
        SCOPED_TRACE(static_cast<int>(in));
        // The mirror rule is out(t) = 1 - in(1 - t), so the sample at t = 0.1 compares one curve
        // near its start with the other near its end.
        for (float t : {0.1f, 0.3f, 0.5f, 0.8f})
            EXPECT_NEAR(ActionEase::ease(out, 2, t), 1 - ActionEase::ease(in, 2, 1 - t), 1e-5);
    }
}

TEST(ActionEaseCurveTest, BackCurvesOvershootAndPowerCurvesFollowTheirRate) {
    // BackIn first pulls back below its start, and BackOut runs past its end before settling, so
    // callers must cope with progress outside 0 to 1.
    EXPECT_LT(ActionEase::ease(Curve::BackIn, 2, 0.2f), 0);
    EXPECT_GT(ActionEase::ease(Curve::BackOut, 2, 0.8f), 1);
    // In raises time to the rate: 0.5^3 = 0.125. Out takes the inverse power: 0.25^(1/2) = 0.5.
    EXPECT_FLOAT_EQ(ActionEase::ease(Curve::In, 3, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(ActionEase::ease(Curve::Out, 2, 0.25f), 0.5f);
}

using ActionEaseTest = ActionFixture;

TEST_F(ActionEaseTest, EasedMoveEndsOnItsLastFrameAndItsReverseComesBack) {
    Node* node = addNode();
    auto* eased = EaseIn::create(MoveBy::create(0.5f, Vec2(80, 0)), 2);
    EXPECT_FLOAT_EQ(eased->getDuration(), 0.5f);
    node->runAction(Sequence::createWithTwoActions(eased, eased->reverse()));
    step(15);
    // 15 of the 30 frames is half the time, and 0.5^2 = 0.25 of the 80 units is 20.
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
    step(15);
    // An exact comparison: the last frame must land on the end itself, not on a rounded value near
    // it.
    EXPECT_EQ(node->getPositionX(), 80);
    step(15); // The reverse eases out: fast first.
    // The reverse swaps EaseIn for its mirror: at half time it has covered 0.5^(1/2), about 0.707
    // of the way, which leaves x near 23.4.
    EXPECT_NEAR(node->getPositionX(), 80 - 80 * 0.70710678f, 1e-3);
    step(15);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionEaseTest, EasedSequenceStillRunsEveryChild) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(EaseSineInOut::create(
        Sequence::create({MoveBy::create(0.25f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }),
                          MoveBy::create(0.25f, Vec2(0, 10))})));
    // The two moves last 0.5 s together, so 30 frames finish them. The callback sits between them
    // with no length of its own, and eased time passing over it must call it once, neither
    // skipping nor repeating it.
    step(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

TEST_F(ActionEaseTest, NullActionOrBadRateIsRefused) {
    // Quiet, because the refusals are expected and would only clutter stderr.
    LogCapture logs(true);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseIn::create(MoveBy::create(1, Vec2()), 0), nullptr);
    EXPECT_TRUE(logs.contains("rate 0 must be positive"));
}

} // namespace
} // namespace kite::testing
