// Win screen: "success1/NodeSuccess.csb" with the figures under "bg" and its three buttons.
#include "ui/WinLayer.h"

#include "data/ConfigTables.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "ui/CardLayer.h"
#include "ui/GuideTarget.h"
#include "ui/LoadScene.h"
#include "ui/SceneSwitch.h"
#include "ui/ScreenFile.h"
#include "ui/ScreenSeams.h"
#include "ui/StoreNotice.h"
#include "ui/WidgetBinding.h"

#include "kite/AudioEngine.h"
#include "kite/Log.h"
#include "kite/Timeline.h"
#include "kite/ui/Button.h"
#include "kite/ui/TextBMFont.h"

namespace {
const char* const kLayoutFile = "success1/NodeSuccess.csb";
const kite::Color4B kCardDim(20, 20, 20, 230);
constexpr int kGuideStepUpgrade = 9;

} // namespace

WinLayer* WinLayer::create(const kite::Color4B& dim) {
    return createWithColor<WinLayer>(dim);
}

bool WinLayer::initWithColor(const kite::Color4B& dim) {
    if (!initDialog(dim))
        return false;
    DataManager* data = DataManager::getInstance();
    data->setBossExist(false);
    m_layout = loadScreenFile(kLayoutFile);
    if (!m_layout)
        return false;
    m_layout->setAnchorPoint(kite::Vec2::ANCHOR_MIDDLE);
    m_layout->setPosition(g_visibleSize.width / 2, g_visibleSize.height / 2);
    addChild(m_layout, 0, kLayoutTag);
    // The card draw waits for the layout's animation to end; with no timeline there is nothing to
    // wait for, so it opens at once.
    if (kite::ActionTimeline* timeline = playScreenTimeline(m_layout, kLayoutFile))
        timeline->setLastFrameCallFunc([this] { showCard(); });
    else
        showCard();

    // Level indexes count from 1: with 20 entries in g_tollgate, index 20 is the last level and 19
    // is not.
    const bool lastLevel = data->getTollgateIndex() >= static_cast<int>(g_tollgate.size());
    // On the last level this button leads to hero selection. setBright(false) changes only its
    // look, so it still takes clicks.
    if (kite::ui::Button* next = lastLevel
                                     ? bindClick(m_layout, "Button_continue", this, &WinLayer::goToMission)
                                     : bindClick(m_layout, "Button_continue", this, &WinLayer::nextTollgate))
        next->setBright(!lastLevel);
    bindClick(m_layout, "Button_update", this, &WinLayer::gotoStrong);
    bindClick(m_layout, "Button_back", this, &WinLayer::goToMission);
    kite::Node* panel = findNode(m_layout, "bg");
    const std::pair<const char*, int> figures[] = {{"Text_KillNum", data->getKillNum()},
                                                   {"Text_Gold", data->getGoldPerT()},
                                                   {"Text_Score", data->getScorePerT()}};
    for (const auto& [label, value] : figures)
        if (auto* text = findNodeAs<kite::ui::TextBMFont>(panel, label))
            text->setString(std::to_string(value));

    // Must run before a button leaves, since leaving calls nextTollgate and the comparison in
    // updateInfos needs the level just won. The profile is written after this, the win count and
    // the quest check, so one save follows all three.
    updateInfos();
    data->addWinCount();
    data->checkQuest();
    if (!data->writeUserFile())
        kite::log("WinLayer: the profile could not be saved");
    showStoreNotice(this);
    data->setBattleOutcome(BattleOutcome::kWon);
    bindEvent(this, "guideWin", [this] { showGuideInfo(); });
    kite::AudioEngine* audio = kite::AudioEngine::getInstance();
    // The battle music stops even when muted; only the victory piece, played once without looping,
    // depends on the mute state.
    audio->stopBackgroundMusic();
    if (!data->getMuteState())
        audio->playBackgroundMusic("sound/victory.ogg", false);
    return true;
}

// With 4 levels cleared, winning level 5 passes the test (5 == 4 + 1) and the count becomes 5. A
// second call for level 5 would then compare 5 with 6 and do nothing, so one win counts once.
void WinLayer::updateInfos() {
    DataManager* data = DataManager::getInstance();
    // Only the newest level's win opens another; a replayed level changes nothing.
    if (data->getTollgateIndex() == data->getClearCount() + 1)
        data->addClearCount(1);
}

void WinLayer::showCard() {
    DataManager::getInstance()->setBattleBgSpeed(1);
    if (CardLayer* cards = CardLayer::create(kCardDim))
        addChild(cards, kCardZ);
}

void WinLayer::showGuideInfo() {
    // The guideWin event opens a step only while the guide stands at 9, with the upgrade button as
    // its target.
    if (DataManager::getInstance()->getGuideIndex() == kGuideStepUpgrade)
        openGuideStep(this, kGuideStepUpgrade, findNode(m_layout, "Button_update"));
}

// Takes a function instead of a finished scene so that the scene is made after nextTollgate and
// can read the advanced level. m_leaving stops a second click from advancing the level twice.
void WinLayer::leaveFor(kite::Scene* (*createScene)(), const char* what) {
    if (m_leaving)
        return;
    m_leaving = true;
    DataManager::getInstance()->nextTollgate();
    leaveBattle(createScene(), what);
}

void WinLayer::nextTollgate(kite::Ref* sender) {
    (void)sender;
    leaveFor(&LoadScene::createScene, "loading scene");
}

void WinLayer::gotoStrong(kite::Ref* sender) {
    (void)sender;
    // Shares m_leaving with leaveFor but sets it only once the scene exists, so after a failure
    // the other buttons still work.
    if (m_leaving)
        return;
    // The upgrade screen does not depend on the level, so it is made first: without one the
    // button stays here and the level does not advance.
    kite::Scene* upgrades = createUpgradeScene();
    if (!upgrades) {
        kite::log("WinLayer: no upgrade screen to show");
        return;
    }
    m_leaving = true;
    DataManager::getInstance()->nextTollgate();
    leaveBattle(upgrades, "upgrade screen");
}

void WinLayer::goToMission(kite::Ref* sender) {
    (void)sender;
    leaveFor(&createHeroSelectionScene, "hero selection");
}
