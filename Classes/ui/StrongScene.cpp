// Upgrade screen: "strong2/StrongScene.csb" with its frame "bg", the six kind buttons and
// bars, the hero pictures, the two hero arrows and the pop-up of the selected kind.
#include "ui/StrongScene.h"

#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "ui/GuideTarget.h"
#include "ui/LightSweep.h"
#include "ui/MenuScene.h"
#include "ui/MissionSceneNew.h"
#include "ui/PlaneChosenScene.h"
#include "ui/SceneSwitch.h"
#include "ui/ScreenFile.h"
#include "ui/ScreenSeams.h"
#include "ui/StrongPopUp.h"
#include "ui/WidgetBinding.h"

#include "kite/AudioEngine.h"
#include "kite/Log.h"
#include "kite/Scene.h"
#include "kite/ui/Button.h"
#include "kite/ui/LoadingBar.h"
#include "kite/ui/TextBMFont.h"

namespace {

// Runs the upgrade screen: six kinds with a bar each, a hero picture switched by two arrows, and
// one pop-up for the selected kind. `initUI` builds it all and starts `updateInfo`, which keeps
// gold and bars in step with `DataManager`. A kind button goes through `selectKind`, which
// replaces the pop-up; a purchase there calls back into `levelUp`. `back` saves the profile and
// picks the next screen from the stored scene id.
const char* const kLayoutFile = "strong2/StrongScene.csb";
constexpr int kRootTag = 1;
constexpr int kPopUpZ = 5;
constexpr float kTick = 0.1f;
constexpr float kGuideDelay = 0.5f;
constexpr int kGuideStepKind = 10, kGuideStepBack = 12;
// Indexed by level, so level 3 fills the bar to 50. It needs an entry for each level from 0 to
// `kStrongMaxLevel`.
constexpr int kPercentByLevel[] = {0, 21, 35, 50, 64, 78, 100};

// The six kinds in screen order.
struct Kind {
    const char* button;
    const char* bar;
    StrongID id;
    void (StrongScene::*handler)(kite::Ref*);
};
// The row number is the index into `m_buttons` and `m_bars` and the argument of `selectKind` and
// `openPopUp`. Moving a row means changing the numbers in the handlers below as well.
const Kind kKindsInOrder[StrongScene::kKinds] = {
    {"Button_jinbizhuanhua", "LoadingBar_jinbizhuanhuan", kStrongGold, &StrongScene::jinbizhuanhua},
    {"Button_liaojizhiyuan", "LoadingBar_liaojizhiyuan", kStrongWing, &StrongScene::liaojizhiyuan},
    {"Button_liangzihudun", "LoadingBar_liangzihudun", kStrongShield, &StrongScene::liangzihudun},
    {"Button_liziguangpao", "LoadingBar_liziguangpao", kStrongPower, &StrongScene::liziguangpao},
    {"Button_bishagongji", "LoadingBar_bishagongji", kStrongBomb, &StrongScene::bishagongji},
    {"Button_baozou", "LoadingBar_baozou", kStrongCrazy, &StrongScene::baozou},
};

// Turns an id into its row, since the screen order need not follow the enum. An id without a row
// gives 0.
int buttonOf(StrongID id) {
    for (int i = 0; i < StrongScene::kKinds; ++i)
        if (kKindsInOrder[i].id == id)
            return i;
    return 0;
}

kite::Vec2 popUpPoint() {
    return kite::Vec2(g_visibleSize.width / 2, g_visibleSize.height * 0.225f);
}

} // namespace

kite::Scene* StrongScene::createScene() {
    return wrapInScene(StrongScene::create());
}

int StrongScene::percentForLevel(int level) {
    // Both ends are clamped: a negative level shows an empty bar, and one above the maximum uses
    // the maximum's entry.
    if (level < 0)
        return 0;
    return kPercentByLevel[std::min(level, kStrongMaxLevel)];
}

bool StrongScene::init() {
    if (!kite::Layer::init())
        return false;
    initUI();
    // `m_root` is set late in `initUI`, so a missing layout and a missing "bg" both leave it null
    // and make the scene fail.
    return m_root != nullptr;
}

void StrongScene::initUI() {
    DataManager* data = DataManager::getInstance();
    // The stored hero index starts at 1 and the pictures at 0, so 3 becomes 2. A stored 0 is held
    // at 0 instead of becoming -1.
    m_shownHero = std::max(0, data->getHeroIndex() - 1);
    kite::Node* root = loadScreenFile(kLayoutFile);
    if (!root)
        return;
    addChild(root, 0, kRootTag);
    kite::Node* frame = findNode(root, "bg");
    if (!frame)
        return;
    // Stretches the frame to the full view height: a frame 800 high in a view of 960 gets a scale
    // of 1.2. The check avoids a division by zero.
    if (frame->getContentSize().height > 0)
        frame->setScaleY(g_visibleSize.height / frame->getContentSize().height);
    for (int i = 0; i < kKinds; ++i) {
        const Kind& kind = kKindsInOrder[i];
        m_buttons[static_cast<size_t>(i)] = bindClick(frame, kind.button, this, kind.handler);
        m_bars[static_cast<size_t>(i)] = findNodeAs<kite::ui::LoadingBar>(frame, kind.bar);
    }
    // The first kind starts as the selected one, matching the `openPopUp(0)` below; a selected
    // button is shown not bright.
    if (m_buttons[0])
        m_buttons[0]->setBright(false);

    // The arrows are the map's; their sweeps take the arrow silhouettes as stencils.
    const struct {
        const char* normal;
        const char* pressed;
        const char* stencil;
        const char* light;
        kite::Vec2 at;
        bool rightSide;
        void (StrongScene::*handler)(kite::Ref*);
    } arrows[] = {
        {"mission3/zuo.png",
         "mission3/zuo2.png",
         "planeChosen/wangcemian.png",
         "planeChosen/wangcemian01.png",
         {40, 170},
         false,
         &StrongScene::planeLeft},
        {"mission3/you.png",
         "mission3/you2.png",
         "planeChosen/wangce1.png",
         "planeChosen/wangce2.png",
         {440, 170},
         true,
         &StrongScene::planeRight},
    };
    for (const auto& arrow : arrows) {
        kite::ui::Button* button = kite::ui::Button::create(arrow.normal, arrow.pressed);
        button->setPosition(arrow.at);
        // The handler is copied into the callback because `arrows` is a local array that is gone
        // by the time of a click.
        button->addClickEventListener(
            [this, handler = arrow.handler](kite::Ref* sender) { (this->*handler)(sender); });
        root->addChild(button);
        addFlash(arrow.stencil, arrow.light, arrow.at, arrow.rightSide);
    }
    kite::Node* backButton = bindClick(frame, "Button_back", this, &StrongScene::back);
    m_goldText = findNodeAs<kite::ui::TextBMFont>(frame, "Text_gold");
    if (m_goldText)
        m_goldText->setString(std::to_string(data->getGold()));
    playScreenTimeline(findNode(frame, "gold"), "mission3/gold.csb", 0, true);
    for (int hero = 0; hero < kHeroes; ++hero)
        m_heroSprites[static_cast<size_t>(hero)] = findNode(frame, "Sprite_hero" + std::to_string(hero + 1));
    m_root = root;
    showHeroPlane();
    updateLevelInfo();
    schedule(&StrongScene::updateInfo, kTick);
    openPopUp(0);
    if (data->getGuideIndex() == kGuideStepKind)
        openGuideStep(this, kGuideStepKind, frame->getChildByName("Button_liziguangpao"));
    // Kept in world coordinates for the lesson that `showGuideInfo` may open later. It is taken
    // after the frame is stretched, so the scale is included.
    if (backButton && backButton->getParent())
        m_backPoint = backButton->getParent()->convertToWorldSpace(backButton->getPosition());
    m_guideShown = false;
    kite::AudioEngine* audio = kite::AudioEngine::getInstance();
    // Stopped in either case, so a muted player hears no music carried over from the previous
    // screen.
    audio->stopBackgroundMusic();
    if (!data->getMuteState())
        audio->playBackgroundMusic("sound/menu.ogg", true);
}

kite::ui::LoadingBar* StrongScene::getBar(StrongID id) const {
    return m_bars[static_cast<size_t>(buttonOf(id))];
}

void StrongScene::showHeroPlane() {
    for (int hero = 0; hero < kHeroes; ++hero)
        if (kite::Node* sprite = m_heroSprites[static_cast<size_t>(hero)])
            sprite->setVisible(hero == m_shownHero);
}

void StrongScene::openPopUp(int button) {
    const StrongID id = kKindsInOrder[button].id;
    StrongPopUp* popUp = StrongPopUp::create(id, DataManager::getInstance()->getStrongLevel(id) + 1, this);
    if (!popUp)
        return;
    popUp->setPosition(popUpPoint());
    addChild(popUp, kPopUpZ, kPopUpTag);
}

void StrongScene::selectKind(int button) {
    // The old pop-up goes first because both carry `kPopUpTag`; removing by tag after the new one
    // is added could hit the wrong one.
    removeChildByTag(kPopUpTag);
    // Restored before `m_selected` is overwritten. Pressing the selected kind again ends with the
    // same button dimmed and a new pop-up.
    if (kite::ui::Button* previous = m_buttons[static_cast<size_t>(m_selected)])
        previous->setBright(true);
    m_selected = button;
    if (kite::ui::Button* current = m_buttons[static_cast<size_t>(button)])
        current->setBright(false);
    openPopUp(button);
}

void StrongScene::jinbizhuanhua(kite::Ref*) {
    selectKind(0);
}
void StrongScene::liaojizhiyuan(kite::Ref*) {
    selectKind(1);
}
void StrongScene::liangzihudun(kite::Ref*) {
    selectKind(2);
}
void StrongScene::liziguangpao(kite::Ref*) {
    selectKind(3);
}
void StrongScene::bishagongji(kite::Ref*) {
    selectKind(4);
}
void StrongScene::baozou(kite::Ref*) {
    selectKind(5);
}

void StrongScene::switchHero(int step) {
    // Adding `kHeroes` keeps the value from going negative: with 4 heroes, a step of -1 from 0
    // gives (0 - 1 + 4) % 4 = 3.
    m_shownHero = (m_shownHero + step + kHeroes) % kHeroes;
    DataManager::getInstance()->setHeroIndex(m_shownHero + 1);
    showHeroPlane();
    updateLevelInfo();
}

void StrongScene::planeLeft(kite::Ref*) {
    switchHero(-1);
}

void StrongScene::planeRight(kite::Ref*) {
    switchHero(+1);
}

void StrongScene::updateLevelInfo() {
    DataManager* data = DataManager::getInstance();
    for (const Kind& kind : kKindsInOrder) {
        // `m_levels` is indexed by the id itself, unlike the buttons and bars, which go by screen
        // order.
        m_levels[static_cast<size_t>(kind.id)] = data->getStrongLevel(kind.id);
        levelUpTo(kind.id, m_levels[static_cast<size_t>(kind.id)]);
    }
}

void StrongScene::updateInfo(float dt) {
    (void)dt;
    DataManager* data = DataManager::getInstance();
    if (m_goldText)
        m_goldText->setString(std::to_string(data->getGold()));
    updateLevelInfo();
    // The index can stay at this step for many ticks, so the flag makes sure that the overlay is
    // scheduled once.
    if (data->getGuideIndex() == kGuideStepBack && !m_guideShown) {
        m_guideShown = true;
        scheduleOnce(&StrongScene::showGuideInfo, kGuideDelay);
    }
}

void StrongScene::showGuideInfo(float dt) {
    (void)dt;
    if (kite::Layer* overlay = createGuideLayer(nullptr, kGuideStepBack, m_backPoint))
        addChild(overlay, 6);
}

// Moves the bar right after a purchase instead of at the next tick, when `updateInfo` reads the
// stored level again.
void StrongScene::levelUp(StrongID id) {
    int& level = m_levels[static_cast<size_t>(id)];
    level = std::min(level + 1, kStrongMaxLevel);
    levelUpTo(id, level);
}

void StrongScene::levelUpTo(StrongID id, int level) {
    if (kite::ui::LoadingBar* bar = getBar(id))
        bar->setPercent(static_cast<float>(percentForLevel(level)));
}

void StrongScene::back(kite::Ref* sender) {
    (void)sender;
    DataManager* data = DataManager::getInstance();
    if (!data->writeUserFile())
        kite::log("StrongScene: the profile could not be saved");
    // The stored scene id decides where to go; the battle and pause ids lead to hero selection
    // too. With another id the player stays on this screen.
    switch (data->getSceneID()) {
    case kSceneMenu:
        replaceScene(MenuScene::createScene(), "main menu");
        break;
    case kScenePlaneChosen:
    case kSceneBattle:
    case kScenePause:
        replaceScene(PlaneChosenScene::createScene(), "hero selection");
        break;
    case kSceneMission:
        replaceScene(MissionSceneNew::createScene(), "mission map");
        break;
    default:
        break;
    }
}

void StrongScene::addFlash(const std::string& image, const std::string& highlight, const kite::Vec2& position,
                           bool rightSide) {
    // While `initUI` adds the arrows `m_root` is still null, so the layout root is found by its
    // tag.
    addLightSweep(m_root ? m_root : getChildByTag(kRootTag), image, highlight, position, rightSide);
}
