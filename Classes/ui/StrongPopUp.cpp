// Upgrade pop-up: "strong2/Node<n>.csb" of its kind with "Button_level", "Text_up",
// "Text_gold", "max" and "xiayiji_2".
#include "ui/StrongPopUp.h"

#include "data/DataManager.h"
#include "ui/GuideTarget.h"
#include "ui/StrongScene.h"
#include "ui/WidgetBinding.h"

#include "kite/ActionInterval.h"
#include "kite/Director.h"
#include "kite/Log.h"
#include "kite/Scene.h"
#include "kite/SceneReader.h"
#include "kite/ui/Button.h"
#include "kite/ui/TextBMFont.h"

namespace {
// Shows the next level of one upgrade kind and sells it. `init` builds the panel through `initUI`,
// and `updateText` refreshes it from `DataManager` on a timer. `level` makes the purchase, saves
// it, moves the bar in the owning `StrongScene` and refreshes the texts at once.
constexpr float kTick = 0.1f;
constexpr float kPopSeconds = 0.2f, kClosedScale = 0.1f;
constexpr int kGuideStepBuy = 11;
constexpr int kGuideTick = 3;

// The panel file of each kind, by `StrongID`.
const char* panelFile(StrongID id) {
    static const char* const files[kStrongKindCount] = {"strong2/Node1.csb", "strong2/Node4.csb",
                                                        "strong2/Node2.csb", "strong2/Node3.csb",
                                                        "strong2/Node5.csb", "strong2/Node6.csb"};
    // Indexes without a check; `init` rejects an id outside the range before it gets here.
    return files[id];
}
} // namespace

bool StrongPopUp::init(StrongID id, int nextLevel, StrongScene* scene) {
    if (!kite::Node::init() || id < 0 || id >= kStrongKindCount)
        return false;
    m_scene = scene;
    initUI(id, nextLevel);
    // The button stays null when the panel file fails to load or has no "Button_level", so either
    // case makes `create` fail.
    return m_levelButton != nullptr;
}

void StrongPopUp::initUI(StrongID id, int nextLevel) {
    m_kind = id;
    m_nextLevel = nextLevel;
    kite::Node* panel = kite::SceneReader::createNode(panelFile(id));
    if (!panel)
        return;
    addChild(panel);
    panel->setScale(kClosedScale);
    panel->runAction(kite::ScaleTo::create(kPopSeconds, 1.0f));
    m_levelButton = bindClick(panel, "Button_level", this, &StrongPopUp::level);
    m_upText = findNodeAs<kite::ui::TextBMFont>(panel, "Text_up");
    m_goldText = findNodeAs<kite::ui::TextBMFont>(panel, "Text_gold");
    m_max = findNode(panel, "max");
    m_next = findNode(panel, "xiayiji_2");
    m_ticks = 0;
    // Fills the texts before the first tick. The 0 marks a direct call, which does not count
    // towards the tutorial delay.
    updateText(0);
    schedule(&StrongPopUp::updateText, kTick);
}

void StrongPopUp::updateText(float dt) {
    (void)dt;
    DataManager* data = DataManager::getInstance();
    // Read again at each refresh, so the stored data decides the level and replaces the value
    // given to `init`.
    m_nextLevel = data->getStrongLevel(m_kind) + 1;
    const bool top = m_nextLevel > kStrongMaxLevel;
    if (m_upText)
        m_upText->setString(std::to_string(data->getStrongNum(m_kind, top ? kStrongMaxLevel : m_nextLevel)));
    if (m_goldText) {
        m_goldText->setVisible(!top);
        if (!top)
            m_goldText->setString(std::to_string(data->getStrongGold(m_nextLevel)));
    }
    if (m_levelButton) {
        m_levelButton->setEnabled(!top);
        m_levelButton->setBright(!top);
    }
    if (m_max)
        m_max->setVisible(top);
    if (m_next)
        m_next->setVisible(!top);
    // Only timer calls count. The third comes about 0.3 s after opening, when the 0.2 s growth is
    // over. The counter runs on past 3, so a pop-up opens the lesson at most once.
    if (dt > 0 && ++m_ticks == kGuideTick && data->getGuideIndex() == kGuideStepBuy)
        openGuideStep(kite::Director::getInstance()->getRunningScene(), kGuideStepBuy, m_levelButton);
}

void StrongPopUp::level(kite::Ref* sender) {
    (void)sender;
    DataManager* data = DataManager::getInstance();
    // A refused purchase leaves the profile, the bar and the texts as they are.
    if (!data->strongLevel(m_kind, m_nextLevel))
        return;
    // Saved at once, so that a purchase survives whatever happens before the player leaves.
    if (!data->writeUserFile())
        kite::log("StrongPopUp: the profile could not be saved after the upgrade");
    if (m_scene)
        m_scene->levelUp(m_kind);
    updateText(0);
}
