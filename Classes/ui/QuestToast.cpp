// Quest toast: sprite, label, fade in, hold, fade out, gone.
#include "ui/QuestToast.h"

#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/Director.h"
#include "kite/Label.h"
#include "kite/Scene.h"
#include "kite/Sprite.h"

namespace {
// Puts a plate with the quest's text into the running scene and lets an action sequence fade and
// remove it, so the caller has nothing to keep or clean up.
constexpr int kToastZ = 10;
// The line between the plate's two diamonds: one line, shrunk to fit when longer.
constexpr float kTextWidth = 348;
} // namespace

void showQuestToast(int quest) {
    kite::Scene* scene = kite::Director::getInstance()->getRunningScene();
    kite::Sprite* plate = kite::Sprite::create("scene1/rwdizi.png");
    if (!scene || !plate)
        return;
    // The plate's centre is one and a half plate heights below the top, which leaves a gap of one
    // full height above it.
    plate->setPosition(g_visibleSize.width * 0.5f,
                       g_visibleSize.height - 1.5f * plate->getContentSize().height);
    std::string text = DataManager::getInstance()->getQuestToastText(quest);
    if (kite::Label* label = kite::Label::createWithBMFont("fonts/questTitle.fnt", text)) {
        label->setAnchorPoint(kite::Vec2::ANCHOR_MIDDLE);
        const float width = label->getContentSize().width;
        // Only longer texts are scaled: 435 units give 348 / 435 = 0.8.
        if (width > kTextWidth)
            label->setScale(kTextWidth / width);
        label->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
        plate->addChild(label);
    }
    // The fades act on the plate's opacity; cascading passes it on to the label, which would
    // otherwise stay fully visible.
    plate->setCascadeOpacityEnabled(true);
    plate->runAction(kite::Sequence::create({kite::FadeIn::create(0.2f), kite::DelayTime::create(1.0f),
                                             kite::FadeOut::create(0.2f), kite::RemoveSelf::create()}));
    scene->addChild(plate, kToastZ);
}
