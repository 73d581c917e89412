// The node a formation's bullets are children of. An enemy formation's container lives in the
// scene's bullet layer and outlives the formation; once both the formation and its last bullet
// are gone it leaves the layer, so a long battle does not pile up empty containers.
#pragma once

#include "kite/Sprite.h"

class BulletContainer : public kite::Sprite {
public:
    static BulletContainer* create();

    // The formation that filled it is gone; the container leaves its parent once it is empty.
    void setOrphaned();
    bool isOrphaned() const { return m_orphaned; }
    // A bullet leaving by any path (end of flight, a hit) may end an orphaned container.
    void removeChild(kite::Node* child, bool cleanup = true) override;

private:
    void removeIfDone();

    bool m_orphaned = false;
};
