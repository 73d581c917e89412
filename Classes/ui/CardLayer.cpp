// Card draw: "card/CardLayer.csb" with "Button_0".."Button_5", their highlights
// "Xuanzhong_0".."Xuanzhong_5", "Button_back" and "Button_ok1".
#include "ui/CardLayer.h"

#include "data/DataManager.h"
#include "ui/CardPopUp.h"
#include "ui/ScreenFile.h"
#include "ui/WidgetBinding.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/EventDispatcher.h"
#include "kite/Random.h"
#include "kite/Timeline.h"
#include "kite/ui/Button.h"
#include "kite/ui/TextBMFont.h"

#include <algorithm>

namespace {
const char* const kLayoutFile = "card/CardLayer.csb";
constexpr int kLayoutTag = 1;
constexpr int kPopUpZ = 6, kPopUpTag = 6;
// Seconds for each half of a turn, so a whole turn takes 0.6 s and the pop-up follows the picked
// card's turn by 0.4 s.
constexpr float kTurnSeconds = 0.3f;
constexpr float kPopUpDelay = 1.0f;
constexpr float kRevealInterval = 0.5f;
constexpr int kGuideStepUpgrade = 9;
// Each pair of prizes sums to one of these.
constexpr int kPrizeTotals[] = {502, 9998, 55000};

// Fisher-Yates on the game's random stream, so a seed replays the draw.
template <class T, size_t N> void shuffle(std::array<T, N>& items) {
    kite::Random& random = kite::Random::getInstance();
    // Slot i swaps with one of slots 0 to i, itself included; the modulo keeps the index in range.
    for (size_t i = N - 1; i > 0; --i)
        std::swap(items[i], items[static_cast<size_t>(random.nextInt()) % (i + 1)]);
}

// A card turn: squeeze to a tenth of the width, `middle`, widen again.
kite::Action* cardTurn(std::function<void()> middle) {
    return kite::Sequence::create({kite::ScaleTo::create(kTurnSeconds, 0.1f, 1.0f),
                                   kite::CallFunc::create(std::move(middle)),
                                   kite::ScaleTo::create(kTurnSeconds, 1.0f, 1.0f)});
}
} // namespace

CardLayer* CardLayer::create(const kite::Color4B& dim) {
    return createWithColor<CardLayer>(dim);
}

const char* CardLayer::coinPictureFor(int gold) {
    if (gold > 9999)
        return "jb_3";
    return gold >= 500 ? "jb_2" : "jb_1";
}

// A missing layout or card button fails the whole layer, while a missing highlight is stored as
// null and tested before use.
bool CardLayer::initWithColor(const kite::Color4B& dim) {
    if (!initDialog(dim))
        return false;
    kite::Node* layout = loadScreenFile(kLayoutFile);
    if (!layout)
        return false;
    addChild(layout, 0, kLayoutTag);
    // The cards are dealt first; a card turned while it is still being dealt would fight it.
    if (kite::ActionTimeline* deal = playScreenTimeline(layout, kLayoutFile))
        deal->setLastFrameCallFunc([this] { m_dealt = true; });
    else
        m_dealt = true;
    kite::Node* panel = findNode(layout, "bg");
    for (int i = 0; i < kCards; ++i) {
        const std::string index = std::to_string(i);
        auto* button = findNodeAs<kite::ui::Button>(panel, "Button_" + index);
        if (!button)
            return false;
        // Nodes count from 0 and cards from 1: "Button_0" is card 1, and the arrays are read at
        // card - 1.
        button->addClickEventListener([this, i](kite::Ref*) { onCard(i + 1); });
        m_cards[static_cast<size_t>(i)] = button;
        m_highlights[static_cast<size_t>(i)] = findNode(panel, "Xuanzhong_" + index);
        m_revealOrder[static_cast<size_t>(i)] = i + 1;
    }
    bindClick(panel, "Button_back", this, &CardLayer::onBack);
    if (kite::ui::Button* ok = bindClick(panel, "Button_ok1", this, &CardLayer::onOk1))
        ok->setVisible(true);
    shuffle(m_revealOrder);
    // CardPopUp sends this event once its OK button has removed it, which starts the turning of
    // the remaining cards.
    bindEvent(this, "showCard", [this] { showOtherCards(); });
    return true;
}

void CardLayer::onCard(int card) {
    if (m_chosen || !m_dealt)
        return;
    // The order matters: calculateGold places the smallest prize by m_chosenCard, so the card is
    // stored first, and getGold is valid only after the deal. The gold is paid here, before any
    // animation, so closing the layer early cannot lose it.
    m_chosen = true;
    m_chosenCard = card;
    calculateGold();
    DataManager::getInstance()->addGold(getGold(card));
    changeCardCore(card, true);
    scheduleOnce(&CardLayer::showPopUPWnd, kPopUpDelay);
}

void CardLayer::calculateGold() {
    kite::Random& random = kite::Random::getInstance();
    size_t slot = 0;
    for (int total : kPrizeTotals) {
        // The part is rounded down and its partner takes the rest, so no gold is lost: a draw of
        // 0.25 on 9998 gives 2499 and 7499. The six prizes add up to 65500.
        const int part = static_cast<int>(random.uniform() * static_cast<float>(total));
        m_gold[slot++] = part;
        m_gold[slot++] = total - part;
    }
    shuffle(m_gold);
    // The pick gets the draw's smallest prize. (The small part of the first pair alone is not
    // always that: past 251 its partner is smaller, and a draw of another pair can be too.)
    auto smallest = std::min_element(m_gold.begin(), m_gold.end());
    // With card 3 picked, the smallest prize trades places with the one at index 2; the set of
    // prizes stays the same.
    std::iter_swap(smallest, m_gold.begin() + (m_chosenCard - 1));
}

void CardLayer::changeCardCore(int card, bool chosen) {
    const size_t i = static_cast<size_t>(card - 1);
    if (m_flipped[i])
        return;
    // Set before the turn starts, so a second call for the same card cannot run two turns at once.
    m_flipped[i] = true;
    // The face changes at the narrowest point of the turn, which hides the switch.
    m_cards[i]->runAction(cardTurn([this, card] { changeBright(card); }));
    if (chosen && m_highlights[i]) {
        m_highlights[i]->setVisible(true);
        // The empty middle step keeps the highlight's turn in time with its card's.
        m_highlights[i]->runAction(cardTurn([] {}));
    }
}

void CardLayer::changeBright(int card) {
    kite::ui::Button* button = m_cards[static_cast<size_t>(card - 1)];
    button->setBright(false);
    kite::Node* content = findNode(button, "Node_Content");
    if (!content)
        return;
    content->setVisible(true);
    if (auto* price = findNodeAs<kite::ui::TextBMFont>(content, "Fnt_price"))
        price->setString(std::to_string(getGold(card)));
    if (kite::Node* coins = findNode(content, coinPictureFor(getGold(card))))
        coins->setVisible(true);
}

void CardLayer::showPopUPWnd(float dt) {
    (void)dt;
    if (CardPopUp* popUp = CardPopUp::create(getGold(m_chosenCard)))
        addChild(popUp, kPopUpZ, kPopUpTag);
}

void CardLayer::showOtherCards() {
    // One run plus kCards - 2 = 4 repeats covers the five cards left.
    schedule(&CardLayer::showOthers, kRevealInterval, kCards - 2, kRevealInterval);
}

void CardLayer::showOthers(float dt) {
    (void)dt;
    // The picked card appears once in the order, so one skip is enough. With order 4 2 6 1 5 3 and
    // card 2 picked, the runs turn 4, 6, 1, 5 and 3. The bound is tested again afterwards because
    // the skip may pass the end.
    if (m_revealCounter < kCards && m_revealOrder[static_cast<size_t>(m_revealCounter)] == m_chosenCard)
        ++m_revealCounter;
    if (m_revealCounter >= kCards)
        return;
    changeCardCore(m_revealOrder[static_cast<size_t>(m_revealCounter)], false);
    ++m_revealCounter;
}

void CardLayer::showGuideInfo() {
    if (DataManager::getInstance()->getGuideIndex() == kGuideStepUpgrade)
        getEventDispatcher()->dispatchCustomEvent("guideWin");
}

// Both buttons end here, and neither works until a card is picked. The guide event goes out first,
// while the layer is still in the scene; removal comes last because it may destroy this object.
void CardLayer::close() {
    if (!m_chosen || isClosing())
        return;
    showGuideInfo();
    removeFromParentAndCleanup(true);
}

void CardLayer::onBack(kite::Ref* sender) {
    (void)sender;
    close();
}

void CardLayer::onOk1(kite::Ref* sender) {
    (void)sender;
    close();
}
