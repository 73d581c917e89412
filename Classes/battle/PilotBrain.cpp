// The pilot's choice of move: a fan of candidate moves scored by danger, goal and edges.
#include "battle/PilotBrain.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDirections = 16;
constexpr float kTwoPi = 6.28318531f;
// Frames looked at: every frame at first, then every other one.
constexpr int kDenseFrames = 12;
constexpr int kSparseStride = 2;
// Costs. A hit in the near future outweighs everything; a near miss is a mild worry.
constexpr float kHitCost = 100;
constexpr float kRamCost = 150;
constexpr float kNearMissRadius = 55;
constexpr float kNearMissCost = 4;
constexpr float kGoalCostPerUnit = 0.04f;
constexpr float kTurnCostPerUnit = 0.02f;
constexpr float kEdgeMargin = 24;
constexpr float kEdgeCostPerUnit = 0.1f;
// Later frames count less: the straight-line guess grows less sure.
constexpr float kFarWeight = 0.35f;
// Where the pilot likes to fly, as shares of the screen height.
constexpr float kHomeShare = 0.2f;
constexpr float kHighestShare = 0.55f;
// Distance kept below a target enemy, and the lowest the pilot flies.
constexpr float kBelowTarget = 180;
constexpr float kLowest = 50;
// A target must be this much above the hero for its shots to reach it.
constexpr float kAboveHero = 40;

float frameWeight(int frame) {
    if (frame <= kDenseFrames)
        return 1;
    const float t = static_cast<float>(frame - kDenseFrames) / static_cast<float>(PilotBrain::kHorizon - kDenseFrames);
    return 1 - (1 - kFarWeight) * t;
}

template <class Visit> void forEachFrame(Visit visit) {
    for (int frame = 1; frame <= PilotBrain::kHorizon; frame += frame < kDenseFrames ? 1 : kSparseStride)
        visit(frame, frameWeight(frame));
}

kite::Vec2 nearest(const std::vector<kite::Vec2>& points, const kite::Vec2& from) {
    const kite::Vec2* best = &points.front();
    for (const kite::Vec2& p : points)
        if (p.distanceSquared(from) < best->distanceSquared(from))
            best = &p;
    return *best;
}

kite::Vec2 centre(const kite::Rect& box) {
    return kite::Vec2(box.getMidX(), box.getMidY());
}

} // namespace

kite::Vec2 PilotBrain::pathPoint(const PilotView& view, const kite::Vec2& step, int frame) const {
    const kite::Vec2 p = view.hero + step * static_cast<float>(std::min(frame, kMoveFrames));
    return kite::Vec2(std::clamp(p.x, 0.0f, view.screen.width), std::clamp(p.y, 0.0f, view.screen.height));
}

float PilotBrain::danger(const PilotView& view, const kite::Vec2& step) const {
    const float hard = kHitRadius + kHitMargin;
    float total = 0;
    for (const PilotView::Mover& bullet : view.bullets) {
        // Bullets that cannot come near within the horizon are skipped at once.
        const float reach = (bullet.velocity.length() + kMaxStep) * kHorizon + kNearMissRadius;
        if (bullet.position.distanceSquared(view.hero) >= reach * reach)
            continue;
        forEachFrame([&](int frame, float weight) {
            const kite::Vec2 p = pathPoint(view, step, frame);
            const float d = p.distance(bullet.position + bullet.velocity * static_cast<float>(frame));
            if (d < hard)
                total += kHitCost * weight;
            else if (d < kNearMissRadius)
                total += kNearMissCost * weight * (1 - d / kNearMissRadius);
        });
    }
    for (const PilotView::Body& plane : view.planes) {
        const float halfW = plane.box.size.width / 2 + kHeroHalfBox + kHitMargin;
        const float halfH = plane.box.size.height / 2 + kHeroHalfBox + kHitMargin;
        forEachFrame([&](int frame, float weight) {
            const kite::Vec2 p = pathPoint(view, step, frame);
            const kite::Vec2 c = centre(plane.box) + plane.velocity * static_cast<float>(frame);
            if (std::fabs(p.x - c.x) < halfW && std::fabs(p.y - c.y) < halfH)
                total += kRamCost * weight;
        });
    }
    return total;
}

kite::Vec2 PilotBrain::chooseGoal(const PilotView& view) const {
    const float w = view.screen.width;
    const float h = view.screen.height;
    const float highest = h * kHighestShare;
    if (!view.items.empty()) {
        const kite::Vec2 item = nearest(view.items, view.hero);
        return kite::Vec2(item.x, std::min(item.y, highest));
    }
    const kite::Rect screen(0, 0, w, h);
    const PilotView::Body* target = nullptr;
    for (const PilotView::Body& plane : view.planes) {
        if (!plane.box.intersectsRect(screen) || plane.box.getMidY() < view.hero.y + kAboveHero)
            continue;
        if (!target || std::fabs(plane.box.getMidX() - view.hero.x) < std::fabs(target->box.getMidX() - view.hero.x))
            target = &plane;
    }
    const float home = h * kHomeShare;
    if (target) {
        const float y = std::max(kLowest, std::min(home, target->box.getMinY() - kBelowTarget));
        return kite::Vec2(std::clamp(target->box.getMidX(), 0.0f, w), y);
    }
    if (!view.gold.empty()) {
        const kite::Vec2 crystal = nearest(view.gold, view.hero);
        return kite::Vec2(crystal.x, std::clamp(crystal.y, kLowest, highest));
    }
    return kite::Vec2(w / 2, home);
}

float PilotBrain::cost(const PilotView& view, const kite::Vec2& step, const kite::Vec2& goal) const {
    const kite::Vec2 end = pathPoint(view, step, kMoveFrames);
    float total = danger(view, step) + end.distance(goal) * kGoalCostPerUnit +
                  step.distance(m_lastStep) * kTurnCostPerUnit;
    const float edges[] = {end.x, view.screen.width - end.x, end.y};
    for (float distance : edges)
        if (distance < kEdgeMargin)
            total += (kEdgeMargin - distance) * kEdgeCostPerUnit;
    return total;
}

kite::Vec2 PilotBrain::decide(const PilotView& view) {
    const kite::Vec2 goal = chooseGoal(view);
    // Straight to the goal (slower when it is close), holding still, and the fan.
    kite::Vec2 toGoal = goal - view.hero;
    if (toGoal.length() > kMaxStep)
        toGoal = toGoal.getNormalized() * kMaxStep;
    kite::Vec2 best = toGoal;
    float bestCost = cost(view, toGoal, goal);
    auto consider = [&](const kite::Vec2& step) {
        const float c = cost(view, step, goal);
        if (c < bestCost) {
            bestCost = c;
            best = step;
        }
    };
    consider(kite::Vec2());
    for (float speed : {kMaxStep, kMaxStep / 2})
        for (int i = 0; i < kDirections; ++i)
            consider(kite::Vec2::forAngle(kTwoPi * static_cast<float>(i) / kDirections) * speed);
    m_lastStep = best;
    return best;
}
