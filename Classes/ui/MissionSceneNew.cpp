// Mission map: "mission3/Scene.csb" with its frame ("dakuang") and map ("map"), the
// level lists in table order, the selection marker and the boss preview.
#include "ui/MissionSceneNew.h"

#include "data/ConfigTables.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "ui/GuideTarget.h"
#include "ui/LightSweep.h"
#include "ui/LoadScene.h"
#include "ui/SceneSwitch.h"
#include "ui/ScreenFile.h"
#include "ui/ScreenSeams.h"
#include "ui/WidgetBinding.h"

#include "kite/ActionInterval.h"
#include "kite/AudioEngine.h"
#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/Log.h"
#include "kite/Scene.h"
#include "kite/SceneReader.h"
#include "kite/Timeline.h"
#include "kite/Touch.h"
#include "kite/ui/TextBMFont.h"

#include <cmath>
#include <cstdio>

namespace {

// Builds the level map and keeps one selection in step across DataManager, m_selected, the marker
// and the boss preview. init runs initUI, which needs its order: the per-level lists are filled
// before initTollgate sets the locks, and the marker and boss holder exist before adjustMapPos
// scrolls to the current level. After that, taps go through onTouchBegan and drags through
// onTouchMoved. The start button and a tap on the selected level both end in selectStart, which
// opens the loading scene. DataManager counts levels from 1, while m_selected and the lists count
// from 0.
const char* const kLayoutFile = "mission3/Scene.csb";
const char* const kMarkerFile = "effect/NodeXuanGuan.csb";
const char* const kMusic = "sound/menu.ogg";
constexpr int kRootTag = 1;
constexpr int kBossHolderZ = 2;
constexpr float kBossScale = 0.65f;
constexpr float kPageStep = 240; // Design units per arrow press.
constexpr float kPageSeconds = 0.5f;
constexpr float kStartDelay = 0.5f; // A second tap on the selected level starts it this late.
// Guide step 4 points at the first level's node and step 14 at the start button; adjustMapPos
// opens either one.
constexpr int kGuideFirstLevel = 4;
constexpr int kGuideStart = 14;

// Level 5 opens the first veil's region, level 10 the second's (clear counts).
constexpr int kFirstVeilOpens = 5;
constexpr int kSecondVeilOpens = 10;

// Each level's caption, anchor and lock are named by a prefix and the level name's
// characters after its first ("t3" -> "name3", "xz3", "suo3").
std::string suffixOf(const std::string& levelName) {
    // The size test matters for an empty name, on which substr(1) would throw.
    return levelName.size() > 1 ? levelName.substr(1) : std::string();
}

} // namespace

kite::Scene* MissionSceneNew::createScene() {
    return wrapInScene(MissionSceneNew::create());
}

bool MissionSceneNew::init() {
    if (!kite::Layer::init())
        return false;
    DataManager::getInstance()->setSceneID(kSceneMission);
    initUI();
    // initUI sets m_built near its end, so an early return for a missing layout, frame, map or
    // level node makes init report failure.
    return m_built;
}

void MissionSceneNew::initUI() {
    kite::AudioEngine::getInstance()->stopBackgroundMusic(false);
    m_root = loadScreenFile(kLayoutFile);
    if (!m_root)
        return;
    addChild(m_root, 0, kRootTag);
    const float s = frontEndScale();
    m_frame = findNode(m_root, "dakuang");
    m_map = findNode(m_root, "map");
    if (!m_frame || !m_map)
        return;
    m_frame->setScaleY(s);

    m_startButton = bindClick(m_frame, "Button_start", this, &MissionSceneNew::start);
    bindClick(m_frame, "Button_back", this, &MissionSceneNew::back);
    const struct {
        const char* button;
        void (MissionSceneNew::*handler)(kite::Ref*);
        const char* stencil;
        const char* light;
        bool forward;
    } arrows[] = {
        {"Button_left", &MissionSceneNew::onLeft, "planeChosen/wangcemian.png",
         "planeChosen/wangcemian01.png", false},
        {"Button_right", &MissionSceneNew::onRight, "planeChosen/wangce1.png", "planeChosen/wangce2.png",
         true},
    };
    for (const auto& arrow : arrows)
        if (kite::Node* button = bindClick(m_frame, arrow.button, this, arrow.handler)) {
            kite::Vec2 at = button->getPosition();
            // The button inherits the frame's vertical scale, but the sweep is added to m_root and
            // does not, so y is scaled by hand. With s = 1.25 a button at y = 400 gets its sweep
            // at 500.
            addFlash(arrow.stencil, arrow.light, kite::Vec2(at.x, at.y * s), arrow.forward);
        }
    if (auto* gold = findNodeAs<kite::ui::TextBMFont>(m_frame, "Text_gold")) {
        char text[16];
        std::snprintf(text, sizeof(text), "%d", DataManager::getInstance()->getGold());
        gold->setString(text);
    }
    m_map->setScaleY(s);
    // Later steps use the list entries without null checks, so an incomplete map has to stop here.
    if (!collectLevels())
        return;

    // The holder belongs to the layer rather than the map, so the boss stays in place while the
    // map scrolls. It has to exist before initTollgate, which puts the first preview into it.
    m_bossHolder = kite::Node::create();
    m_bossHolder->setPosition(g_visibleSize.width * 0.5f, g_visibleSize.height * 0.2f);
    m_bossHolder->setScale(kBossScale);
    addChild(m_bossHolder, kBossHolderZ);
    initTollgate();

    bindTouches(m_map, this, &MissionSceneNew::onTouchBegan, &MissionSceneNew::onTouchMoved);

    if (!DataManager::getInstance()->getMuteState())
        kite::AudioEngine::getInstance()->playBackgroundMusic(kMusic, true);
    // The marker is a child of the map, so it scrolls along and can take an anchor's position
    // unchanged. selectTarget uses it unchecked, hence the empty node as a fallback.
    m_marker = kite::SceneReader::createNode(kMarkerFile);
    if (!m_marker)
        m_marker = kite::Node::create(); // The reader has logged why; selection still works.
    m_map->addChild(m_marker);
    m_built = true;
    adjustMapPos();

    bindKeys(this,
             [this](kite::EventKeyboard::KeyCode code, kite::Event* event) { onKeyReleased(code, event); });
}

// Looks up the four nodes of each level and goes on after a miss, so that one run logs all missing
// children. Nulls are pushed too, which keeps the four lists aligned by position; the caller gives
// up on false.
bool MissionSceneNew::collectLevels() {
    bool complete = true;
    for (const Tollgate& level : g_tollgate) {
        const std::string suffix = suffixOf(level.name);
        kite::Node* nodes[] = {m_map->getChildByName(level.name), m_map->getChildByName("name" + suffix),
                               m_map->getChildByName("xz" + suffix), m_map->getChildByName("suo" + suffix)};
        const char* prefixes[] = {"", "name", "xz", "suo"};
        for (size_t i = 0; i < std::size(nodes); ++i)
            if (!nodes[i]) {
                kite::log("MissionSceneNew: %s: 'map' has no child '%s%s' for level %d ('name' \"%s\" in "
                          "config/Tollgate.json)",
                          kLayoutFile, prefixes[i], i == 0 ? level.name.c_str() : suffix.c_str(), level.id,
                          level.name.c_str());
                complete = false;
            }
        m_tollgates.push_back(nodes[0]);
        m_names.push_back(nodes[1]);
        m_anchors.push_back(nodes[2]);
        m_locks.push_back(nodes[3]);
    }
    // findNode stands left of && so that both veils are looked up even when something is already
    // missing.
    for (const char* veil : {"mimu1", "mimu2"})
        complete = findNode(m_map, veil) && complete;
    // adjustMapPos indexes the anchors and may take the first level's node, so an empty table
    // counts as failure.
    if (g_tollgate.empty()) {
        kite::log("MissionSceneNew: config/Tollgate.json has no levels to show");
        complete = false;
    }
    return complete;
}

void MissionSceneNew::initTollgate() {
    const int cleared = DataManager::getInstance()->getClearCount();
    if (cleared >= kFirstVeilOpens)
        m_map->getChildByName("mimu1")->setVisible(false);
    if (cleared >= kSecondVeilOpens)
        m_map->getChildByName("mimu2")->setVisible(false);
    // Positions 0 to cleared are open: the cleared levels and the next one. With 3 cleared, levels
    // 1 to 4 stay open and locking starts at position 4, the same limit onTouchBegan applies. The
    // max keeps a negative start from turning into a huge size_t.
    for (size_t i = static_cast<size_t>(std::max(cleared + 1, 0)); i < m_tollgates.size(); ++i) {
        m_locks[i]->setVisible(true);
        m_names[i]->setVisible(false);
    }
    if (kite::Node* boss = createBossPreview())
        m_bossHolder->addChild(boss);
}

// Follows two 1-based lookups: the current level's boss_id picks a row of g_bossAttributes, and
// that row's own boss_id picks the file. If level 3 names row 2 and that row holds 5, the file is
// "fighters/boss5/NodeBoss5.csb". Null means no preview, and both callers check for it.
kite::Node* MissionSceneNew::createBossPreview() const {
    const int level = DataManager::getInstance()->getTollgateIndex();
    if (level < 1 || level > static_cast<int>(g_tollgate.size()))
        return nullptr;
    const int boss = g_tollgate[static_cast<size_t>(level - 1)].boss_id;
    if (boss < 1 || boss > static_cast<int>(g_bossAttributes.size())) {
        kite::log("MissionSceneNew: level %d names boss %d, which config/BossPlane.json does not have", level,
                  boss);
        return nullptr;
    }
    const int scene = g_bossAttributes[static_cast<size_t>(boss - 1)].boss_id;
    char file[64];
    std::snprintf(file, sizeof(file), "fighters/boss%d/NodeBoss%d.csb", scene, scene);
    kite::Node* preview = kite::SceneReader::createNode(file);
    if (!preview)
        return nullptr;
    if (kite::ActionTimeline* timeline = kite::SceneReader::createTimeline(file)) {
        preview->runAction(timeline);
        timeline->gotoFrameAndPlay(0, false);
    }
    return preview;
}

float MissionSceneNew::clampMapX(float x) const {
    const float mapWidth = m_map->getContentSize().width * m_map->getScaleX();
    if (x > 0)
        x = 0;
    // On a 480-wide screen a map 1600.5 wide stops at -1120. Truncating towards zero keeps the
    // right edge of a map wider than the screen from falling short of the screen's edge. A
    // narrower map gets the same x for any input: 400 wide gives 80.
    if (x < g_visibleSize.width - mapWidth)
        x = std::trunc(g_visibleSize.width - mapWidth);
    return x;
}

void MissionSceneNew::adjustMapPos() {
    // The stored level must lie between 1 and the table's size, as it indexes the anchors
    // directly.
    kite::Node* anchor = m_anchors[static_cast<size_t>(DataManager::getInstance()->getTollgateIndex() - 1)];
    // Brings the anchor to the middle of the screen where the edges allow: on a 480-wide screen an
    // anchor at 900 gives x = -660, which puts it at 240.
    const float target = clampMapX(std::trunc(g_visibleSize.width / 2 - anchor->getPositionX()));
    m_map->setPositionX(target);
    selectTarget(0);
    const int step = DataManager::getInstance()->getGuideIndex();
    if (step == kGuideFirstLevel)
        openGuideStep(this, step, m_tollgates.front());
    else if (step == kGuideStart)
        openGuideStep(this, step, m_startButton);
}

void MissionSceneNew::selectTarget(float dt) {
    (void)dt;
    // The level is read back from DataManager, so a caller that changes the selection must store
    // it there first.
    m_selected = DataManager::getInstance()->getTollgateIndex() - 1;
    if (kite::ActionTimeline* timeline = kite::SceneReader::createTimeline(kMarkerFile)) {
        // The old animation is stopped so that it does not run alongside the new one. Without a
        // timeline the marker still moves.
        m_marker->stopAllActions();
        m_marker->runAction(timeline);
        timeline->gotoFrameAndPlay(0, false);
    }
    m_marker->setPosition(m_anchors[static_cast<size_t>(m_selected)]->getPosition());
    m_bossHolder->removeAllChildrenWithCleanup(true);
    if (kite::Node* boss = createBossPreview())
        m_bossHolder->addChild(boss);
}

bool MissionSceneNew::onTouchBegan(kite::Touch* touch, kite::Event* event) {
    (void)event;
    // Bounding boxes are in the map's own coordinates; the conversion takes the scroll position
    // and vertical scale into account.
    const kite::Vec2 point = m_map->convertToNodeSpace(touch->getLocation());
    const int cleared = DataManager::getInstance()->getClearCount();
    for (size_t i = 0; i < m_tollgates.size(); ++i) {
        const int position = static_cast<int>(i);
        if (!m_tollgates[i]->getBoundingBox().containsPoint(point) || position > cleared)
            continue;
        // adjustMapPos has already selected the current level, so when the screen opens a single
        // tap on that level is enough to start it.
        if (position == m_selected) {
            scheduleOnce(&MissionSceneNew::selectStart, kStartDelay);
        } else {
            m_selected = position;
            DataManager::getInstance()->setTollgate(position + 1);
        }
        selectTarget(0);
        // False declines the touch, so a tap on an open level does not go on to drag the map; true
        // below lets dragging begin.
        return false;
    }
    return true;
}

void MissionSceneNew::onTouchMoved(kite::Touch* touch, kite::Event* event) {
    (void)event;
    const float dx = touch->getLocation().x - touch->getPreviousLocation().x;
    m_map->setPositionX(clampMapX(m_map->getPositionX() + dx));
}

void MissionSceneNew::onLeft(kite::Ref* sender) {
    (void)sender;
    // The target is clamped before the move is created, so the map does not overshoot: a press at
    // x = -100 goes to 0, not 140.
    m_map->runAction(kite::MoveTo::create(
        kPageSeconds, kite::Vec2(clampMapX(m_map->getPositionX() + kPageStep), m_map->getPositionY())));
}

void MissionSceneNew::onRight(kite::Ref* sender) {
    (void)sender;
    m_map->runAction(kite::MoveTo::create(
        kPageSeconds, kite::Vec2(clampMapX(m_map->getPositionX() - kPageStep), m_map->getPositionY())));
}

void MissionSceneNew::start(kite::Ref* sender) {
    (void)sender;
    selectStart(0);
}

// Shared by the start button, which calls it at once, and the delayed second tap, which needs the
// scheduler's float parameter.
void MissionSceneNew::selectStart(float dt) {
    (void)dt;
    nextLoadScene();
}

void MissionSceneNew::nextLoadScene() {
    replaceScene(LoadScene::createScene(), "loading scene");
}

void MissionSceneNew::back(kite::Ref* sender) {
    (void)sender;
    replaceScene(createHeroSelectionScene(), "hero selection");
}

void MissionSceneNew::onKeyReleased(kite::EventKeyboard::KeyCode code, kite::Event* event) {
    (void)event;
    if (code == kite::EventKeyboard::KeyCode::KEY_BACK)
        back(nullptr);
}

void MissionSceneNew::addFlash(const std::string& stencilImage, const std::string& lightImage,
                               const kite::Vec2& position, bool forward) {
    addLightSweep(m_root, stencilImage, lightImage, position, forward);
}
