// Card result: "card/CardPopUpLayer.csb" with "Button_ok" and "Fnt_price" in its "bg".
#include "ui/CardPopUp.h"

#include "ui/ScreenFile.h"
#include "ui/WidgetBinding.h"

#include "kite/EventDispatcher.h"
#include "kite/RefPtr.h"
#include "kite/ui/TextBMFont.h"

namespace {
const char* const kLayoutFile = "card/CardPopUpLayer.csb";
constexpr int kLayoutZ = 6, kLayoutTag = 6;
const kite::Color4B kClear(0, 0, 0, 0);
} // namespace

bool CardPopUp::init(int gold) {
    if (!initDialog(kClear))
        return false;
    kite::Node* layout = loadScreenFile(kLayoutFile);
    if (!layout)
        return false;
    popOpen(layout);
    playScreenTimeline(layout, kLayoutFile);
    layout->setLocalZOrder(kLayoutZ);
    layout->setTag(kLayoutTag);
    if (auto* price = findNodeAs<kite::ui::TextBMFont>(layout, "Fnt_price"))
        price->setString(std::to_string(gold));
    bindClick(layout, "Button_ok", this, &CardPopUp::onPopOk);
    return true;
}

void CardPopUp::onPopOk(kite::Ref* sender) {
    (void)sender;
    // The event goes out after the dialog is gone; the dialog lives until then.
    kite::RefPtr<CardPopUp> self(this);
    kite::EventDispatcher* events = getEventDispatcher();
    removeFromParentAndCleanup(true);
    events->dispatchCustomEvent("showCard");
}
