// Main menu: "menu2/MainScene.csb", the intro clock, the mode buttons, the settings
// fold-out and its sound, quest and sign-in buttons.
#include "ui/MenuScene.h"

#include "battle/scene/BossGameScene.h"
#include "battle/scene/InfiniteGameScene.h"
#include "data/DataManager.h"
#include "platform/PlatformBridge.h"
#include "ui/ExitLayer.h"
#include "ui/GoldAnimation.h"
#include "ui/GuideTarget.h"
#include "ui/HintLayer.h"
#include "ui/IntroArmature.h"
#include "ui/LightSweep.h"
#include "ui/SceneSwitch.h"
#include "ui/ScreenFile.h"
#include "ui/ScreenSeams.h"
#include "ui/StoreNotice.h"
#include "ui/VolumePanel.h"
#include "ui/WidgetBinding.h"

#include "kite/ActionInterval.h"
#include "kite/Armature.h"
#include "kite/AudioEngine.h"
#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/FileUtils.h"
#include "kite/Scene.h"
#include "kite/SceneReader.h"
#include "kite/Sprite.h"
#include "kite/Timeline.h"

namespace {

const char* const kLayoutFile = "menu2/MainScene.csb";
const char* const kLogoFile = "menu2/NodeLogo.csb";
const char* const kAmbientFile = "menu2/Node1.csb";
const char* const kMusic = "sound/menu.ogg";
const char* const kRedDot = "quest/hondian.png";
const char* const kLight = "menu2/light.png";
const kite::Color4B kDim(20, 20, 20, 230);

constexpr int kRootTag = 1;
constexpr int kArmatureTag = 1;
constexpr int kArmatureZ = 1;
constexpr int kExitZ = 5;
constexpr int kDialogZ = 6;
constexpr int kHintZ = 10;

// The intro: a first menu plays it from the start; later menus from its last frame.
constexpr float kIntroTick = 0.04f;
constexpr float kIntroEnd = 4.5f;
constexpr float kBarFadeStart = 4.2f, kBarFadeEnd = 5.5f;
constexpr int kLaterVisitFrame = 340;
// Beyond both kIntroEnd and kBarFadeEnd, so on a later visit the first tick skips the bar's fade
// and goes straight to finishIntro().
constexpr float kLaterVisitClock = 5.6f;
constexpr float kGuideDelay = 0.3f;
constexpr int kGuideStepStory = 2;

// The settings fold-out: three buttons rise from the settings button's place.
const kite::Vec2 kFoldedPosition(425, 34);
constexpr float kUnfoldSeconds = 0.5f;
// One settings button: its three pictures, the place it rises to and its click handler. Rows are
// matched by index with the arrays in createSmallButtons() and showOtherBtns(), so all three must
// keep the same order: sound, quest, sign-in.
struct SmallButton {
    const char* normal;
    const char* pressed;
    const char* disabled;
    kite::Vec2 unfolded;
    void (MenuScene::*handler)(kite::Ref*);
};
const SmallButton kSmallButtons[] = {
    {"menu2/yinxiao1.png", "menu2/yinxiao1.png", "menu2/yinxiao1_2.png", {425, 91}, &MenuScene::mute},
    {"menu2/renwu.png", "", "", {425, 160}, &MenuScene::onQuest},
    {"menu2/qiandao.png", "", "", {425, 230}, &MenuScene::onSign},
};

// A red dot at (0.7, 0.8) of `button`'s size, hidden.
kite::Sprite* addRedDot(kite::Node* button) {
    // A null button simply gets no dot, so callers can pass a lookup's result unchecked.
    kite::Sprite* dot = button ? kite::Sprite::create(kRedDot) : nullptr;
    if (!dot)
        return nullptr;
    // The dot is a child of the button and is placed in its space: on a 100 x 50 button it sits at
    // (70, 40).
    const kite::Size& size = button->getContentSize();
    dot->setPosition(size.width * 0.7f, size.height * 0.8f);
    dot->setVisible(false);
    button->addChild(dot);
    return dot;
}

} // namespace

kite::Scene* MenuScene::createScene() {
    return wrapInScene(MenuScene::create());
}

bool MenuScene::init() {
    if (!kite::Layer::init())
        return false;
    DataManager* data = DataManager::getInstance();
    data->setSceneID(kSceneMenu);
    // Inverted because the platform reports whether music is on, while the game data keeps whether
    // it is muted.
    data->setSystemMuteState(!isMusicEnabled());
    loadLayout();
    // The steps below use m_root without checking it, so a missing layout must end init() here.
    if (!m_root)
        return false;
    startIntro();
    playScreenTimeline(m_root->getChildByName("ProjectNode_2"), kAmbientFile, 0, true);
    bindButtons();
    m_settingDot = addRedDot(m_root->getChildByName("Button_setting"));
    createSmallButtons();
    // Comes after both dots have been made: the settings dot just above and the quest dot in
    // createSmallButtons(). Each starts hidden.
    refreshRedDots();
    if (m_soundButton)
        m_soundButton->setBright(!data->getGameMuteState());
    // Played once, then hidden by finishIntro(). The menu works without the figure.
    m_armature = createIntroArmature(true);
    if (m_armature)
        addChild(m_armature, kArmatureZ, kArmatureTag);
    showLocks();
    playMenuMusic();

    bindKeys(this,
             [this](kite::EventKeyboard::KeyCode code, kite::Event* event) { onKeyReleased(code, event); });
    schedule(&MenuScene::updateLoading, kIntroTick);
    m_unfolded = false;
    setScreenShotPath(kite::FileUtils::getInstance()->getWritablePath().c_str());
    loadGoldAniamtion();
    showStoreNotice(this);
    return true;
}

void MenuScene::onEnter() {
    kite::Layer::onEnter();
    // The quest list is pushed over this menu, so on the way back init() does not run again and
    // the dots would otherwise keep their old state.
    refreshRedDots();
}

void MenuScene::loadLayout() {
    m_root = loadScreenFile(kLayoutFile);
    if (!m_root)
        return;
    m_root->setScaleY(frontEndScale());
    addChild(m_root, 0, kRootTag);
}

void MenuScene::startIntro() {
    DataManager* data = DataManager::getInstance();
    // The flag is kept in DataManager and so outlasts this menu; the first menu sets it and later
    // ones find it set. Start frame and clock must be chosen as a pair, 0 with 0 or 340 with 5.6,
    // or the picture and the clock would disagree.
    if (!data->getLoadingState()) {
        data->setLoadingState(true);
        m_introStartFrame = 0;
        m_introClock = 0;
    } else {
        m_introStartFrame = kLaterVisitFrame;
        m_introClock = kLaterVisitClock;
    }
    playScreenTimeline(m_root, kLayoutFile, m_introStartFrame, false);
}

void MenuScene::bindButtons() {
    bindClick(m_root, "Button_story", this, &MenuScene::story);
    bindClick(m_root, "Button_Infinite", this, &MenuScene::infiniteMode);
    bindClick(m_root, "Button_Boss", this, &MenuScene::bossMode);
    bindClick(m_root, "Button_Strong", this, &MenuScene::strong);
    bindClick(m_root, "Button_Exit", this, &MenuScene::exit1);
    bindClick(m_root, "Button_setting", this, &MenuScene::showOtherBtns);
    for (const char* hidden : {"Button_help", "Button_moreGame"})
        if (kite::Node* button = findNode(m_root, hidden))
            button->setVisible(false);
}

kite::ui::Button* MenuScene::createSmallButton(const char* normal, const char* pressed, const char* disabled,
                                               void (MenuScene::*handler)(kite::Ref*)) {
    kite::ui::Button* button = kite::ui::Button::create(normal, pressed, disabled);
    // The button is a child of m_root, so the folded and unfolded places are both in the layout's
    // space. It waits there hidden until showOtherBtns() raises it.
    button->setPosition(kFoldedPosition);
    button->setVisible(false);
    button->addClickEventListener([this, handler](kite::Ref* sender) { (this->*handler)(sender); });
    m_root->addChild(button);
    return button;
}

void MenuScene::createSmallButtons() {
    // Pointers to the members, in the order of kSmallButtons, so that the loop can fill each one
    // by index.
    kite::ui::Button** slots[] = {&m_soundButton, &m_questButton, &m_signButton};
    for (size_t i = 0; i < std::size(kSmallButtons); ++i) {
        const SmallButton& row = kSmallButtons[i];
        *slots[i] = createSmallButton(row.normal, row.pressed, row.disabled, row.handler);
    }
    m_questDot = addRedDot(m_questButton);
    // A missing plate leaves the volumes to the keys.
    m_volumePanel = VolumePanel::create();
    if (m_volumePanel)
        m_root->addChild(m_volumePanel);
}

void MenuScene::showLocks() {
    DataManager* data = DataManager::getInstance();
    // Both flags are read once here and kept for startMode(), so a click is judged by the same
    // state as the locks on show.
    m_infiniteEnabled = data->isInfiniteEnable();
    m_bossEnabled = data->isBossEnable();
    const std::pair<const char*, bool> locks[] = {{"Button_Infinite", m_infiniteEnabled},
                                                  {"Button_Boss", m_bossEnabled}};
    for (const auto& [buttonName, unlocked] : locks)
        if (kite::Node* button = findNode(m_root, buttonName))
            if (kite::Node* lock = findNode(button, "suo"); lock && unlocked)
                lock->setVisible(false);
}

void MenuScene::refreshRedDots() {
    const bool waiting = DataManager::getInstance()->getQuestUnRewardCount() > 0;
    // Both dots show the same thing, so a waiting reward is visible on the settings button even
    // while the quest button is folded away.
    for (kite::Sprite* dot : {m_settingDot, m_questDot})
        if (dot)
            dot->setVisible(waiting);
}

void MenuScene::playMenuMusic() {
    if (!DataManager::getInstance()->getMuteState())
        kite::AudioEngine::getInstance()->playBackgroundMusic(kMusic, true);
}

void MenuScene::updateLoading(float dt) {
    m_introClock += dt;
    const float t = m_introClock;
    // The limits keep the faded part between 0 and 255, so the cast cannot wrap. At 4.4 s it is
    // 0.2 / 1.3 * 255 = 39, which gives opacity 216.
    if (t > kBarFadeStart && t < kBarFadeEnd)
        if (kite::Node* bar = m_root->getChildByName("nengliangtiao")) {
            const int faded = static_cast<int>((t - kBarFadeStart) / (kBarFadeEnd - kBarFadeStart) * 255);
            bar->setOpacity(static_cast<uint8_t>(255 - faded));
        }
    // The intro ends at 4.5 s, before the fade's end at 5.5 s. As finishIntro() unschedules this
    // method, the bar keeps the opacity of the last tick.
    if (t <= kIntroEnd)
        return;
    finishIntro();
}

void MenuScene::finishIntro() {
    if (m_armature)
        m_armature->setVisible(false);
    for (const auto& [buttonName, stencil] :
         {std::pair{"Button_story", "menu2/juqing.png"}, std::pair{"Button_Strong", "menu2/keyan.png"}})
        if (kite::Node* button = m_root->getChildByName(buttonName))
            addFlash(stencil, kLight, button->getPosition());
    // Null stands for two cases, no sign-in due and a dialog that could not be made; in both the
    // tutorial is started directly.
    kite::Layer* sign = DataManager::getInstance()->checkFirstSign() ? createSignLayer(kDim) : nullptr;
    if (sign)
        addChild(sign, kDialogZ);
    else
        showGuide(); // The campaign lesson follows the sign-in's close, or comes now without one.
    playScreenTimeline(m_root->getChildByName("ProjectNode_1"), kLogoFile, 0, true);
    // Without this the next tick would finish the intro again, stacking more light sweeps and
    // another dialog on the menu.
    unschedule(&MenuScene::updateLoading);
}

void MenuScene::addFlash(const std::string& stencilImage, const std::string& lightImage,
                         const kite::Vec2& position) {
    addLightSweep(m_root, stencilImage, lightImage, position);
}

void MenuScene::loadGoldAniamtion() {
    ::loadGoldAniamtion();
}

void MenuScene::showGuide() {
    scheduleOnce(&MenuScene::showGuideMenu, kGuideDelay);
}

void MenuScene::showGuideMenu(float dt) {
    (void)dt;
    // Checked when the delay has passed and not when it was scheduled, so the tutorial's progress
    // at that moment decides.
    if (DataManager::getInstance()->getGuideIndex() != kGuideStepStory)
        return;
    openGuideStep(this, kGuideStepStory, m_root->getChildByName("Button_story"));
}

void MenuScene::story(kite::Ref* sender) {
    (void)sender;
    // The mode is stored before the hero selection is created, so the new scene can already rely
    // on it.
    DataManager::getInstance()->setPlayMode(kModeStory);
    replaceScene(createHeroSelectionScene(), "hero selection");
}

void MenuScene::startMode(bool unlocked, int mode, int hintKind) {
    // A locked mode leaves the stored play mode untouched and keeps the player on the menu. The
    // hint kind matters only in this case.
    if (!unlocked) {
        if (HintLayer* hint = HintLayer::create(kDim, hintKind))
            addChild(hint, kHintZ);
        return;
    }
    DataManager::getInstance()->setPlayMode(static_cast<ModeID>(mode));
    // Any mode other than the endless one starts the boss rush, so a further mode would need its
    // own branch here.
    if (mode == kModeInfinite)
        replaceScene(InfiniteGameScene::create(), "endless battle");
    else
        replaceScene(BossGameScene::create(), "boss rush");
}

void MenuScene::infiniteMode(kite::Ref* sender) {
    (void)sender;
    startMode(m_infiniteEnabled, kModeInfinite, HintLayer::kEndless);
}

void MenuScene::bossMode(kite::Ref* sender) {
    (void)sender;
    startMode(m_bossEnabled, kModeBoss, HintLayer::kBossRush);
}

void MenuScene::strong(kite::Ref* sender) {
    (void)sender;
    replaceScene(createUpgradeScene(), "upgrade screen");
}

void MenuScene::exit1(kite::Ref* sender) {
    (void)sender;
    if (ExitLayer* dialog = ExitLayer::create(kDim))
        addChild(dialog, kExitZ);
}

void MenuScene::showOtherBtns(kite::Ref* sender) {
    (void)sender;
    kite::ui::Button* buttons[] = {m_soundButton, m_questButton, m_signButton};
    m_unfolded = !m_unfolded;
    // The volume panel follows the same flag as the buttons, so both open and close together.
    if (m_volumePanel)
        m_volumePanel->show(m_unfolded);
    for (size_t i = 0; i < std::size(buttons); ++i) {
        kite::ui::Button* button = buttons[i];
        if (!button)
            continue;
        // Folding hides the buttons at once, without an animation; only unfolding is animated.
        if (!m_unfolded) {
            button->setVisible(false);
            continue;
        }
        // Folding does not stop a running animation, so a quick fold and unfold could leave the
        // old move competing with the new one. Position and opacity are reset as well, so each
        // unfolding starts from the settings button: the sound button rises from y 34 to y 91 in
        // half a second.
        button->stopAllActions();
        button->setPosition(kFoldedPosition);
        button->setVisible(true);
        button->setOpacity(0);
        button->runAction(
            kite::Spawn::create({kite::FadeIn::create(kUnfoldSeconds),
                                 kite::MoveTo::create(kUnfoldSeconds, kSmallButtons[i].unfolded)}));
    }
}

void MenuScene::mute(kite::Ref* sender) {
    (void)sender;
    DataManager* data = DataManager::getInstance();
    // Must come first, because both the button's look and the music below are taken from the
    // changed state.
    data->changeMuteState();
    if (m_soundButton)
        m_soundButton->setBright(!data->getGameMuteState());
    // The music goes by getMuteState() and not by the setting just toggled, so the button can look
    // switched on while the music stays silent.
    if (data->getMuteState())
        kite::AudioEngine::getInstance()->stopBackgroundMusic();
    else
        playMenuMusic();
}

void MenuScene::onQuest(kite::Ref* sender) {
    (void)sender;
    pushScene(createQuestScene(), "quest list");
}

void MenuScene::onSign(kite::Ref* sender) {
    (void)sender;
    // Opened by the player's own click, so checkFirstSign() is not asked here as it is at the end
    // of the intro.
    if (kite::Layer* sign = createSignLayer(kDim))
        addChild(sign, kDialogZ);
}

void MenuScene::onKeyReleased(kite::EventKeyboard::KeyCode code, kite::Event* event) {
    (void)event;
    // The back key calls exitGame() directly, while the exit button opens the ExitLayer dialog.
    // Other keys are ignored.
    if (code == kite::EventKeyboard::KeyCode::KEY_BACK)
        exitGame();
}
