// The pilot's choice of move: a fan of candidate moves scored by danger, goal and edges.
#include "battle/pilot/PilotBrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
// Edges leave no way out: the sides and, most of all, the bottom, where planes sweep through.
constexpr float kSideMargin = 40;
constexpr float kBottomMargin = 90;
constexpr float kEdgeCostPerUnit = 0.12f;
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

float frameWeight(int frame, int horizon) {
    if (frame <= kDenseFrames)
        return 1;
    const float t = static_cast<float>(frame - kDenseFrames) / static_cast<float>(horizon - kDenseFrames);
    return 1 - (1 - kFarWeight) * t;
}

// The frames looked at, with their weights against bullets and planes; the bullets' are the
// first `bulletCount`.
struct Samples {
    static constexpr int kMax = PilotBrain::kPlaneHorizon;
    int frame[kMax] = {};
    float bulletWeight[kMax] = {};
    float planeWeight[kMax] = {};
    int count = 0;
    int bulletCount = 0;
};

const Samples& samples() {
    static const Samples table = [] {
        Samples s;
        for (int frame = 1; frame <= PilotBrain::kPlaneHorizon;
             frame += frame < kDenseFrames ? 1 : kSparseStride) {
            s.frame[s.count] = frame;
            s.planeWeight[s.count] = frameWeight(frame, PilotBrain::kPlaneHorizon);
            if (frame <= PilotBrain::kBulletHorizon) {
                s.bulletWeight[s.count] = frameWeight(frame, PilotBrain::kBulletHorizon);
                s.bulletCount = s.count + 1;
            }
            ++s.count;
        }
        return s;
    }();
    return table;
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

kite::Vec2 PilotBrain::pathPoint(const PilotView& view, const Move& move, int frame) const {
    const kite::Vec2 p = view.hero + move.step * static_cast<float>(std::min(frame, move.frames));
    return kite::Vec2(std::clamp(p.x, 0.0f, view.screen.width), std::clamp(p.y, 0.0f, view.screen.height));
}

void PilotBrain::selectThreats(const PilotView& view) {
    m_bullets.clear();
    m_planes.clear();
    // Whatever cannot come near within the horizon is left out at once.
    for (const PilotView::Mover& bullet : view.bullets) {
        const float reach = (bullet.velocity.length() + kMaxStep) * kBulletHorizon + kNearMissRadius;
        if (bullet.position.distanceSquared(view.hero) < reach * reach)
            m_bullets.push_back(&bullet);
    }
    for (const PilotView::Body& plane : view.planes) {
        const float reach = (plane.velocity.length() + kMaxStep) * kPlaneHorizon + plane.box.size.width +
                            plane.box.size.height + 2 * kHeroHalfBox;
        if (centre(plane.box).distanceSquared(view.hero) < reach * reach)
            m_planes.push_back(&plane);
    }
}

float PilotBrain::danger(const PilotView& view, const Move& move) {
    selectThreats(view);
    return dangerOf(view, move, std::numeric_limits<float>::max());
}

float PilotBrain::dangerOf(const PilotView& view, const Move& move, float limit) const {
    const Samples& at = samples();
    kite::Vec2 path[Samples::kMax];
    for (int i = 0; i < at.count; ++i)
        path[i] = pathPoint(view, move, at.frame[i]);
    const float hard = kHitRadius + kHitMargin;
    float total = 0;
    for (const PilotView::Mover* bullet : m_bullets) {
        for (int i = 0; i < at.bulletCount; ++i) {
            const kite::Vec2 q = bullet->position + bullet->velocity * static_cast<float>(at.frame[i]);
            const float d2 = path[i].distanceSquared(q);
            if (d2 >= kNearMissRadius * kNearMissRadius)
                continue;
            if (d2 < hard * hard)
                total += kHitCost * at.bulletWeight[i];
            else
                total += kNearMissCost * at.bulletWeight[i] * (1 - std::sqrt(d2) / kNearMissRadius);
        }
        if (total >= limit)
            return total;
    }
    for (const PilotView::Body* plane : m_planes) {
        const float halfW = plane->box.size.width / 2 + kHeroHalfBox + kHitMargin;
        const float halfH = plane->box.size.height / 2 + kHeroHalfBox + kHitMargin;
        const kite::Vec2 c0 = centre(plane->box);
        for (int i = 0; i < at.count; ++i) {
            const kite::Vec2 c = c0 + plane->velocity * static_cast<float>(at.frame[i]);
            if (std::fabs(path[i].x - c.x) < halfW && std::fabs(path[i].y - c.y) < halfH)
                total += kRamCost * at.planeWeight[i];
        }
        if (total >= limit)
            return total;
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
        if (!target ||
            std::fabs(plane.box.getMidX() - view.hero.x) < std::fabs(target->box.getMidX() - view.hero.x))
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

float PilotBrain::cost(const PilotView& view, const Move& move, const kite::Vec2& goal, float limit) const {
    // The goal counts where the short move would be, so that a long move is chosen for safety
    // only; the edges count where the plane would hold.
    const kite::Vec2 soon = pathPoint(view, move, kMoveFrames);
    const kite::Vec2 end = pathPoint(view, move, move.frames);
    const float intrusion = std::max(0.0f, kSideMargin - end.x) +
                            std::max(0.0f, kSideMargin - (view.screen.width - end.x)) +
                            std::max(0.0f, kBottomMargin - end.y);
    const float base = soon.distance(goal) * kGoalCostPerUnit +
                       move.step.distance(m_lastStep) * kTurnCostPerUnit + intrusion * kEdgeCostPerUnit;
    // A move already dearer than the best one needs no more counting.
    if (base >= limit)
        return base;
    return base + dangerOf(view, move, limit - base);
}

kite::Vec2 PilotBrain::decide(const PilotView& view) {
    selectThreats(view);
    const kite::Vec2 goal = chooseGoal(view);
    // Straight to the goal (arriving at the end of the move when it is close), holding still,
    // and the fan.
    Move toGoal{(goal - view.hero) / static_cast<float>(kMoveFrames), kMoveFrames};
    if (toGoal.step.length() > kMaxStep)
        toGoal.step = toGoal.step.getNormalized() * kMaxStep;
    Move best = toGoal;
    float bestCost = cost(view, toGoal, goal, std::numeric_limits<float>::max());
    auto consider = [&](const Move& move) {
        const float c = cost(view, move, goal, bestCost);
        if (c < bestCost) {
            bestCost = c;
            best = move;
        }
    };
    consider(Move{});
    for (int frames : {kMoveFrames, kLongMoveFrames})
        for (float speed : {kMaxStep, kMaxStep / 2})
            for (int i = 0; i < kDirections; ++i)
                consider(
                    Move{kite::Vec2::forAngle(kTwoPi * static_cast<float>(i) / kDirections) * speed, frames});
    m_lastStep = best.step;
    return best.step;
}
