// Lose: "fail1/FailLayer.csb" and the banner "fail1/NodeLose.csb" over the still.
#include "ui/LoseScene.h"

#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "ui/BattleStill.h"
#include "ui/FinishLayer.h"
#include "ui/FinishLayerInfi.h"
#include "ui/SceneSwitch.h"
#include "ui/ScreenFile.h"
#include "ui/ScreenSeams.h"
#include "ui/StoreNotice.h"
#include "ui/WidgetBinding.h"

#include "kite/AudioEngine.h"
#include "kite/Log.h"
#include "kite/SceneReader.h"

namespace {
const char* const kLayoutFile = "fail1/FailLayer.csb";
const char* const kBannerFile = "fail1/NodeLose.csb";
constexpr int kHudZ = 2;
constexpr int kLayerZ = 6;
constexpr int kBannerZ = 10;
constexpr int kResultZ = 6;
const kite::Color4B kResultDim(0, 0, 0, 0);
} // namespace

LoseScene* LoseScene::create(kite::Texture2D* still) {
    return kite::createAutoreleased<LoseScene>(still);
}

bool LoseScene::init(kite::Texture2D* still) {
    if (!kite::Scene::init())
        return false;
    addBattleStill(this, still, kHudZ);
    kite::Node* layout = loadScreenFile(kLayoutFile);
    // The layout carries both buttons, so the screen cannot exist without it. The banner below is
    // only decoration and may be missing.
    if (!layout)
        return false;
    // back() finds the panel again through this tag when it has to hide it.
    addChild(layout, kLayerZ, kLayerTag);
    playScreenTimeline(layout, kLayoutFile);
    bindClick(layout, "Button_back", this, &LoseScene::back);
    bindClick(layout, "Button_continue", this, &LoseScene::next);
    if (kite::Node* banner = kite::SceneReader::createNode(kBannerFile)) {
        playScreenTimeline(banner, kBannerFile);
        banner->setPosition(g_visibleSize.width / 2, g_visibleSize.height / 2);
        addChild(banner, kBannerZ);
        m_banner = banner;
    }
    DataManager* data = DataManager::getInstance();
    // Set only after the layout has loaded, so a failed init() leaves the battle's outcome and its
    // music as they were.
    data->setBattleOutcome(BattleOutcome::kLost);
    showStoreNotice(this);
    kite::AudioEngine* audio = kite::AudioEngine::getInstance();
    // The battle music stops even when the sound is muted; the lose tune then plays once, and only
    // if it is not muted.
    audio->stopBackgroundMusic();
    if (!data->getMuteState())
        audio->playBackgroundMusic("sound/fail.ogg", false);
    return true;
}

void LoseScene::next(kite::Ref* sender) {
    (void)sender;
    // next() and back() share this flag: once either has acted, further clicks on both buttons are
    // ignored.
    if (m_left)
        return;
    m_left = true;
    DataManager* data = DataManager::getInstance();
    // The outcome goes back to running before setBornState(), because that call takes this screen
    // away and the battle resumes.
    data->setBattleOutcome(BattleOutcome::kRunning);
    // Records the revive and pops this screen; the battle makes a new hero as it enters.
    data->setBornState(true, 1);
}

void LoseScene::back(kite::Ref* sender) {
    (void)sender;
    if (m_left)
        return;
    m_left = true;
    DataManager* data = DataManager::getInstance();
    // Boss rush and endless mode end with a result layer on this same scene; any other mode gives
    // up the battle and leaves for the hero selection.
    switch (data->getPlayMode()) {
    case kModeBoss:
    case kModeInfinite: {
        // The result takes the screen: the lose screen's panel and banner go.
        for (kite::Node* part : {getChildByTag(kLayerTag), m_banner})
            if (part)
                part->setVisible(false);
        kite::Node* result = data->getPlayMode() == kModeBoss
                                 ? static_cast<kite::Node*>(FinishLayer::create(kResultDim))
                                 : static_cast<kite::Node*>(FinishLayerInfi::create(kResultDim));
        if (result)
            addChild(result, kResultZ);
        // This branch changes neither the outcome nor the scene: the lose screen stays alive
        // underneath the result.
        return;
    }
    default:
        // The outcome and the win count are settled before the profile is written. A failed save
        // is only logged, and the player still gets to the hero selection.
        data->setBattleOutcome(BattleOutcome::kGivenUp);
        data->resetWinCount();
        if (!data->writeUserFile())
            kite::log("LoseScene: the profile could not be saved");
        leaveBattle(createHeroSelectionScene(), "hero selection");
        return;
    }
}
