// Quest list: "quest/QuestScene.csb" (frame "dakuangjia_2" with its slider and totals) and
// "quest/Node.csb" (the back button), over a clipped list of items.
#include "ui/QuestScene.h"

#include "data/ConfigTables.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "ui/SceneSwitch.h"
#include "ui/ScreenFile.h"
#include "ui/WidgetBinding.h"

#include "kite/ClippingRectangleNode.h"
#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/Label.h"
#include "kite/Log.h"
#include "kite/Scene.h"
#include "kite/SceneReader.h"
#include "kite/Sprite.h"
#include "kite/TextureCache.h"
#include "kite/Touch.h"
#include "kite/ui/Button.h"
#include "kite/ui/Slider.h"
#include "kite/ui/TextBMFont.h"

#include <cmath>

namespace {

// Builds a scrolling list of quest cards from the quest table and the player's saved state, and
// pays a reward when a card's button is clicked. `initUI` loads the layout, then makes the clipped
// window and the list node inside it, and `createItem` fills that list one row at a time. The
// slider and finger drags both end in `setListY`, which moves the whole list node. A click goes
// through `onClickBtn` to `DataManager`, and `updateText` then reads the totals back. Quest
// indexes are 0-based inside the items and 1-based towards `DataManager` and the public getters.
const char* const kLayoutFile = "quest/QuestScene.csb";
const char* const kBackFile = "quest/Node.csb";
constexpr int kBackZ = 6;
constexpr int kStateOpen = 0, kStateDone = 1, kStateClaimed = 2;
// The list window, around (W / 2, 390).
constexpr float kWindowY = 390, kWindowBottom = -264, kWindowHeight = 550;
// Texts of an item, as fractions of its card: title and description on the left, the reward
// in the middle, the claim button on the right. A title is one line, shrunk to fit; a
// description wraps, smaller.
constexpr float kTitleScale = 0.8f, kContentScale = 0.62f;
constexpr float kTextLeft = 0.15f, kRewardLeft = 0.55f, kAmountLeft = 0.62f, kButtonLeft = 0.86f;
constexpr float kButtonHalfWidth = 52;
constexpr float kIconHalfWidth = 18; // A 44-unit item picture at 0.8.

// `icon` stays null when a quest has no non-zero reward field, and `createItem` then draws neither
// picture nor amount.
struct Reward {
    const char* icon = nullptr;
    int amount = 0;
};

// The last non-zero of gold, shield, bomb and life, in that order.
Reward rewardOf(const QuestAttribute& quest) {
    Reward reward;
    const std::pair<int, const char*> fields[] = {{quest.gold, "mission3/jinbi1.png"},
                                                  {quest.shield, "bullet/item_4.png"},
                                                  {quest.bomb, "bullet/item_2.png"},
                                                  {quest.life, "bullet/item_3.png"}};
    // Later fields overwrite earlier ones: gold 100 with life 1 gives the life icon and the amount
    // 1, so the card shows one reward even if the record holds two.
    for (const auto& [amount, icon] : fields)
        if (amount != 0)
            reward = {icon, amount};
    return reward;
}

// A label anchored at its left middle. With `wrap` it breaks into lines `maxWidth` wide;
// without, it stays one line and shrinks when it is wider.
kite::Label* addText(kite::Node* card, const char* font, const std::string& text, float scale, float maxWidth,
                     const kite::Vec2& at, bool wrap = false) {
    // Line breaking happens before the node is scaled, so the width is divided by the scale: 226
    // units at 0.62 become a line width of 364. Zero leaves the text on one line.
    kite::Label* label = kite::Label::createWithBMFont(font, text, kite::TextHAlignment::LEFT,
                                                       wrap ? static_cast<int>(maxWidth / scale) : 0);
    if (!label)
        return nullptr;
    label->setAnchorPoint(kite::Vec2(0, 0.5f));
    const float width = label->getContentSize().width * scale;
    // A title 250 wide at scale 0.8 takes 200 units; with 150 allowed the scale becomes 0.8 * 150
    // / 200 = 0.6. The test for a positive `maxWidth` keeps a very narrow card from producing a
    // negative scale.
    if (!wrap && maxWidth > 0 && width > maxWidth)
        scale *= maxWidth / width;
    label->setScale(scale);
    label->setPosition(at);
    card->addChild(label);
    return label;
}

} // namespace

kite::Scene* QuestScene::createScene() {
    return wrapInScene(QuestScene::create());
}

bool QuestScene::init() {
    if (!kite::Layer::init())
        return false;
    // `initUI` returns nothing, so `m_list` serves as its result: it is created only after the
    // layout and its frame have been found.
    initUI();
    return m_list != nullptr;
}

void QuestScene::initUI() {
    const float s = frontEndScale();
    kite::Node* root = loadScreenFile(kLayoutFile);
    if (!root)
        return;
    addChild(root);
    kite::Node* frame = findNode(root, "dakuangjia_2");
    if (!frame)
        return;
    frame->setScaleY(s);
    // The slider and the text widgets may stay null if the layout lacks them. The screen still
    // works, because their users test the pointers first.
    m_slider = findNodeAs<kite::ui::Slider>(frame, "Slider");
    if (kite::Node* totals = findNode(frame, "xiaokuang_3")) {
        m_killText = findNodeAs<kite::ui::TextBMFont>(totals, "Text_killNum");
        m_scoreText = findNodeAs<kite::ui::TextBMFont>(totals, "Text_score");
        m_goldText = findNodeAs<kite::ui::TextBMFont>(totals, "Text_gold");
    }
    if (kite::Node* top = findNode(frame, "shangkuang_9"))
        m_clearedText = findNodeAs<kite::ui::TextBMFont>(top, "Text_num");
    if (kite::Node* backNode = kite::SceneReader::createNode(kBackFile)) {
        backNode->setPosition(0, 0);
        backNode->setScaleY(s);
        addChild(backNode, kBackZ);
        bindClick(backNode, "Button_back", this, &QuestScene::back);
    }
    for (int state = 0; state < 3; ++state) {
        kite::FileResult<kite::Texture2D*> texture =
            kite::TextureCache::getInstance()->loadImage("quest/chuang" + std::to_string(state) + ".png");
        // A picture that fails to load still takes its slot as nullptr, since the vector is
        // indexed by state and a skipped entry would shift the later ones.
        m_backgrounds.push_back(texture.ok() ? texture.value : nullptr);
    }
    if (m_slider) {
        m_slider->setPercent(1);
        m_slider->addEventListener([this](kite::Ref* sender, kite::ui::Slider::EventType type) {
            sliderCallback(sender, static_cast<int>(type));
        });
    }

    // The clip rectangle is relative to the window node, which stands at y 390, so the visible
    // strip runs from 390 - 264 = 126 to 126 + 550 = 676.
    auto* window = kite::ClippingRectangleNode::create(
        kite::Rect(-g_visibleSize.width / 2, kWindowBottom, g_visibleSize.width, kWindowHeight));
    window->setPosition(g_visibleSize.width / 2, kWindowY);
    addChild(window);
    m_window = window;
    m_list = kite::Node::create();
    // In window coordinates the top edge is -264 + 550 = 286. The first card's centre at 240
    // leaves 46 above it, half of a 92-unit row.
    m_list->setPosition(0, kListTop);
    window->addChild(m_list);
    // `createItem` writes into this vector by quest index, so it must have its full size before
    // the first item is made.
    m_claimButtons.assign(g_questAttributes.size(), nullptr);
    int row = 0;
    DataManager* data = DataManager::getInstance();
    // One pass over the table per state gives the grouping, with table order kept inside each
    // group. A quest in none of these states gets no row, and its button slot stays null.
    for (int state : {kStateDone, kStateOpen, kStateClaimed})
        for (size_t quest = 0; quest < g_questAttributes.size(); ++quest)
            if (data->getQuestState(static_cast<int>(quest) + 1) == state)
                createItem(row, static_cast<int>(quest), state);
    updateText();

    bindTouches(this, this, &QuestScene::onTouchBegan, &QuestScene::onTouchMoved);
}

void QuestScene::createItem(int& row, int quest, int state) {
    const QuestAttribute& record = g_questAttributes[static_cast<size_t>(quest)];
    kite::Texture2D* texture = m_backgrounds[static_cast<size_t>(state)];
    kite::Sprite* card = texture ? kite::Sprite::createWithTexture(texture) : kite::Sprite::create();
    // Rows grow downwards from the list's origin: row 3 sits at y -276, and raising the list node
    // brings it into view.
    card->setPosition(0, -kRowHeight * static_cast<float>(row));
    m_list->addChild(card);
    m_order.push_back(quest + 1);
    ++row;

    const kite::Size size = card->getContentSize();
    const bool light = state != kStateOpen;
    // Done and claimed cards share the same fonts, so a claim can swap the background without
    // rebuilding the labels.
    const char* titleFont = light ? "fonts/questTitle_b.fnt" : "fonts/questTitle_w.fnt";
    const char* contentFont = light ? "fonts/questContent_b.fnt" : "fonts/questContent_w.fnt";
    // Up to the reward icon's left edge.
    addText(card, titleFont, record.title, kTitleScale,
            (kRewardLeft - kTextLeft) * size.width - kIconHalfWidth - 6,
            kite::Vec2(kTextLeft * size.width, 0.7f * size.height));
    // Both the description and the amount must end before the button. On a card 400 wide its left
    // edge is 0.86 * 400 - 52 = 292, which leaves the description 292 - 60 - 6 = 226 units.
    const float buttonLeft = kButtonLeft * size.width - kButtonHalfWidth;
    addText(card, contentFont, record.content, kContentScale, buttonLeft - kTextLeft * size.width - 6,
            kite::Vec2(kTextLeft * size.width, 0.36f * size.height), true);
    const Reward reward = rewardOf(record);
    if (reward.icon) {
        if (kite::Sprite* icon = kite::Sprite::create(reward.icon)) {
            icon->setScale(0.8f);
            icon->setPosition(kRewardLeft * size.width, 0.7f * size.height);
            card->addChild(icon);
        }
        addText(card, contentFont, std::to_string(reward.amount), 1.0f,
                buttonLeft - kAmountLeft * size.width - 4,
                kite::Vec2(kAmountLeft * size.width, 0.7f * size.height));
    }

    kite::ui::Button* claim =
        kite::ui::Button::create("quest/lingqu.png", "quest/lingqu2.png", "quest/yinzhang.png");
    claim->setPosition(kButtonLeft * size.width, 0.5f * size.height);
    // An open quest gets a button too, only hidden, so `getClaimButton` returns a real button for
    // each listed quest.
    claim->setVisible(state != kStateOpen);
    if (state == kStateClaimed) {
        claim->setBright(false);
        claim->setEnabled(false);
    }
    // The captured pointers hold no references. The button is a child of the card and the card a
    // child of the list, so they last as long as the list keeps them.
    claim->addClickEventListener([this, claim, card, quest](kite::Ref*) { onClickBtn(claim, card, quest); });
    card->addChild(claim);
    // Stored by quest, not by row, because the rows are grouped by state.
    m_claimButtons[static_cast<size_t>(quest)] = claim;
}

// Takes a 1-based number. The result is null for a number out of range and for a quest that got no
// row.
kite::ui::Button* QuestScene::getClaimButton(int quest) const {
    if (quest < 1 || quest > static_cast<int>(m_claimButtons.size()))
        return nullptr;
    return m_claimButtons[static_cast<size_t>(quest - 1)];
}

// Does no clamping: callers must pass a value between `kListTop` and `kListEnd`.
void QuestScene::setListY(float y) {
    m_list->setPositionY(y);
}

void QuestScene::sliderCallback(kite::Ref* sender, int eventType) {
    (void)sender;
    if (eventType != static_cast<int>(kite::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) || !m_slider)
        return;
    // Maps the percentage linearly onto the list's travel: 50 gives 240 + 0.5 * 3595 = 2037.5. The
    // end is a constant that fits 45 rows, whose last card at -4048 then lands at -213, just
    // inside the window's bottom at -264. A different number of quests needs a different
    // `kListEnd`.
    setListY(kListTop + static_cast<float>(m_slider->getPercent()) / 100.0f * (kListEnd - kListTop));
}

bool QuestScene::onTouchBegan(kite::Touch* touch, kite::Event* event) {
    (void)touch;
    (void)event;
    // Accepting the touch is what makes the move events of the same finger arrive.
    return true;
}

void QuestScene::onTouchMoved(kite::Touch* touch, kite::Event* event) {
    (void)event;
    // The list follows the finger's vertical movement in whole units and stops at both ends.
    // Moving up 20 from 2037 gives 2057, which puts the slider at 50.
    const float y = std::trunc(m_list->getPositionY());
    float moved = std::trunc(y + touch->getLocation().y - touch->getPreviousLocation().y);
    moved = std::max(kListTop, std::min(kListEnd, moved));
    if (m_slider)
        m_slider->setPercent(static_cast<int>(100 * (moved - kListTop) / (kListEnd - kListTop)));
    // Set from `moved` and not from the slider, whose whole percents are steps of about 36 units
    // and would make the drag jerky.
    setListY(moved);
}

void QuestScene::onClickBtn(kite::ui::Button* button, kite::Sprite* background, int quest) {
    // A button scrolled out of the window is hidden by the clip, not gone: it does nothing.
    const kite::Vec2 inWindow =
        m_window->convertToNodeSpace(button->getParent()->convertToWorldSpace(button->getPosition()));
    if (inWindow.y < kWindowBottom || inWindow.y > kWindowBottom + kWindowHeight)
        return;
    // The reward is paid before `updateText`, so the totals shown already include it. Disabling
    // the button afterwards keeps a further click from claiming again; the card keeps its row
    // until the screen is built anew.
    DataManager::getInstance()->getQuestReward(quest + 1);
    updateText();
    button->setBright(false);
    button->setEnabled(false);
    if (kite::Texture2D* claimed = m_backgrounds[kStateClaimed])
        background->setTexture(claimed);
}

void QuestScene::back(kite::Ref* sender) {
    (void)sender;
    // Claims change the profile in memory and are written here. A failed write is logged and does
    // not keep the player on this screen.
    if (!DataManager::getInstance()->writeUserFile())
        kite::log("QuestScene: the profile could not be saved");
    kite::Director::getInstance()->popScene();
}

void QuestScene::updateText() {
    DataManager* data = DataManager::getInstance();
    const std::pair<kite::ui::TextBMFont*, int> totals[] = {{m_killText, data->getKillNumTotal()},
                                                            {m_scoreText, data->getScore()},
                                                            {m_goldText, data->getGold()},
                                                            {m_clearedText, data->getQuestClearCount()}};
    for (const auto& [text, value] : totals)
        if (text)
            text->setString(std::to_string(value));
}
