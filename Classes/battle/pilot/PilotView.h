// What the automatic pilot sees of the battle in one frame: only what is on the screen, in
// screen coordinates (design units). Velocities are in design units per frame, estimated
// from where each object was one frame before (zero for an object seen for the first time).
#pragma once

#include "kite/Rect.h"
#include "kite/Size.h"
#include "kite/Vec2.h"

#include <vector>

struct PilotView {
    struct Mover {
        kite::Vec2 position;
        kite::Vec2 velocity;
    };
    struct Body {
        kite::Rect box;
        kite::Vec2 velocity;
    };

    kite::Size screen;
    kite::Vec2 hero;
    std::vector<Mover> bullets; // Enemy bullets: a hit within 20 units of the hero.
    std::vector<Body> planes;   // Enemy planes and bosses: rams, and what to shoot at.
    std::vector<kite::Vec2> items;
    std::vector<kite::Vec2> gold;

    void clear() {
        bullets.clear();
        planes.clear();
        items.clear();
        gold.clear();
    }
};
