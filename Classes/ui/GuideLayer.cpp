// Tutorial overlay: an inverted clipping node over a dark layer with the hole
// "scene1/tp.png" as its stencil, the frame "guide/xiaokuang.png" with "guide/hint<n>.png",
// and the finger "guide/guide2.png" with its ring "guide/guideCircle.png".
#include "ui/GuideLayer.h"

#include "battle/hud/GameSceneUI.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "ui/SceneSwitch.h"
#include "ui/WidgetBinding.h"

#include "kite/ActionInterval.h"
#include "kite/ClippingNode.h"
#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/LayerColor.h"
#include "kite/Log.h"
#include "kite/Scene.h"
#include "kite/Sprite.h"
#include "kite/Texture2D.h"
#include "kite/Touch.h"

namespace {
constexpr int kHudZ = 10, kStillZ = 9;
constexpr int kMaskZ = 10, kDarkZ = 1;
constexpr int kContainerZ = 13, kPartZ = 12;
const kite::Color4B kDark(0, 0, 0, 200);
constexpr float kStartScaleX = 48;
constexpr float kInfoDelay = 0.2f, kInfoFade = 0.3f;
constexpr float kRingBig = 1.2f, kRingSmall = 0.9f, kRingSeconds = 0.5f;
const kite::Vec2 kRingAt(15, 60);

// The step record, or nullptr (logged) for a step the table lacks.
const GuideAttribute* recordOf(int step) {
    // Steps count from 1 and the table from 0: step 1 reads record 0.
    if (step >= 1 && step <= static_cast<int>(g_guideAttributes.size()))
        return &g_guideAttributes[static_cast<size_t>(step - 1)];
    kite::log("GuideLayer: config/Guide.json has no step %d", step);
    return nullptr;
}

// Steps 11 and 13 point at a button the frame would cover: their words stand alone.
bool hasFrame(int step) {
    return step != 11 && step != 13;
}

// For example, (50, 10) on a 640 x 960 screen is the point (320, 96).
kite::Vec2 percentOfScreen(int x, int y) {
    return kite::Vec2(g_visibleSize.width * static_cast<float>(x) / 100,
                      g_visibleSize.height * static_cast<float>(y) / 100);
}
} // namespace

GuideLayer* GuideLayer::create(kite::Texture2D* background, int step, const kite::Vec2& target) {
    return kite::createAutoreleased<GuideLayer>(background, step, target);
}

kite::Scene* GuideLayer::createScene(kite::Texture2D* background, int step, const kite::Vec2& target) {
    return wrapInScene(GuideLayer::create(background, step, target));
}

bool GuideLayer::init(kite::Texture2D* background, int step, const kite::Vec2& target) {
    const GuideAttribute* record = recordOf(step);
    // A missing record fails here, before anything is built. `initGuideInfo` looks up the same
    // step again and relies on this check, as it uses the record without testing it.
    if (!kite::Layer::init() || !record)
        return false;
    DataManager* data = DataManager::getInstance();
    m_step = step;
    // Battle steps ignore the `target` passed in and point at the item position held by
    // `DataManager`.
    m_target = isBattleStep(step) ? data->getItemPt() : target;
    m_holeCentre = m_target + percentOfScreen(record->offset_x, record->offset_y);
    // The same two record numbers serve twice: as a percentage of the screen for the touch area,
    // and below as the scale of the hole's picture. A `size_x1` of 20 on a 640-wide screen gives a
    // 128-wide touch area and a horizontal scale of 20.
    m_touchSize = kite::Size(g_visibleSize.width * static_cast<float>(record->size_x1) / 100,
                             g_visibleSize.height * static_cast<float>(record->size_y1) / 100);
    m_finalScale = kite::Vec2(static_cast<float>(record->size_x1), static_cast<float>(record->size_y1));
    m_startScale = kite::Vec2(kStartScaleX, g_visibleSize.height / 10);
    // Each axis has its own rate, so both reach their final scale together. From 48 to 8 in 0.8 s
    // is 50 units per second.
    m_shrinkRate = (m_startScale - m_finalScale) * (1.0f / kOpeningSeconds);
    m_clock = 0;

    if (isBattleStep(step)) {
        if (GameSceneUI* hud = GameSceneUI::create(data->getTollgateIndex(), false))
            addChild(hud, kHudZ);
        // The width test also guards the division that scales the still to the screen's width.
        if (background && background->getContentSize().width > 0)
            if (kite::Sprite* still = kite::Sprite::createWithTexture(background)) {
                still->setPosition(g_visibleSize.width / 2, g_visibleSize.height / 2);
                still->setScale(g_visibleSize.width / background->getContentSize().width);
                addChild(still, kStillZ);
            }
    }
    m_container = kite::Sprite::create();
    // Starts transparent and passes its opacity on to its children, so one fade in `showGuideInfo`
    // reveals the frame, hint and finger together.
    m_container->setOpacity(0);
    m_container->setCascadeOpacityEnabled(true);
    addChild(m_container, kContainerZ);
    // Called after the HUD is added: the mask has the same z as the HUD, so its place above it
    // rests on the order of adding.
    initGuideInfo();

    bindTouches(this, this, &GuideLayer::onTouchBegan);
    scheduleUpdate();
    return true;
}

void GuideLayer::initGuideInfo() {
    const GuideAttribute* record = recordOf(m_step);
    m_hole = kite::Node::create();
    m_hole->setPosition(m_holeCentre);
    m_hole->setScale(m_finalScale.x, m_finalScale.y);
    if (kite::Sprite* spot = kite::Sprite::create("scene1/tp.png"))
        m_hole->addChild(spot);
    auto* mask = kite::ClippingNode::create(m_hole);
    // Inverted, so the dark layer is drawn everywhere except where the stencil picture is.
    mask->setInverted(true);
    mask->setAlphaThreshold(0);
    mask->addChild(kite::LayerColor::create(kDark), kDarkZ);
    addChild(mask, kMaskZ);
    m_mask = mask;

    if (kite::Sprite* frame = kite::Sprite::create("guide/xiaokuang.png")) {
        frame->setCascadeOpacityEnabled(true);
        frame->setPosition(percentOfScreen(record->bg_posX, record->bg_posY));
        const kite::Size size = frame->getContentSize();
        if (kite::Sprite* hint = kite::Sprite::create("guide/hint" + std::to_string(m_step) + ".png")) {
            hint->setPosition(size.width * 0.5f, size.height * 0.4f);
            frame->addChild(hint);
            // Without its frame a step still shows its words, on the darkened screen.
            if (!hasFrame(m_step)) {
                // Removing the hint drops the frame's reference to it; this one keeps it alive
                // until the container holds it.
                hint->retain();
                hint->removeFromParentAndCleanup(false);
                // The same spot as inside the frame, now in the container's space: 0.4 of the
                // frame's height lies 0.1 of it below the middle.
                hint->setPosition(frame->getPosition() + kite::Vec2(0, size.height * -0.1f));
                m_container->addChild(hint, kPartZ);
                hint->release();
            }
        }
        // Hiding the frame would hide its children too, which is why the hint was moved out above.
        frame->setVisible(hasFrame(m_step));
        m_container->addChild(frame, kPartZ);
        m_frame = frame;
    }
    if (kite::Sprite* finger = kite::Sprite::create("guide/guide2.png")) {
        finger->setFlippedX(true);
        finger->setCascadeOpacityEnabled(true);
        finger->setPosition(m_target + percentOfScreen(record->finger_posX, record->finger_posY));
        if (kite::Sprite* ring = kite::Sprite::create("guide/guideCircle.png")) {
            ring->setPosition(kRingAt);
            ring->runAction(kite::RepeatForever::create(
                kite::Sequence::create({kite::ScaleTo::create(kRingSeconds, kRingBig),
                                        kite::ScaleTo::create(kRingSeconds, kRingSmall)})));
            // The negative z draws the ring behind the finger.
            finger->addChild(ring, -1);
        }
        // Steps 4 and 15 hide the finger but still create it, so `getFinger` can return it.
        finger->setVisible(m_step != 4 && m_step != 15);
        m_container->addChild(finger, kPartZ);
        m_finger = finger;
    }
}

void GuideLayer::update(float dt) {
    m_clock += dt;
    // Passed once: stopping the updates here keeps the hint from being scheduled again. The clock
    // then stays above the limit, so `isOpen` remains true.
    if (m_clock > kOpeningSeconds) {
        scheduleOnce(&GuideLayer::showGuideInfo, kInfoDelay);
        unscheduleUpdate();
    }
    // The hole starts huge and shrinks to its size around the target.
    const float sx = m_startScale.x - m_shrinkRate.x * m_clock;
    // The last frame usually overshoots, and a scale below the final one is not applied. From 48
    // to 8 at 50 per second, a clock of 0.79 sets 8.5; the next frame at 0.806 would give 7.7 and
    // is skipped, so the hole stays at 8.5.
    if (sx >= m_finalScale.x)
        m_hole->setScaleX(sx);
    const float sy = m_startScale.y - m_shrinkRate.y * m_clock;
    if (sy >= m_finalScale.y)
        m_hole->setScaleY(sy);
}

void GuideLayer::showGuideInfo(float dt) {
    (void)dt;
    m_container->runAction(kite::FadeIn::create(kInfoFade));
}

// Uses the final size, not the hole's present scale, so the area is the same while the hole is
// still shrinking.
kite::Rect GuideLayer::getTouchArea() const {
    return kite::Rect(m_holeCentre.x - m_touchSize.width / 2, m_holeCentre.y - m_touchSize.height / 2,
                      m_touchSize.width, m_touchSize.height);
}

void GuideLayer::leaveBattleOverlay() {
    // Only for steps 5 to 8, where the overlay is a scene of its own on top of the battle.
    kite::Director::getInstance()->popScene();
}

bool GuideLayer::onTouchBegan(kite::Touch* touch, kite::Event* event) {
    (void)event;
    // Once the step is done, later touches are claimed and ignored, so the tutorial index cannot
    // advance twice.
    if (m_acted)
        return true;
    DataManager* data = DataManager::getInstance();
    // The item and quest lessons end with any touch.
    if (m_step == 5 || m_step == 8) {
        m_acted = true;
        data->setGuideIndex(m_step + 1);
        leaveBattleOverlay();
        return true;
    }
    // Outside the hole the touch is claimed and the step stays open.
    if (!getTouchArea().containsPoint(touch->getLocation()))
        return true;
    m_acted = true;
    // Stored before the switch, because some cases below remove the overlay.
    data->setGuideIndex(m_step + 1);
    switch (m_step) {
    case 6:
        // Set before the overlay's scene is popped, so the flag is in place when the battle
        // resumes.
        data->setGuideShieldState(true);
        leaveBattleOverlay();
        break;
    case 7:
        data->setGuideBombState(true);
        leaveBattleOverlay();
        break;
    case 1:
    case 10:
    case 11:
    case 15:
        // The layer may be destroyed by this call, so nothing after it reads a member.
        removeFromParentAndCleanup(true);
        break;
    // Other steps leave the overlay in place; with `m_acted` set it claims whatever touches
    // follow.
    default:
        break;
    }
    // Not claimed: the touch goes on to the control under the hole.
    return false;
}
