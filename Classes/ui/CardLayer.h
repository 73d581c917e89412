// The card draw after a campaign win: six face-down cards; the player picks one and gets
// its gold, then the other five turn over one by one. The pick always holds the draw's
// smallest prize.
#pragma once

#include "ui/DialogLayer.h"

#include <array>

namespace kite {
class Node;
namespace ui {
class Button;
}
} // namespace kite

class CardLayer : public DialogLayer {
public:
    static constexpr int kCards = 6;

    static CardLayer* create(const kite::Color4B& dim);
    bool initWithColor(const kite::Color4B& dim);

    // Card `card` (1-6) is picked; only the first pick, once the cards are dealt, counts.
    void onCard(int card);
    void calculateGold();
    void changeCardCore(int card, bool chosen);
    void changeBright(int card);
    void showPopUPWnd(float dt);
    void showOtherCards();
    void showOthers(float dt);
    void onBack(kite::Ref* sender);
    void onOk1(kite::Ref* sender);
    void showGuideInfo();

    int getChosenCard() const { return m_chosenCard; }
    int getGold(int card) const { return m_gold[static_cast<size_t>(card - 1)]; }
    bool isFlipped(int card) const { return m_flipped[static_cast<size_t>(card - 1)]; }
    kite::ui::Button* getCardButton(int card) const { return m_cards[static_cast<size_t>(card - 1)]; }

    // The coin picture for `gold`: "jb_1" below 500, "jb_2" up to 9999, "jb_3" above.
    static const char* coinPictureFor(int gold);

private:
    void close();

    // Children of the layer's scene file; owned by the scene graph.
    std::array<kite::ui::Button*, kCards> m_cards{};
    std::array<kite::Node*, kCards> m_highlights{};
    std::array<bool, kCards> m_flipped{};
    std::array<int, kCards> m_gold{};
    std::array<int, kCards> m_revealOrder{}; // Card numbers 1-6, shuffled.
    int m_chosenCard = 0;
    int m_revealCounter = 0;
    bool m_chosen = false;
    bool m_dealt = false; // The deal's animation is over: cards may be picked.
};
