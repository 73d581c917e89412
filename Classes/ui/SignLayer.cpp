// Sign-in calendar: "sign/Layer.csb" with "dakuang" holding "Button_back", "Button_sign",
// the stamps "huode1".."huode8" and "Sprite_2", where the gift box "gift/NodeBao.csb" bobs.
#include "ui/SignLayer.h"

#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "ui/GuideTarget.h"
#include "ui/MenuScene.h"
#include "ui/ScreenFile.h"
#include "ui/ScreenSeams.h"
#include "ui/SignPopUp.h"
#include "ui/WidgetBinding.h"

#include "kite/Log.h"
#include "kite/SceneReader.h"
#include "kite/ui/Button.h"

namespace {
// Runs the sign-in calendar from opening to closing. `initWithColor` loads the layout, binds the
// two buttons and lets `initSignInfo` show the stamps. `onSign` records the day in `DataManager`,
// opens that day's dialog and calls `initSignInfo` again. `onBack` saves the profile and asks for
// the close, and `removeSelf` then lets a parent menu continue its tutorial.
const char* const kLayoutFile = "sign/Layer.csb";
const char* const kGiftFile = "gift/NodeBao.csb";
const kite::Color4B kDayDim(20, 20, 20, 230);
constexpr int kGiftZ = 10;
constexpr int kDayZ = 6;
constexpr int kGuideZ = 6;
constexpr int kGuideStepSign = 1;
constexpr float kGuideDelay = 0.5f;
const kite::Vec2 kGuideTarget(418, 30); // Without a sign button to point at.
} // namespace

SignLayer* SignLayer::create(const kite::Color4B& dim) {
    return createWithColor<SignLayer>(dim);
}

bool SignLayer::initWithColor(const kite::Color4B& dim) {
    if (!initDialog(dim))
        return false;
    DataManager::getInstance()->setSignLayerExist(true);
    kite::Node* root = loadScreenFile(kLayoutFile);
    if (!root)
        return false;
    popOpen(root);
    m_panel = findNode(root, "dakuang");
    if (!m_panel)
        return false;
    bindClick(m_panel, "Button_back", this, &SignLayer::onBack);
    m_signButton = bindClick(m_panel, "Button_sign", this, &SignLayer::onSign);
    initSignInfo();
    if (kite::Node* gift = kite::SceneReader::createNode(kGiftFile)) {
        const kite::Node* ribbon = findNode(m_panel, "Sprite_2");
        // The gift box takes its height from the ribbon, or 0 if the layout has none.
        gift->setPosition(g_visibleSize.width * 0.2f, ribbon ? ribbon->getPositionY() : 0);
        m_panel->addChild(gift, kGiftZ);
        playScreenTimeline(gift, kGiftFile, 0, true);
    }
    scheduleOnce(&SignLayer::showGuide, kGuideDelay);
    return true;
}

// Runs at opening and after each signing. It only switches the button off and stamps on, so
// repeating it changes nothing already shown.
void SignLayer::initSignInfo() {
    DataManager* data = DataManager::getInstance();
    if (!data->checkFirstSign() && m_signButton) {
        m_signButton->setBright(false);
        m_signButton->setEnabled(false);
    }
    const int signed_ = data->getSignCount();
    // A count of 3 shows "huode1" to "huode3"; a count above `kDays` stops at the last stamp.
    for (int day = 1; day <= signed_ && day <= kDays; ++day)
        if (kite::Node* stamp = findNode(m_panel, "huode" + std::to_string(day)))
            stamp->setVisible(true);
}

void SignLayer::showGuide(float dt) {
    (void)dt;
    if (DataManager::getInstance()->getGuideIndex() != kGuideStepSign)
        return;
    // The lesson points at the sign button wherever the calendar's layout puts it.
    kite::Vec2 target = kGuideTarget;
    // The button's position is relative to its parent, so the parent has to do the conversion to
    // world coordinates.
    if (m_signButton && m_signButton->getParent())
        target = m_signButton->getParent()->convertToWorldSpace(m_signButton->getPosition());
    if (kite::Layer* overlay = createGuideLayer(nullptr, kGuideStepSign, target))
        addChild(overlay, kGuideZ);
}

void SignLayer::onSign(kite::Ref* sender) {
    (void)sender;
    DataManager* data = DataManager::getInstance();
    // The button is off once today is signed; a second tap in the same frame finds it so.
    if (!data->checkFirstSign())
        return;
    data->sign();
    // The count is read after `sign()`, so the dialog belongs to the day just signed. If it cannot
    // be created, the day stays signed and the stamps are still refreshed.
    if (SignPopUp* day = SignPopUp::create(kDayDim, data->getSignCount()))
        addChild(day, kDayZ);
    initSignInfo();
}

void SignLayer::onBack(kite::Ref* sender) {
    (void)sender;
    if (!DataManager::getInstance()->writeUserFile())
        kite::log("SignLayer: the profile could not be saved");
    closeSoon();
}

void SignLayer::removeSelf(float dt) {
    (void)dt;
    // The flag is cleared before the menu goes on with its guide, so that the menu no longer finds
    // a calendar open. The removal comes last: it detaches the layer from the parent used above
    // and may destroy it.
    DataManager::getInstance()->setSignLayerExist(false);
    if (auto* menu = dynamic_cast<MenuScene*>(getParent()))
        menu->showGuide();
    removeFromParentAndCleanup(true);
}
