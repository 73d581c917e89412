// The node a formation's bullets are children of, and what flies them: each frame, right after
// the actions, it moves every bullet along its straight flight and ends those that arrived, in one
// loop over its children instead of three actions per bullet. An enemy formation's container lives
// in the scene's bullet layer and outlives the formation; once both the formation and its last
// bullet are gone it leaves the layer, so a long battle does not pile up empty containers.
#pragma once

#include "kite/Scheduler.h"
#include "kite/Sprite.h"

#include <vector>

class Bullet;

class BulletContainer : public kite::Sprite {
public:
    // Flights advance after the actions and before every game update, where a move action would.
    static constexpr int kFlightPriority = kite::Scheduler::kPrioritySystem + 1;

    static BulletContainer* create();
    bool init() override;

    // Advances every flying child; children are bullets only.
    void update(float dt) override;
    // As a node's visit, reading the bullets ahead of use: thousands of bullets may not fit the
    // caches, and fetching a few ahead keeps the loop from waiting on each one in turn.
    void visit(kite::Renderer* renderer, const kite::AffineTransform& parentTransform,
               bool parentDirty) override;

    // The formation that filled it is gone; the container leaves its parent once it is empty.
    void setOrphaned();
    bool isOrphaned() const { return m_orphaned; }
    // A bullet leaving by any path (end of flight, a hit) may end an orphaned container.
    void removeChild(kite::Node* child, bool cleanup = true) override;

    // The end of `bullet`'s flight: it leaves this container (cleaned up) and the referee's
    // list. It may be the last bullet of an orphaned container, which then leaves too.
    void land(Bullet* bullet);

private:
    // Visits child `i`; a bullet that only shows its picture has its quad written directly.
    void visitBullet(kite::Renderer* renderer, const kite::AffineTransform& transform, bool parentDirty,
                     size_t i);
    void removeIfDone();

    bool m_orphaned = false;
    std::vector<Bullet*> m_arrived; // Scratch of `update`, kept to reuse its storage.
};
