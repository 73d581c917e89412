// The card draw: the pick always holds the draw's smallest prize, a second pick does
// nothing, the other cards turn over one by one after the result, and the buttons close
// the draw only after a pick (sending the tutorial's "guideWin" at its step).
#include "ui/CardLayer.h"

#include "ui/CardPopUp.h"
#include "ui/FrontEndFixture.h"

#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/Random.h"
#include "kite/ui/Button.h"

#include <algorithm>

namespace {

// Checks the coin picture thresholds without a scene, then plays the card draw through taps.
// openDraw launches the "cards" screen, steps past the deal and returns its layer; the tests tap
// buttons by name and read the outcome from the layer and from DataManager. Cards count from 1 but
// their buttons from 0, so card 1 is Button_0.
TEST(CardLayerCoinTest, TheCoinPictureFollowsTheAmount) {
    // Amounts on both sides of each threshold: 499 and 500, 9999 and 10000.
    const std::pair<int, const char*> cases[] = {{0, "jb_1"},    {499, "jb_1"},   {500, "jb_2"},
                                                 {9999, "jb_2"}, {10000, "jb_3"}, {54999, "jb_3"}};
    for (const auto& [gold, picture] : cases)
        EXPECT_STREQ(CardLayer::coinPictureFor(gold), picture) << gold;
}

class CardLayerTest : public FrontEndTest {
protected:
    CardLayer* openDraw() {
        launch("cards");
        m_harness.step(60); // The deal.
        for (kite::Node* child : running()->getChildren())
            if (auto* cards = dynamic_cast<CardLayer*>(child))
                return cards;
        return nullptr;
    }
    CardPopUp* popUp(CardLayer* cards) const {
        for (kite::Node* child : cards->getChildren())
            if (auto* dialog = dynamic_cast<CardPopUp*>(child))
                return dialog;
        return nullptr;
    }
};

class CardPickTest : public CardLayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(CardPickTest, ThePickHoldsTheSmallestPrizeAndTheOthersTurnOverAfterTheResult) {
    {
        const int seed = GetParam();
        CardLayer* cards = openDraw();
        ASSERT_NE(cards, nullptr);
        // Seeded after the deal and just before the pick, with a different seed for each card.
        kite::Random::getInstance().setSeed(seed);
        const int goldBefore = DataManager::getInstance()->getGold();
        const int pick = seed;
        tapAndStep("Button_" + std::to_string(pick - 1));
        ASSERT_EQ(cards->getChosenCard(), pick);
        std::vector<int> prizes;
        for (int card = 1; card <= CardLayer::kCards; ++card)
            prizes.push_back(cards->getGold(card));
        EXPECT_EQ(cards->getGold(pick), *std::min_element(prizes.begin(), prizes.end()));
        EXPECT_LE(cards->getGold(pick), 501);
        // Only the total of 65500 is checked, not which prizes form a pair.
        std::sort(prizes.begin(), prizes.end());
        // Three pairs with fixed sums: 502, 9998 and 55000.
        EXPECT_EQ(prizes[0] + prizes[5] + prizes[1] + prizes[2] + prizes[3] + prizes[4], 502 + 9998 + 55000);
        EXPECT_EQ(DataManager::getInstance()->getGold(), goldBefore + cards->getGold(pick));

        // A second card does nothing.
        tapAndStep("Button_" + std::to_string(pick % 6));
        // The modulo names a card other than the pick: pick 1 taps Button_1, which is card 2, and
        // pick 6 wraps to Button_0, card 1.
        EXPECT_EQ(cards->getChosenCard(), pick);
        EXPECT_EQ(DataManager::getInstance()->getGold(), goldBefore + cards->getGold(pick));

        m_harness.step(60);
        CardPopUp* result = popUp(cards);
        ASSERT_NE(result, nullptr) << "the result shows a second after the pick";
        m_harness.step(15);
        tapAndStep("Button_ok");
        EXPECT_EQ(popUp(cards), nullptr);
        // The picked card already shows its face, so five rounds take the count from 1 to 6.
        int flippedBefore = 1;
        for (int round = 0; round < 5; ++round) {
            // One frame more than half a second at 60 frames a second. The surplus adds up to 5
            // frames over the five rounds, too few to let a second card turn within a round.
            m_harness.step(31);
            int flipped = 0;
            for (int card = 1; card <= CardLayer::kCards; ++card)
                flipped += cards->isFlipped(card) ? 1 : 0;
            EXPECT_EQ(flipped, flippedBefore + 1) << "one more card every half second";
            flippedBefore = flipped;
        }
        m_harness.step(60);
        for (int card = 1; card <= CardLayer::kCards; ++card)
            EXPECT_FALSE(cards->getCardButton(card)->isBright()) << "card " << card << " shows its face";
    }
}

// Range leaves out its end, so this gives cards 1 to 6.
INSTANTIATE_TEST_SUITE_P(EachCard, CardPickTest, ::testing::Range(1, 7));

TEST_F(CardLayerTest, TheButtonsCloseTheDrawOnlyAfterAPickAndTellTheTutorial) {
    CardLayer* cards = openDraw();
    ASSERT_NE(cards, nullptr);
    DataManager::getInstance()->setGuideIndex(9);
    int guideWin = 0;
    // Counts the events instead of setting a flag, so sending it twice would fail too.
    kite::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "guideWin", [&](kite::EventCustom*) { ++guideWin; });
    // Closing takes the layer off its parent; this reference keeps it alive for the getParent()
    // check afterwards, and the release at the end balances it.
    cards->retain();
    tapAndStep("Button_back");
    tapAndStep("Button_ok1");
    EXPECT_NE(cards->getParent(), nullptr) << "nothing closes before a pick";
    tapAndStep("Button_4");
    // Long enough for the result dialog to appear, about a second after the pick, and be ready for
    // a tap.
    m_harness.step(80);
    tapAndStep("Button_ok"); // The result dialog.
    tapAndStep("Button_ok1");
    EXPECT_EQ(cards->getParent(), nullptr);
    EXPECT_EQ(guideWin, 1);
    cards->release();
}

} // namespace
