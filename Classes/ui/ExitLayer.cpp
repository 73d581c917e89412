// Exit dialog: "menu2/exitlayer.csb", buttons "Button_back" and "Button_get" in its "bg".
#include "ui/ExitLayer.h"

#include "data/DataManager.h"
#include "platform/PlatformBridge.h"
#include "ui/ScreenFile.h"
#include "ui/WidgetBinding.h"

#include "kite/Log.h"

ExitLayer* ExitLayer::create(const kite::Color4B& dim) {
    return kite::createAutoreleased<ExitLayer>(dim);
}

bool ExitLayer::init(const kite::Color4B& dim) {
    if (!initDialog(dim))
        return false;
    // Loaded only after `initDialog` has succeeded, since the root becomes a child of that layer.
    kite::Node* root = loadScreenFile("menu2/exitlayer.csb");
    if (!root)
        return false;
    popOpen(root);
    kite::Node* panel = root->getChildByName("bg");
    bindClick(panel, "Button_back", this, &ExitLayer::onBack);
    bindClick(panel, "Button_get", this, &ExitLayer::onSure);
    return true;
}

void ExitLayer::onBack(kite::Ref* sender) {
    (void)sender;
    // Nothing is saved here. The dialog stays up for `kPopSeconds`, and a second press in that
    // time has no effect.
    closeSoon();
}

void ExitLayer::onSure(kite::Ref* sender) {
    (void)sender;
    // Saved before the exit call. A failed write is only logged, so it does not keep the player
    // from quitting.
    if (!DataManager::getInstance()->writeUserFile())
        kite::log("ExitLayer: the profile could not be saved before quitting");
    exitGame();
}
