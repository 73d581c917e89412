/*
 * Fills a result dialog from a layout file and a list of label and value pairs, records the battle
 * as finished and saves the profile. Its two buttons then leave the battle through `leaveBattle`,
 * with either a new battle from the subclass or the menu.
 */
#include "ui/ResultLayer.h"

#include "data/DataManager.h"
#include "ui/MenuScene.h"
#include "ui/SceneSwitch.h"
#include "ui/ScreenFile.h"
#include "ui/StoreNotice.h"
#include "ui/WidgetBinding.h"

#include "kite/Log.h"
#include "kite/ui/TextBMFont.h"

bool ResultLayer::initResult(const kite::Color4B& dim, const char* file,
                             const std::vector<std::pair<const char*, int>>& figures) {
    if (!initDialog(dim))
        return false;
    kite::Node* layout = loadScreenFile(file);
    if (!layout)
        return false;
    addChild(layout);
    playScreenTimeline(layout, file);
    bindClick(layout, "Button_go", this, &ResultLayer::restart);
    bindClick(layout, "Button_return", this, &ResultLayer::back);
    kite::Node* panel = findNode(layout, "bg");
    for (const auto& [label, value] : figures)
        if (auto* text = findNodeAs<kite::ui::TextBMFont>(panel, label))
            text->setString(std::to_string(value));
    DataManager* data = DataManager::getInstance();
    // The outcome is set only once the layout has loaded; a failed load returns earlier and leaves
    // outcome and profile untouched.
    data->setBattleOutcome(BattleOutcome::kFinished);
    if (!data->writeUserFile())
        kite::log("ResultLayer: the profile could not be saved");
    showStoreNotice(this);
    return true;
}

void ResultLayer::restart(kite::Ref* sender) {
    (void)sender;
    // The first click on either button wins, so a second one cannot build and request another
    // scene.
    if (m_leaving)
        return;
    m_leaving = true;
    leaveBattle(createBattle(), "new battle");
}

void ResultLayer::back(kite::Ref* sender) {
    (void)sender;
    if (m_leaving)
        return;
    m_leaving = true;
    leaveBattle(MenuScene::createScene(), "main menu");
}
