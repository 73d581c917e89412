// Light sweep: one clipping node, one stencil sprite, one light repeating a move with a
// fade in and out.
#include "ui/LightSweep.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/ClippingNode.h"
#include "kite/Log.h"
#include "kite/Sprite.h"

namespace {
constexpr float kTravel = 300; // Design units, centred on the clipping node.
constexpr float kSweepSeconds = 1.0f;
constexpr float kFadeSeconds = 0.5f;
// Stencil pixels fainter than this are not part of the button's shape.
constexpr float kAlphaThreshold = 0.05f;

float startX(bool forward) {
    return forward ? -kTravel / 2 : kTravel / 2;
}
} // namespace

void resetLightSweep(kite::Node* light, bool forward) {
    light->setPosition(startX(forward), 0);
    light->setOpacity(0);
}

kite::ClippingNode* addLightSweep(kite::Node* parent, const std::string& stencilPicture,
                                  const std::string& lightPicture, const kite::Vec2& position, bool forward) {
    kite::Sprite* stencil = kite::Sprite::create(stencilPicture);
    kite::Sprite* light = kite::Sprite::create(lightPicture);
    if (!parent || !stencil || !light) {
        kite::log("LightSweep: no sweep over '%s' (a picture is missing)", stencilPicture.c_str());
        return nullptr;
    }
    stencil->setFlippedX(!forward);
    light->setFlippedX(!forward);
    resetLightSweep(light, forward);

    const float travel = forward ? kTravel : -kTravel;
    auto* round = kite::Sequence::create(
        {kite::Spawn::create({kite::MoveBy::create(kSweepSeconds, kite::Vec2(travel, 0)),
                              kite::Sequence::create({kite::FadeIn::create(kFadeSeconds),
                                                      kite::FadeOut::create(kFadeSeconds)})}),
         kite::CallFunc::create([light, forward] { resetLightSweep(light, forward); })});
    light->runAction(kite::RepeatForever::create(round));

    kite::ClippingNode* clip = kite::ClippingNode::create(stencil);
    clip->setAlphaThreshold(kAlphaThreshold);
    clip->addChild(light, 0, kLightSweepLightTag);
    clip->setPosition(position);
    parent->addChild(clip, kLightSweepZOrder);
    return clip;
}
