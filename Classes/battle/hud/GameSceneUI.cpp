// The battle HUD's layout, counters, controls, dials, captures and boss warning.
#include "battle/hud/GameSceneUI.h"

#include "battle/hud/HudScenes.h"
#include "battle/planes/HeroPlane.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "platform/ScreenCapture.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/Log.h"
#include "kite/ProgressTimer.h"
#include "kite/Rect.h"
#include "kite/SceneReader.h"
#include "kite/Sprite.h"
#include "kite/TextureCache.h"
#include "kite/Timeline.h"
#include "kite/Touch.h"
#include "kite/ui/Button.h"
#include "kite/ui/Helper.h"
#include "kite/ui/LoadingBar.h"
#include "kite/ui/TextBMFont.h"

#include <cstdio>

namespace {

// Builds the battle HUD from the level's layout file and then runs it from updates, touches and
// named events. With controls, each update reads the counters from the game data again. A control
// works only while its ready flag is up; `runDial` drops the flag at once and raises it when the
// cool-down ends. Pause and tutorial requests share one path: capture a still, then push a scene
// made from it over the battle. Widgets missing from the layout stay null, and the code that uses
// them checks for that.
const char* const kDialPicture = "battle1/dizi.png";
const char* const kWarningFile = "warning/Scene.csb";
constexpr float kWarningScale = 0.5f;
constexpr int kWarningLastFrame = 10;

// What a touch must hit, in the button's own coordinates, as multiples of its size.
struct TouchArea {
    float x, y, width, height;
};
constexpr TouchArea kButtonArea{0, 0, 1, 1};
// Twice as wide and as tall as the button on each side of its corner.
constexpr TouchArea kPauseArea{-2, -1, 4, 2};

// The touch is converted to the button's own space first, so the area needs only the button's
// size. With `kPauseArea`, a button of 50 by 40 gives a rectangle starting at (-100, -40), 200
// wide and 80 high: x from -100 to 100 and y from -40 to 40. A missing button is never hit.
bool touches(kite::Node* button, kite::Touch* touch, const TouchArea& area) {
    if (!button)
        return false;
    const kite::Size& size = button->getContentSize();
    kite::Rect rect(area.x * size.width, area.y * size.height, area.width * size.width,
                    area.height * size.height);
    return rect.containsPoint(button->convertToNodeSpace(touch->getLocation()));
}

// The dial's picture, or an empty sprite (logged) so that the cool-down still runs.
kite::Sprite* dialPicture() {
    kite::FileResult<kite::Texture2D*> texture = kite::TextureCache::getInstance()->loadImage(kDialPicture);
    if (texture.ok())
        if (kite::Sprite* sprite = kite::Sprite::createWithTexture(texture.value))
            return sprite;
    kite::log("GameSceneUI: %s; the cool-down dials show nothing", texture.error.c_str());
    return kite::Sprite::create();
}

} // namespace

const kite::Vec2 GameSceneUI::kGuidePoint{200, 200};

kite::Vec2 GameSceneUI::screenCentre() {
    return kite::Vec2(g_visibleSize.width / 2, g_visibleSize.height / 2);
}

GameSceneUI* GameSceneUI::create(int tollgate, bool controls) {
    return kite::createAutoreleased<GameSceneUI>(tollgate, controls);
}

bool GameSceneUI::init(int tollgate, bool controls) {
    if (!kite::Layer::init())
        return false;
    m_tollgateIndex = tollgate;
    m_controls = controls;
    // Must come before `showCounters`, which writes to the labels found here. The still HUD gets
    // its only values from that call, as it schedules no updates.
    initUI();
    showCounters();
    // One texture serves both the pause and the tutorial captures.
    m_captureTexture = kite::Texture2D::create();
    return true;
}

void GameSceneUI::initUI() {
    loadLayout();
    // Without controls no dial ever runs, so both ready flags keep their initial false and
    // `onShield` does nothing.
    if (!m_controls)
        return;
    listenToButton(m_bombButton, &GameSceneUI::onTouchBomb);
    listenToButton(m_pauseButton, &GameSceneUI::onTouchPause);
    listenToButton(m_shieldButton, &GameSceneUI::onTouchShield);
    scheduleUpdate();
    m_shieldDial = createDial("Node_Shield", false);
    m_bombDial = createDial("Node_Bomb", true);
    // Called even if `createDial` returned null: the flag must still come up after the wait, or
    // the control would stay locked for the whole battle.
    runDial(m_shieldDial, kStartCooldown, &GameSceneUI::resetShieldState, &GameSceneUI::setShieldState);
    runDial(m_bombDial, kStartCooldown, &GameSceneUI::resetBombState, &GameSceneUI::setBombState);
    m_bombHolder = kite::Node::create();
    addChild(m_bombHolder);
    listenTo("guide", &GameSceneUI::onGuide);
    listenTo("warning", &GameSceneUI::onWarning);
    listenTo("removeWarning", &GameSceneUI::onRemoveWarning);
}

void GameSceneUI::loadLayout() {
    // Levels count from 1 and the table from 0, so level 3 reads index 2. A level outside the
    // table is logged and ends with the blank layout below.
    if (m_tollgateIndex >= 1 && m_tollgateIndex <= static_cast<int>(g_tollgate.size()))
        m_layoutFile = g_tollgate[static_cast<size_t>(m_tollgateIndex - 1)].ui;
    else
        kite::log("GameSceneUI: config/Tollgate.json has no record %d for its \"ui\" layout",
                  m_tollgateIndex);
    m_layout = m_layoutFile.empty() ? nullptr : kite::SceneReader::createNode(m_layoutFile, g_visibleSize);
    if (!m_layout) {
        // The reader has named the fault; the HUD runs on without pictures.
        kite::log("GameSceneUI: no layout '%s' for level %d; the HUD shows nothing", m_layoutFile.c_str(),
                  m_tollgateIndex);
        // An empty node rather than null, so that the widget and dial searches below have
        // something to search; each then logs its own miss.
        m_layout = kite::Node::create();
        m_layout->setContentSize(g_visibleSize);
    }
    addChild(m_layout);
    m_hpBar = findWidget<kite::ui::LoadingBar>("hp");
    m_scoreLabel = findWidget<kite::ui::TextBMFont>("score");
    m_shieldLabel = findWidget<kite::ui::TextBMFont>("hudun_num");
    m_bombLabel = findWidget<kite::ui::TextBMFont>("hedan_num");
    m_heroLabel = findWidget<kite::ui::TextBMFont>("hero_num");
    m_goldLabel = findWidget<kite::ui::TextBMFont>("gold");
    m_pauseButton = findWidget<kite::ui::Button>("pause_button");
    m_bombButton = findWidget<kite::ui::Button>("hedan");
    m_shieldButton = findWidget<kite::ui::Button>("hudun");
    // The HUD's own listeners decide what a touch hits; a touch-enabled button would claim every
    // touch on it, also on the still HUD of the pause and lose screens.
    for (kite::ui::Button* button : {m_pauseButton, m_bombButton, m_shieldButton})
        if (button)
            button->setTouchEnabled(false);
}

// The cast turns both a missing node and one of another class into null. The uncast node is kept
// only so that the log can tell the two cases apart.
template <class Widget> Widget* GameSceneUI::findWidget(const char* name) {
    kite::Node* node = kite::ui::Helper::seekNodeByName(m_layout, name);
    auto* widget = dynamic_cast<Widget*>(node);
    if (!widget)
        kite::log("GameSceneUI: layout '%s' has %s '%s'; it is left out", m_layoutFile.c_str(),
                  node ? "the wrong kind of widget as" : "no widget", name);
    return widget;
}

void GameSceneUI::listenToButton(kite::ui::Button* button, TouchHandler handler) {
    if (!button)
        return;
    auto* listener = kite::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this, handler](kite::Touch* touch, kite::Event* event) {
        // The handler's result decides whether the touch is claimed: true swallows it, false lets
        // it travel on to other listeners.
        return (this->*handler)(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
}

void GameSceneUI::listenTo(const char* eventName, void (GameSceneUI::*handler)()) {
    auto* listener = kite::EventListenerCustom::create(
        eventName, [this, handler](kite::EventCustom*) { (this->*handler)(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

kite::ProgressTimer* GameSceneUI::createDial(const char* holderName, bool reverse) {
    kite::Node* holder = kite::ui::Helper::seekNodeByName(m_layout, holderName);
    if (!holder) {
        kite::log("GameSceneUI: layout '%s' has no node '%s'; its dial is left out", m_layoutFile.c_str(),
                  holderName);
        return nullptr;
    }
    kite::ProgressTimer* dial = kite::ProgressTimer::create(dialPicture());
    dial->setType(kite::ProgressTimer::Type::RADIAL);
    dial->setReverseDirection(reverse);
    dial->setPosition(0, 0);
    holder->addChild(dial);
    return dial;
}

// Keeps a control locked for `seconds`. For the shield, with a cool-down of 1, the flag falls at
// the tap, the dial goes from 100 to 0 within a second, and then the flag rises. `onShield` starts
// a run only while the flag is up, so two shield runs never overlap.
void GameSceneUI::runDial(kite::ProgressTimer* dial, float seconds, StateStep reset, StateStep set) {
    // Reset at once as well: the sequence only starts on the next frame, and a second tap in
    // between must find the control cooling.
    (this->*reset)();
    // Without a dial a plain delay of the same length takes its place and the HUD itself runs the
    // sequence, so the cool-down does not depend on the layout.
    kite::FiniteTimeAction* wait =
        dial ? static_cast<kite::FiniteTimeAction*>(kite::ProgressFromTo::create(seconds, 100, 0))
             : kite::DelayTime::create(seconds);
    kite::Node* runner = dial ? static_cast<kite::Node*>(dial) : this;
    runner->runAction(
        kite::Sequence::create({kite::CallFunc::create([this, reset] { (this->*reset)(); }), wait,
                                kite::CallFunc::create([this, set] { (this->*set)(); })}));
}

// A null argument is ignored and the current weapons stay, because `onShield` uses `m_weapons`
// without a check.
void GameSceneUI::setWeapons(std::unique_ptr<HudWeapons> weapons) {
    if (weapons)
        m_weapons = std::move(weapons);
}

// `format` must take exactly one int. The longest text in use, "X" and an 11-character negative
// number, needs 13 bytes with its terminator, well within the buffer.
void GameSceneUI::showText(kite::ui::TextBMFont* label, const char* format, int value) {
    if (!label)
        return;
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    // This runs every frame for every counter, so the label is touched only when its text changes.
    if (label->getString() != text)
        label->setString(text);
}

void GameSceneUI::setHP(float percent) {
    if (m_hpBar)
        m_hpBar->setPercent(percent);
}

void GameSceneUI::setBomb(int bombs) {
    showText(m_bombLabel, "%d", bombs);
}

void GameSceneUI::setShield(int shields) {
    showText(m_shieldLabel, "%d", shields);
}

void GameSceneUI::setScore(int score) {
    showText(m_scoreLabel, "%d", score);
}

void GameSceneUI::setGold(int gold) {
    showText(m_goldLabel, "%d", gold);
}

void GameSceneUI::setHero(int lives) {
    showText(m_heroLabel, "X%d", lives);
}

void GameSceneUI::showCounters() {
    DataManager* data = DataManager::getInstance();
    setGold(data->getGold());
    setScore(data->getScore());
    setHero(data->getLife());
    // Never creates a hero: the HUD of a new battle is built before its hero.
    if (HeroPlane::hasInstance())
        setHP(static_cast<float>(HeroPlane::getInstance()->getHP()));
    setShield(data->getShield());
    setBomb(data->getBomb());
}

void GameSceneUI::update(float) {
    showCounters();
    // Every frame, whether or not a shield is active: the icon tells the player one is left.
    if (DataManager::getInstance()->getShield() >= 1 && HeroPlane::hasInstance())
        HeroPlane::getInstance()->showShield(true);
}

bool GameSceneUI::onTouchBomb(kite::Touch* touch, kite::Event*) {
    if (touches(m_bombButton, touch, kButtonArea))
        onBomb();
    return false;
}

bool GameSceneUI::onTouchPause(kite::Touch* touch, kite::Event*) {
    if (!touches(m_pauseButton, touch, kPauseArea))
        return false;
    // The touch is claimed even if a capture is already pending and this call does nothing.
    onCaptured();
    return true;
}

bool GameSceneUI::onTouchShield(kite::Touch* touch, kite::Event*) {
    if (!touches(m_shieldButton, touch, kButtonArea))
        return false;
    // Claimed as well while the shield cools or none is left, so a tap on the button does not fall
    // through.
    onShield();
    return true;
}

void GameSceneUI::onShield() {
    if (DataManager::getInstance()->getShield() < 1 || !m_shieldReady)
        return;
    // Locks the control before the weapon is used, so a further call returns early until the dial
    // has run out. The shield count is not changed here.
    runDial(m_shieldDial, kShieldCooldown, &GameSceneUI::resetShieldState, &GameSceneUI::setShieldState);
    m_weapons->setShieldBomb();
}

void GameSceneUI::onCaptured() {
    capture(m_pauseCapturePending, &GameSceneUI::afterCaptured);
}

void GameSceneUI::onGuide() {
    capture(m_guideCapturePending, &GameSceneUI::afterGuide);
}

// `pending` must be a member of this HUD: the callback writes to it later through a pointer, and
// `self` keeps only this object alive until then.
void GameSceneUI::capture(bool& pending, CaptureStep done) {
    if (pending)
        return;
    pending = true;
    // Held until the still is delivered with the next drawn frame, even if the battle ends first.
    kite::RefPtr<GameSceneUI> self(this);
    bool* flag = &pending;
    captureMyScreen(
        [self, flag, done](bool success, kite::Texture2D* texture) {
            *flag = false;
            (self.get()->*done)(success, texture);
        },
        m_captureTexture.get());
}

void GameSceneUI::afterCaptured(bool success, kite::Texture2D* texture) {
    if (!success) {
        kite::logVerbose("Capture screen failed.");
        // The battle goes on, so the HUD must be visible; `pushOverBattle` does the same when it
        // gets no scene.
        setVisible(true);
        return;
    }
    kite::logVerbose("Capture screen success.");
    pushOverBattle(createPauseScene(texture), "pause scene");
}

void GameSceneUI::afterGuide(bool success, kite::Texture2D* texture) {
    if (!success) {
        kite::logVerbose("Capture screen failed.");
        setVisible(true);
        return;
    }
    kite::logVerbose("Capture screen success.");
    // Read when the still arrives, not when "guide" was sent, so the overlay shows the step
    // current at that moment.
    const int step = DataManager::getInstance()->getGuideIndex();
    pushOverBattle(createGuideScene(texture, step, kGuidePoint),
                   "tutorial scene of step " + std::to_string(step));
}

void GameSceneUI::pushOverBattle(kite::Scene* scene, const std::string& what) {
    if (!scene) {
        kite::log("GameSceneUI: no %s to push over the battle; the battle goes on", what.c_str());
        setVisible(true);
        return;
    }
    kite::Director::getInstance()->pushScene(scene);
}

void GameSceneUI::onWarning() {
    // A second warning replaces the first, so that one "removeWarning" always clears it.
    removeChildByTag(kWarningTag);
    // The old warning is already gone by now, so a failed load leaves none on screen.
    kite::Node* warning = kite::SceneReader::createNode(kWarningFile);
    if (!warning)
        return; // The reader has named the fault.
    // The animation is optional: without a timeline the warning still appears, only unmoving.
    // Nothing here removes it after the last frame; it stays until "removeWarning" or the next
    // warning.
    if (kite::ActionTimeline* timeline = kite::SceneReader::createTimeline(kWarningFile)) {
        warning->runAction(timeline);
        timeline->gotoFrameAndPlay(0, kWarningLastFrame, false);
    }
    warning->setScale(kWarningScale);
    warning->setPosition(screenCentre());
    addChild(warning, kWarningZ, kWarningTag);
}

void GameSceneUI::onRemoveWarning() {
    removeChildByTag(kWarningTag);
}
