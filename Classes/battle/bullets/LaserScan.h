// A laser sweep: a line with its glow and two end pieces that crosses the whole screen once
// and, while the collision pass has it registered, wipes out the enemy bullets it passes.
// Depends on `CollisionManager` (it unregisters itself at the end of its crossing).
#pragma once

#include "battle/bullets/LaserDir.h"

#include "kite/Node.h"
#include "kite/RefPtr.h"
#include "kite/Vec2.h"

class LaserScan : public kite::Node {
public:
    // Design units per second; a crossing takes the screen's extent over this, in whole seconds.
    static constexpr float kSweepSpeed = 267;
    // Bullets closer to the line than this are wiped out (the collision pass applies it).
    static constexpr float kBandHalfWidth = 20;
    static constexpr const char* kBodyImage = "effect/laserEntity.png";
    static constexpr const char* kEndImage = "effect/laserBian.png";

    // A sweep in direction `dir`; a value outside the four directions is laid out as
    // `kLaserUp` but keeps its value. The sweep starts moving at once; the caller adds it to
    // the battle scene and registers it with `CollisionManager::addLaserScan`.
    static LaserScan* create(LaserDir dir);
    bool init(LaserDir dir);

    // End of the crossing: unregisters the sweep and removes the line (`container`); the
    // collision pass then removes the sweep itself.
    void removeLaser(kite::Node* container);

    LaserDir getLaserDir() const { return m_dir; }
    // Where the line is now, in the sweep's parent space (the sweep stays at the origin).
    kite::Vec2 getLaserPos() const { return m_container->getPosition(); }
    // The node that carries the line's pictures and its motion.
    kite::Node* getContainer() const { return m_container.get(); }
    // The crossing time of a sweep in `dir` on the current visible size, in whole seconds.
    static float sweepDuration(LaserDir dir);

private:
    void addPictures(float span);

    LaserDir m_dir = kLaserUp;
    kite::RefPtr<kite::Node> m_container; // Kept after its removal so the position stays readable.
};
