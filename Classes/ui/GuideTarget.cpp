/*
 * Turns a control's position into world coordinates and passes it to the tutorial overlay, which
 * is added to the screen and not to the control.
 */
#include "ui/GuideTarget.h"

#include "ui/ScreenSeams.h"

#include "kite/Layer.h"
#include "kite/Log.h"

namespace {
constexpr int kGuideZ = 6;
}

void openGuideStep(kite::Node* screen, int step, kite::Node* target) {
    if (!screen || !target || !target->getParent()) {
        kite::log("GuideTarget: no control to point tutorial step %d at", step);
        return;
    }
    // getPosition() is relative to the parent, so the parent has to do the conversion.
    kite::Vec2 world = target->getParent()->convertToWorldSpace(target->getPosition());
    if (kite::Layer* overlay = createGuideLayer(nullptr, step, world))
        screen->addChild(overlay, kGuideZ);
}
