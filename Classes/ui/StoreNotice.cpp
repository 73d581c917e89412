// Store notice: a dark plate sized to its label, near the top edge, above the screen's
// own content.
#include "ui/StoreNotice.h"

#include "data/GlobalSizes.h"

#include "kite/Label.h"
#include "kite/LayerColor.h"
#include "kite/Log.h"
#include "kite/UserDefault.h"

namespace {

constexpr const char* kNoticeName = "storeNotice";
constexpr const char* kFont = "fonts/menuSmall.fnt";
constexpr int kNoticeZ = 1000; // Over dialogs and timelines, never under them.
constexpr float kPadding = 8;
constexpr float kTextScale = 0.8f; // A caption, not a heading: the screen stays readable around it.
constexpr float kTopMargin = 56;   // Clear of the screens' top bars.
const kite::Color4B kPlate(8, 12, 28, 200);

} // namespace

std::string storeNoticeText() {
    const kite::UserDefault* store = kite::UserDefault::getInstance();
    if (!store->isLoaded())
        return "Saved progress not read yet - retrying";
    if (store->hasUnsavedChanges())
        return "Progress not saved yet - retrying";
    return "";
}

kite::Node* showStoreNotice(kite::Node* parent) {
    if (!parent)
        return nullptr;
    if (kite::Node* shown = parent->getChildByName(kNoticeName))
        return shown;
    std::string text = storeNoticeText();
    if (text.empty())
        return nullptr;
    kite::log("notice: %s", text.c_str());
    kite::Label* label = kite::Label::createWithBMFont(kFont, text);
    if (!label)
        return nullptr;
    label->setScale(kTextScale);
    const kite::Size size(label->getContentSize().width * kTextScale,
                          label->getContentSize().height * kTextScale);
    kite::LayerColor* plate =
        kite::LayerColor::create(kPlate, size.width + 2 * kPadding, size.height + 2 * kPadding);
    if (!plate)
        return nullptr;
    plate->setName(kNoticeName);
    plate->setPosition((g_visibleSize.width - plate->getContentSize().width) / 2,
                       g_visibleSize.height - kTopMargin - plate->getContentSize().height);
    label->setAnchorPoint(kite::Vec2::ANCHOR_MIDDLE);
    label->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(label);
    parent->addChild(plate, kNoticeZ);
    return plate;
}
