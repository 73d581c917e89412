// Day dialog: "sign/PopUpDay<n>.csb" with "Button_back" and the badge "vipyou" in its "bg".
#include "ui/SignPopUp.h"

#include "ui/ScreenFile.h"
#include "ui/WidgetBinding.h"

#include <string>

// Shows the gift dialog of one sign-in day, with a timed close and an earlier one on its button;
// both go through `removeShort`. A failed init deletes the object, so callers get nullptr.
SignPopUp* SignPopUp::create(const kite::Color4B& dim, int day) {
    auto* dialog = new SignPopUp();
    if (dialog->initWithColor(dim, day)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool SignPopUp::initWithColor(const kite::Color4B& dim, int day) {
    if (!initDialog(dim))
        return false;
    // The day picks the layout: day 3 loads "sign/PopUpDay3.csb". A day whose file does not load
    // makes `create` fail.
    kite::Node* root = loadScreenFile("sign/PopUpDay" + std::to_string(day) + ".csb");
    if (!root)
        return false;
    popOpen(root);
    kite::Node* panel = findNode(root, "bg");
    if (kite::Node* badge = findNode(panel, "vipyou"))
        badge->setVisible(true);
    bindClick(panel, "Button_back", this, &SignPopUp::onBack);
    m_closeArmed = true;
    scheduleOnce(&SignPopUp::removeShort, kShowSeconds);
    return true;
}

void SignPopUp::onBack(kite::Ref* sender) {
    (void)sender;
    if (!m_closeArmed)
        return;
    // Disarmed at the first press, so further presses do not schedule the close again.
    m_closeArmed = false;
    scheduleOnce(&SignPopUp::removeShort, kPopSeconds);
}

void SignPopUp::removeShort(float dt) {
    removeSelf(dt);
}
