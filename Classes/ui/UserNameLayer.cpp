// Name dialog: "rank/UserNameLayer.csb" with "Button_random", "Button_ok" and "Text_name".
#include "ui/UserNameLayer.h"

#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "ui/ScreenFile.h"
#include "ui/ScreenSeams.h"
#include "ui/WidgetBinding.h"

#include "kite/Log.h"
#include "kite/ui/TextBMFont.h"

namespace {
const char* const kLayoutFile = "rank/UserNameLayer.csb";
constexpr float kGuideDelay = 0.5f;
constexpr int kGuideStepName = 15;
constexpr int kGuideZ = 6;
} // namespace

UserNameLayer* UserNameLayer::create(const kite::Color4B& dim) {
    return createWithColor<UserNameLayer>(dim);
}

// Fails when the base dialog, the layout or the name text is missing, while a missing button only
// costs its click. That last check lets the click handlers use m_name without testing it.
bool UserNameLayer::initWithColor(const kite::Color4B& dim) {
    if (!initDialog(dim))
        return false;
    kite::Node* root = loadScreenFile(kLayoutFile);
    if (!root)
        return false;
    popOpen(root);
    kite::Node* panel = findNode(root, "bg");
    bindClick(panel, "Button_random", this, &UserNameLayer::onRandomName);
    bindClick(panel, "Button_ok", this, &UserNameLayer::onOk);
    m_name = findNodeAs<kite::ui::TextBMFont>(panel, "Text_name");
    if (!m_name)
        return false;
    // The name is only shown here, as after Button_random; it reaches setUserName in onOk.
    m_name->setString(DataManager::getInstance()->getRankName());
    scheduleOnce(&UserNameLayer::showGuideMenu, kGuideDelay);
    return true;
}

void UserNameLayer::onRandomName(kite::Ref* sender) {
    (void)sender;
    m_name->setString(DataManager::getInstance()->getRankName());
}

// The shown text is stored before the file is written. A failed write is logged and the dialog
// closes all the same. Removal comes last because it can destroy this layer.
void UserNameLayer::onOk(kite::Ref* sender) {
    (void)sender;
    DataManager* data = DataManager::getInstance();
    data->setUserName(m_name->getString());
    if (!data->writeUserFile())
        kite::log("UserNameLayer: the profile could not be saved");
    removeFromParentAndCleanup(true);
}

void UserNameLayer::showGuideMenu(float dt) {
    (void)dt;
    // The delayed check does nothing unless the guide stands at step 15.
    if (DataManager::getInstance()->getGuideIndex() != kGuideStepName)
        return;
    if (kite::Layer* overlay = createGuideLayer(
            nullptr, kGuideStepName, kite::Vec2(g_visibleSize.width / 2, g_visibleSize.height / 2)))
        addChild(overlay, kGuideZ);
}
