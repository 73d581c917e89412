// The plain pairwise loops the broadphase must equal: every question walks the whole bullet
// list and tests each bullet's position in turn, as the hit tests read without a grid. The
// broadphase tests and the collision benchmark compare `CollisionGrid` with it.
#pragma once

#include "battle/bullets/Bullet.h"
#include "battle/collision/BulletQuery.h"

#include <cmath>
#include <memory>
#include <vector>

class PairwiseBulletQuery : public BulletQuery {
public:
    static std::unique_ptr<BulletQuery> make() { return std::make_unique<PairwiseBulletQuery>(); }

    void assign(const kite::Vector<Bullet*>& bullets) override { m_bullets = &bullets; }

    void inBox(const kite::Rect& box, std::vector<int>& out) override {
        walk([&box](const kite::Vec2& p) { return box.containsPoint(p); }, out);
    }
    void inDisc(const kite::Vec2& centre, float radiusSquared, std::vector<int>& out) override {
        walk([&](const kite::Vec2& p) { return p.distanceSquared(centre) < radiusSquared; }, out);
    }
    void inBand(Band band, float line, float halfWidth, std::vector<int>& out) override {
        walk(
            [&](const kite::Vec2& p) {
                return std::fabs((band == Band::Horizontal ? p.y : p.x) - line) < halfWidth;
            },
            out);
    }

private:
    template <class Holds> void walk(Holds holds, std::vector<int>& out) const {
        out.clear();
        if (!m_bullets)
            return;
        const std::vector<Bullet*>& bullets = m_bullets->data();
        for (size_t i = 0; i < bullets.size(); ++i)
            if (holds(bullets[i]->getPosition()))
                out.push_back(static_cast<int>(i));
    }

    const kite::Vector<Bullet*>* m_bullets = nullptr;
};
