// Launch: the coordinate system, resource folders, configuration and profile, then
// the first scene. The host seeds the random stream (from the clock, or `--seed`).
#include "ui/GameApp.h"

#include "battle/scene/BattleLauncher.h"
#include "battle/scene/BattleState.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "ui/GoldAnimation.h"
#include "ui/QuestToast.h"
#include "ui/ScreenReport.h"
#include "ui/StartScenes.h"
#include "ui/VolumeKeys.h"

#include "kite/AudioEngine.h"
#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/FileUtils.h"
#include "kite/Log.h"
#include "kite/RunReport.h"
#include "kite/Scene.h"

namespace {

// Searched in this order after the assets root's own names.
const char* const kSearchFolders[] = {"particle", "warning", "menu2", "effect", "gift", "fighters"};

// Loads configuration and profile; false when the configuration is broken.
bool loadGameData() {
    DataManager* data = DataManager::getInstance();
    bool ok = data->loadInitPara();
    ok = data->loadConfigFiles() && ok;
    if (!ok) {
        kite::log("GameApp: the configuration is broken; the game cannot start:");
        for (const std::string& error : data->getConfigErrors())
            kite::log("  %s", error.c_str());
        return false;
    }
    data->loadUserFile();
    data->setTollgateLateset();
    return true;
}

// The data layer reaches the screen only through these seams.
void connectDataSeams() {
    DataManager* data = DataManager::getInstance();
    data->setCustomEventSender([](const std::string& name) {
        kite::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
    });
    data->setPopSceneHandler([] { kite::Director::getInstance()->popScene(); });
    data->setQuestToastHandler(showQuestToast);
}

} // namespace

bool GameApp::applicationDidFinishLaunching() {
    kite::Director* director = kite::Director::getInstance();
    director->setDesignResolutionSize(g_designResolution.width, g_designResolution.height,
                                      kite::ResolutionPolicy::FIXED_WIDTH);
    for (const char* folder : kSearchFolders)
        kite::FileUtils::getInstance()->addSearchPath(folder);
    setGlobalSizes(director->getVisibleSize());
    director->setAnimationInterval(1.0 / 60.0);
    // Missing crystal art is logged; battles still run without it.
    loadGoldAtlases();

    if (!loadGameData())
        return false;
    connectDataSeams();
    applyVolumes();
    listenForVolumeKeys();
    // The menu registers the crystals' animations; a battle started by name never passed it.
    loadGoldAniamtion();
    kite::log("%s", kite::FileUtils::getInstance()->getWritablePath().c_str());

    kite::Scene* scene = createFirstScene();
    if (!scene)
        return false;
    director->runWithScene(scene);
    if (isAutoplay()) {
        m_pilot = Pilot::create();
        m_pilot->engage();
    }
    return true;
}

kite::Scene* GameApp::createFirstScene() const {
    const std::string& name = getStartSceneName();
    if (hasHostScene(name)) {
        kite::Scene* scene = createHostScene(name);
        if (!scene)
            kite::log("GameApp: the host's scene '%s' could not be created", name.c_str());
        return scene;
    }
    std::string error;
    kite::Scene* scene = createStartScene(name, error);
    if (!scene) {
        const std::string hostScenes = describeHostScenes();
        kite::log("GameApp: %s%s%s", error.c_str(), hostScenes.empty() ? "" : ", ", hostScenes.c_str());
    }
    return scene;
}

void GameApp::applicationDidEnterBackground() {
    kite::Director::getInstance()->stopAnimation();
    kite::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void GameApp::applicationWillEnterForeground() {
    kite::Director::getInstance()->startAnimation();
    kite::AudioEngine::getInstance()->resumeBackgroundMusic();
}

void GameApp::describeRun(kite::RunReport& report) const {
    DataManager* data = DataManager::getInstance();
    kite::RunReport& records = report.object("config_records");
    for (const auto& [table, count] : data->getConfigRecordCounts())
        records.set(table, count);
    kite::RunReport& profile = report.object("profile");
    for (const auto& [key, value] : data->getProfileSummary())
        profile.set(key, value);
    describeScreen(report);
    describeBattle(report);
}

void GameApp::describeState(kite::StateSink& sink) const {
    describeBattleState(sink);
}
