// Hero selection: "planeChosen/Scene.csb" with its frame "bg", the introduction panels of
// "planeChosen/NodeIntroduce.csb", the carousel "planeChosen/dafj<n>.png" and the preview.
#include "ui/PlaneChosenScene.h"

#include "battle/bullets/BulletManager.h"
#include "battle/collision/CollisionManager.h"
#include "battle/planes/HeroPlane.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "ui/GuideTarget.h"
#include "ui/LightSweep.h"
#include "ui/MenuScene.h"
#include "ui/MissionSceneNew.h"
#include "ui/SceneSwitch.h"
#include "ui/ScreenFile.h"
#include "ui/ScreenSeams.h"
#include "ui/WidgetBinding.h"

#include "kite/ActionInterval.h"
#include "kite/AudioEngine.h"
#include "kite/ClippingRectangleNode.h"
#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/Log.h"
#include "kite/Scene.h"
#include "kite/SceneReader.h"
#include "kite/Sprite.h"
#include "kite/Touch.h"
#include "kite/ui/Button.h"
#include "kite/ui/TextBMFont.h"

#include <cmath>

namespace {

// Shows the selectable planes as a sliding carousel with a live hero in a clipped window.
// m_current is the shared state, counted from 0, while DataManager stores the same choice counted
// from 1. Arrow buttons and swipes meet in fighter_left and fighter_right, which wrap the index,
// store it and call showHeroPlane to update pictures, panels and preview. initUI collects the
// pictures and panel parts and renews the battle managers before the first showHeroPlane, which
// relies on them.
const char* const kLayoutFile = "planeChosen/Scene.csb";
const char* const kIntroductionFile = "planeChosen/NodeIntroduce.csb";
const char* const kGoldFile = "planeChosen/gold.csb";
const char* const kLight = "menu2/light.png";
constexpr int kRootTag = 1;
constexpr int kPreviewZ = 1, kPreviewTag = 5;
constexpr int kIntroductionZ = 3;
constexpr int kCollisionZ = 5;
constexpr int kCarouselZ = 6;
constexpr float kGlowTurnSeconds = 3;
constexpr float kSlideSeconds = 0.2f;
// The carousel: the side planes stand a step from the centre, dimmed.
constexpr float kCarouselStep = 100;
constexpr uint8_t kSideOpacity = 50;
// The preview raises its fire power four times, a fifth of a second apart.
constexpr float kPowerUpInterval = 0.2f;
constexpr unsigned kPowerUpRepeats = 3;
// Both guide steps point at the start button.
constexpr int kGuideStepStart = 3, kGuideStepStartAgain = 13;

// C++ keeps the sign in %, so a plain remainder of -1 would be -1. Adding kPlanes first gives -1
// -> 2, and 3 -> 0.
int wrapped(int plane) {
    return (plane % PlaneChosenScene::kPlanes + PlaneChosenScene::kPlanes) % PlaneChosenScene::kPlanes;
}

} // namespace

kite::Scene* PlaneChosenScene::createScene() {
    return wrapInScene(PlaneChosenScene::create());
}

bool PlaneChosenScene::init() {
    if (!kite::Layer::init())
        return false;
    DataManager::getInstance()->setSceneID(kScenePlaneChosen);
    initUI();
    // m_frame is looked up after the layout has loaded, so a non-null frame proves that both are
    // there.
    return m_frame != nullptr;
}

void PlaneChosenScene::initUI() {
    kite::AudioEngine::getInstance()->stopBackgroundMusic(false);
    DataManager* data = DataManager::getInstance();
    m_current = wrapped(data->getHeroIndex() - 1);

    m_root = loadScreenFile(kLayoutFile);
    if (!m_root)
        return;
    addChild(m_root, 0, kRootTag);
    const float s = frontEndScale();
    m_frame = findNode(m_root, "bg");
    if (!m_frame)
        return;
    m_frame->setScaleY(s);
    m_startButton = bindClick(m_frame, "Button_start", this, &PlaneChosenScene::start);
    bindClick(m_frame, "Button_left", this, &PlaneChosenScene::fighter_left);
    bindClick(m_frame, "Button_right", this, &PlaneChosenScene::fighter_right);
    bindClick(m_frame, "Button_back", this, &PlaneChosenScene::back);
    m_strongButton = bindClick(m_frame, "Button_strong", this, &PlaneChosenScene::strong);

    // The panels are optional: with a null introduction, collectPlaneParts leaves their entries
    // null and the screen still works.
    kite::Node* introduction = kite::SceneReader::createNode(kIntroductionFile);
    if (introduction) {
        introduction->setPosition(g_visibleSize.width * 0.26f, g_visibleSize.height * 0.8f);
        addChild(introduction, kIntroductionZ);
    }
    // Placed at the carousel's centre, so the pictures' x values are plain offsets: -100, 0 and
    // 100.
    kite::Node* carousel = kite::Node::create();
    carousel->setPosition(g_visibleSize.width / 2, g_visibleSize.height * 0.24f);
    addChild(carousel, kCarouselZ);
    for (int plane = 0; plane < kPlanes; ++plane) {
        // showHeroPlane uses all the pictures without a null check, so a missing image is replaced
        // by an empty sprite.
        kite::Sprite* picture = kite::Sprite::create("planeChosen/dafj" + std::to_string(plane + 1) + ".png");
        if (!picture)
            picture = kite::Sprite::create(); // Logged; the carousel still turns.
        carousel->addChild(picture);
        m_pictures[static_cast<size_t>(plane)] = picture;
    }
    collectPlaneParts(introduction);

    m_goldText = findNodeAs<kite::ui::TextBMFont>(m_frame, "Text_gold");
    playScreenTimeline(findNode(m_frame, "gold"), kGoldFile, 0, true);
    for (const char* glow : {"guang1", "guang2"})
        if (kite::Node* node = findNode(m_frame, glow))
            node->runAction(kite::RepeatForever::create(kite::RotateBy::create(kGlowTurnSeconds, 360)));

    // Has to come before showHeroPlane, so that the first hero plane meets the new managers.
    prepareBattleServices();
    // The window's bottom and height both follow the vertical scale: y runs from 400 to 720 at s =
    // 1, and from 500 to 900 at s = 1.25.
    m_previewWindow = kite::ClippingRectangleNode::create(kite::Rect(0, 400 * s, 480, 320 * s));
    addChild(m_previewWindow, kPreviewZ, kPreviewTag);
    // The first call is not animated: it sets absolute positions, which the relative slides of
    // later calls start from.
    showHeroPlane(false, false);
    m_swiped = false;

    bindTouches(this, this, &PlaneChosenScene::onTouchBegan, &PlaneChosenScene::onTouchMoved,
                &PlaneChosenScene::onTouchEnded);
    scheduleUpdate();
    if (!data->getMuteState())
        kite::AudioEngine::getInstance()->playBackgroundMusic("sound/menu.ogg", true);

    const struct {
        const char* button;
        const char* stencil;
        const char* light;
        bool forward;
    } sweeps[] = {
        {"Button_start", "planeChosen/yingji.png", kLight, true},
        {"Button_strong", "planeChosen/qianghua1.png", kLight, true},
        {"Button_left", "planeChosen/wangcemian.png", "planeChosen/wangcemian01.png", false},
        {"Button_right", "planeChosen/wangce1.png", "planeChosen/wangce2.png", true},
    };
    for (const auto& sweep : sweeps)
        if (kite::Node* button = m_frame->getChildByName(sweep.button)) {
            const kite::Vec2 at = button->getPosition();
            // The sweep hangs on m_root, outside the scaled frame, so the button's y is multiplied
            // by s to match.
            addFlash(sweep.stencil, sweep.light, kite::Vec2(at.x, at.y * s), sweep.forward);
        }

    bindKeys(this,
             [this](kite::EventKeyboard::KeyCode code, kite::Event* event) { onKeyReleased(code, event); });

    const int step = data->getGuideIndex();
    if (step == kGuideStepStart || step == kGuideStepStartAgain)
        openGuideStep(this, step, m_startButton);
}

// Fills the per-plane arrays by number, so index 0 holds "name1", "gongji1", "fanghu1" and "ts1".
// Names come from the frame and the ratings from the introduction; entries may be null, and
// showHeroPlane skips those.
void PlaneChosenScene::collectPlaneParts(kite::Node* introduction) {
    kite::Node* panels = introduction ? findNode(introduction, "introduce") : nullptr;
    for (int plane = 0; plane < kPlanes; ++plane) {
        const std::string number = std::to_string(plane + 1);
        const size_t i = static_cast<size_t>(plane);
        m_names[i] = findNode(m_frame, "name" + number);
        m_attack[i] = panels ? findNode(panels, "gongji" + number) : nullptr;
        m_protection[i] = panels ? findNode(panels, "fanghu" + number) : nullptr;
        m_feature[i] = panels ? findNode(panels, "ts" + number) : nullptr;
    }
}

void PlaneChosenScene::prepareBattleServices() {
    // The preview is a real hero plane; nothing collides in it.
    CollisionManager::purge();
    // Fetched after the purge, so the preview does not take over the manager of an earlier scene.
    CollisionManager* collision = CollisionManager::getInstance();
    collision->stop();
    addChild(collision, kCollisionZ);
    BulletManager::purge();
    m_bulletManager = BulletManager::getInstance();
}

kite::Node* PlaneChosenScene::getPreview() const {
    // showHeroPlane empties the window before adding the hero, so the first child is the current
    // preview.
    return m_previewWindow && !m_previewWindow->getChildren().empty() ? m_previewWindow->getChildren().at(0)
                                                                      : nullptr;
}

void PlaneChosenScene::showHeroPlane(bool towardsRight, bool animated) {
    // Cancels power-ups still pending for the previous plane, which would otherwise reach the new
    // one early.
    unschedule(&PlaneChosenScene::sendPowerUp);
    const int c = m_current;
    if (animated) {
        // Going right from plane 0 gives c = 1, old = 0 and far = 2. The old plane slides from 0
        // to -100, the new one from 100 to 0, and plane 2 moves by +200 from -100 to 100, ready as
        // the next choice.
        const float d = towardsRight ? -kCarouselStep : kCarouselStep;
        const int old = wrapped(towardsRight ? c - 1 : c + 1);
        const int far = wrapped(towardsRight ? c + 1 : c - 1);
        // The plane leaving the far side wraps round to the other.
        const float wrap = towardsRight ? 2 * kCarouselStep : -2 * kCarouselStep;
        auto slide = [](kite::Node* picture, float dx, int opacity) {
            picture->stopAllActions();
            // A negative opacity means move without fading; the wrapping plane is dimmed already
            // and stays so.
            if (opacity < 0) {
                picture->runAction(kite::MoveBy::create(kSlideSeconds, kite::Vec2(dx, 0)));
                return;
            }
            picture->runAction(
                kite::Spawn::create({kite::MoveBy::create(kSlideSeconds, kite::Vec2(dx, 0)),
                                     kite::FadeTo::create(kSlideSeconds, static_cast<uint8_t>(opacity))}));
        };
        slide(m_pictures[static_cast<size_t>(old)], d, kSideOpacity);
        slide(m_pictures[static_cast<size_t>(c)], d, 255);
        slide(m_pictures[static_cast<size_t>(far)], wrap, -1);
    } else {
        m_pictures[static_cast<size_t>(c)]->setPosition(0, 0);
        m_pictures[static_cast<size_t>(c)]->setOpacity(255);
        // The next plane stands on the right and the previous one on the left, as the animated
        // branch expects.
        for (int side : {+1, -1}) {
            kite::Node* picture = m_pictures[static_cast<size_t>(wrapped(c + side))];
            picture->setPosition(side * kCarouselStep, 0);
            picture->setOpacity(kSideOpacity);
        }
    }
    for (int plane = 0; plane < kPlanes; ++plane) {
        const size_t i = static_cast<size_t>(plane);
        const bool shown = plane == c;
        for (kite::Node* part : {m_names[i], m_attack[i], m_protection[i], m_feature[i]})
            if (part)
                part->setVisible(shown);
        m_pictures[i]->setLocalZOrder(shown ? 2 : 1);
    }
    // The hero is a singleton, so the old one leaves the window and is purged before getInstance
    // supplies the one for the new plane. Attributes are set by plane number, hence c + 1.
    m_previewWindow->removeAllChildrenWithCleanup(true);
    HeroPlane::purge();
    HeroPlane* hero = HeroPlane::getInstance();
    hero->setAttributes(c + 1, false);
    hero->setAllPosition(kite::Vec2(g_visibleSize.width * 0.5f, g_visibleSize.height * 0.6f));
    m_previewWindow->addChild(hero);
    // The last argument delays the first call too, so the events fall at 0.2, 0.4, 0.6 and 0.8
    // seconds; kPowerUpRepeats counts the calls after the first.
    schedule(&PlaneChosenScene::sendPowerUp, kPowerUpInterval, kPowerUpRepeats, kPowerUpInterval);
}

void PlaneChosenScene::fighter_left(kite::Ref* sender) {
    (void)sender;
    // From plane 0 this wraps to 2, and hero 3 is stored.
    m_current = wrapped(m_current - 1);
    DataManager::getInstance()->setHeroIndex(m_current + 1);
    showHeroPlane(false, true);
}

void PlaneChosenScene::fighter_right(kite::Ref* sender) {
    (void)sender;
    m_current = wrapped(m_current + 1);
    DataManager::getInstance()->setHeroIndex(m_current + 1);
    showHeroPlane(true, true);
}

void PlaneChosenScene::sendPowerUp(float dt) {
    (void)dt;
    getEventDispatcher()->dispatchCustomEvent("power_up");
}

void PlaneChosenScene::update(float dt) {
    (void)dt;
    // Repeated on each update, so hiding or disabling these buttons elsewhere lasts no longer than
    // until the next one.
    if (m_startButton)
        m_startButton->setVisible(true);
    if (m_strongButton) {
        m_strongButton->setBright(true);
        m_strongButton->setEnabled(true);
    }
    const int gold = DataManager::getInstance()->getGold();
    // The text is rewritten when the amount changes. m_shownGold starts at -1, so even a balance
    // of 0 is written the first time.
    if (m_goldText && gold != m_shownGold) {
        m_shownGold = gold;
        m_goldText->setString(std::to_string(gold));
    }
}

bool PlaneChosenScene::onTouchBegan(kite::Touch* touch, kite::Event* event) {
    (void)touch;
    (void)event;
    m_swipe = 0;
    return true;
}

void PlaneChosenScene::onTouchMoved(kite::Touch* touch, kite::Event* event) {
    (void)event;
    const float dx = touch->getLocation().x - touch->getPreviousLocation().x;
    // The fraction is dropped at each event: 4 plus 2.7 gives 6, and steps of 0.6 from 0 add up to
    // nothing.
    m_swipe = static_cast<int>(std::trunc(static_cast<float>(m_swipe) + dx));
    const float y = touch->getLocation().y;
    // The travel is summed before this test, so distance covered outside the band counts once the
    // finger enters it. After a change m_swiped blocks another until the touch ends.
    if (m_swiped || y <= kSwipeBottom || y >= kSwipeTop)
        return;
    // A finger moving right brings the previous plane, moving left the next.
    if (m_swipe > kSwipeThreshold) {
        m_swiped = true;
        fighter_left(nullptr);
    } else if (m_swipe < -kSwipeThreshold) {
        m_swiped = true;
        fighter_right(nullptr);
    }
}

void PlaneChosenScene::onTouchEnded(kite::Touch* touch, kite::Event* event) {
    (void)touch;
    (void)event;
    m_swiped = false;
}

void PlaneChosenScene::start(kite::Ref* sender) {
    (void)sender;
    // A failed save is logged and the map opens anyway; the chosen plane is already stored in
    // DataManager.
    if (!DataManager::getInstance()->writeUserFile())
        kite::log("PlaneChosenScene: the profile could not be saved before the mission map");
    replaceScene(MissionSceneNew::createScene(), "mission map");
}

void PlaneChosenScene::strong(kite::Ref* sender) {
    (void)sender;
    replaceScene(createUpgradeScene(), "upgrade screen");
}

void PlaneChosenScene::back(kite::Ref* sender) {
    (void)sender;
    replaceScene(MenuScene::createScene(), "main menu");
}

void PlaneChosenScene::onKeyReleased(kite::EventKeyboard::KeyCode code, kite::Event* event) {
    (void)event;
    if (code == kite::EventKeyboard::KeyCode::KEY_BACK)
        back(nullptr);
}

void PlaneChosenScene::addFlash(const std::string& stencilImage, const std::string& lightImage,
                                const kite::Vec2& position, bool forward) {
    addLightSweep(m_root, stencilImage, lightImage, position, forward);
}
