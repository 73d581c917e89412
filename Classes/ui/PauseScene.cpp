// Pause: "pause1/PauseLayer2.csb" over the still, and the countdown "pause1/NodeCountDown.csb".
#include "ui/PauseScene.h"

#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "ui/BattleStill.h"
#include "ui/FinishLayerInfi.h"
#include "ui/MenuScene.h"
#include "ui/SceneSwitch.h"
#include "ui/ScreenFile.h"
#include "ui/ScreenSeams.h"
#include "ui/WidgetBinding.h"

#include "kite/AudioEngine.h"
#include "kite/Director.h"
#include "kite/SceneReader.h"
#include "kite/Timeline.h"

namespace {
// Offers two ways out of a paused battle. resume hides the menu, restarts the music and plays a
// countdown whose last frame pops this scene; back picks an exit by play mode. The menu layout is
// found again through kLayerTag, so init must add it under that tag.
const char* const kLayoutFile = "pause1/PauseLayer2.csb";
const char* const kCountDownFile = "pause1/NodeCountDown.csb";
constexpr int kHudZ = 6;
constexpr int kLayerZ = 10;
constexpr int kCountDownZ = 10;
constexpr int kResultZ = 6;
const kite::Color4B kResultDim(20, 20, 20, 127);
} // namespace

PauseScene* PauseScene::create(kite::Texture2D* still) {
    return kite::createAutoreleased<PauseScene>(still);
}

bool PauseScene::init(kite::Texture2D* still) {
    if (!kite::Scene::init())
        return false;
    DataManager::getInstance()->setSceneID(kScenePause);
    addBattleStill(this, still, kHudZ);
    kite::Node* layout = loadScreenFile(kLayoutFile);
    if (!layout)
        return false;
    addChild(layout, kLayerZ, kLayerTag);
    playScreenTimeline(layout, kLayoutFile);
    bindClick(layout, "Button_continue", this, &PauseScene::resume);
    bindClick(layout, "Button_back", this, &PauseScene::back);
    kite::AudioEngine::getInstance()->stopBackgroundMusic();
    return true;
}

void PauseScene::resume(kite::Ref* sender) {
    (void)sender;
    // Lets a single continue through; a second one would add another countdown and pop one scene
    // too many.
    if (m_resuming)
        return;
    m_resuming = true;
    if (kite::Node* layout = getChildByTag(kLayerTag))
        layout->setVisible(false);
    DataManager* data = DataManager::getInstance();
    if (!data->getMuteState())
        kite::AudioEngine::getInstance()->playBackgroundMusic(
            data->getBossExist() ? "sound/boss.ogg" : "sound/battle.ogg", true);
    kite::Node* countDown = kite::SceneReader::createNode(kCountDownFile);
    kite::ActionTimeline* timeline = countDown ? playScreenTimeline(countDown, kCountDownFile) : nullptr;
    // Without a timeline no last frame would ever call changeStage, so the scene is popped here
    // instead.
    if (!timeline) {
        changeStage(); // The reader has logged why; the battle goes on at once.
        return;
    }
    countDown->setPosition(g_visibleSize.width / 2, g_visibleSize.height / 2);
    addChild(countDown, kCountDownZ);
    // The callback is set after the countdown joins the scene, and its end is what returns to the
    // battle.
    timeline->setLastFrameCallFunc([this] { changeStage(); });
}

void PauseScene::changeStage() {
    kite::Director::getInstance()->popScene();
}

void PauseScene::back(kite::Ref* sender) {
    (void)sender;
    DataManager* data = DataManager::getInstance();
    switch (data->getPlayMode()) {
    case kModeInfinite:
        // The endless mode stays in this scene and swaps the menu for the result over the same
        // still. The other modes record the battle as given up before leaving it.
        removeChildByTag(kLayerTag);
        if (FinishLayerInfi* result = FinishLayerInfi::create(kResultDim))
            addChild(result, kResultZ);
        return;
    case kModeBoss:
        data->setBattleOutcome(BattleOutcome::kGivenUp);
        leaveBattle(MenuScene::createScene(), "main menu");
        return;
    default:
        data->setBattleOutcome(BattleOutcome::kGivenUp);
        leaveBattle(createHeroSelectionScene(), "hero selection");
        return;
    }
}
