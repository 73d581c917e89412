// The upgrade screen through touches: bars by level, buying every level with exactly
// enough gold and one short, the top level's pop-up, switching heroes, and going back to
// the screen the player came from.
#include "ui/StrongScene.h"

#include "ui/FrontEndFixture.h"
#include "ui/MenuScene.h"
#include "ui/MissionSceneNew.h"
#include "ui/PlaneChosenScene.h"
#include "ui/StrongPopUp.h"

#include "kite/ui/Button.h"
#include "kite/ui/LoadingBar.h"
#include "kite/ui/TextBMFont.h"

#include <numeric>

namespace {

// Covers the upgrade screen, from the fixed bar table to purchases, hero switching and the way
// back. The screen tests enter through enterWithGold, which fixes the balance after launch; prices
// come from the loaded tables, so they can only be summed once the game is running. Purchases go
// through the pop-up: a kind is chosen first, then buyRounds taps its level button and reports the
// level reached. Two parameterised suites reuse the same fixture, one for the amount of gold and
// one for the screen the player came from.
TEST(StrongScenePercentTest, EachLevelHasItsBarPercent) {
    const int expected[] = {0, 21, 35, 50, 64, 78, 100};
    for (int level = 0; level <= 6; ++level)
        EXPECT_EQ(StrongScene::percentForLevel(level), expected[level]) << "level " << level;
}

class StrongSceneTest : public FrontEndTest {
protected:
    StrongScene* upgrades() const { return screen<StrongScene>(); }
    // Null when no child carries the tag or when it is of another type; upgrades() must be the
    // running screen.
    StrongPopUp* popUp() const {
        return dynamic_cast<StrongPopUp*>(upgrades()->getChildByTag(StrongScene::kPopUpTag));
    }
    void enterWithGold(int gold) {
        saveProfile({{"gold", gold}});
        launch("upgrades");
        ASSERT_NE(upgrades(), nullptr);
        // Corrects whatever balance the launch left: asked for 0 with 5000 in hand, it adds -5000.
        DataManager::getInstance()->addGold(gold - DataManager::getInstance()->getGold());
    }
    static int allPrices() {
        const std::vector<int>& prices = DataManager::getInstance()->getPara().strong_gold_per_level;
        return std::accumulate(prices.begin(), prices.end(), 0);
    }
    // Taps without looking at the outcome, so refused taps count as rounds too. The level returned
    // is always that of kStrongPower, so that pop-up has to be open.
    int buyRounds(int taps) {
        for (int i = 0; i < taps; ++i) {
            m_harness.step(13); // The pop-up grows in; its texts follow every 0.1 s.
            tapAndStep("Button_level");
        }
        // The last tap gets its own wait, so the pop-up's texts are up to date when the caller
        // reads them.
        m_harness.step(7);
        return DataManager::getInstance()->getStrongLevel(kStrongPower);
    }
};

// Gold is given as a shortfall, so the cases hold whatever the price table adds up to.
struct BuyCase {
    int goldShort; // Below the price of all six levels.
    int levels;    // Bought.
};

class StrongBuyTest : public StrongSceneTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(StrongBuyTest, BuyingEveryLevelTakesExactlyTheirPrice) {
    ASSERT_NO_FATAL_FAILURE(enterWithGold(0));
    // Worked out only after entry, when the price table is loaded, and added to a balance of
    // exactly 0.
    const int gold = allPrices() - GetParam().goldShort;
    DataManager::getInstance()->addGold(gold);
    tapAndStep("Button_liziguangpao");
    ASSERT_NE(popUp(), nullptr);
    EXPECT_EQ(popUp()->getKind(), kStrongPower);
    EXPECT_FALSE(m_ui.find("Button_liziguangpao") &&
                 static_cast<kite::ui::Button*>(m_ui.find("Button_liziguangpao"))->isBright())
        << "the chosen kind is marked";
    // Seven taps for six levels: with enough gold the seventh meets the top level and must take
    // nothing; one short, the sixth and seventh are both refused.
    EXPECT_EQ(buyRounds(7), GetParam().levels);
    EXPECT_EQ(upgrades()->getBar(kStrongPower)->getPercent(),
              StrongScene::percentForLevel(GetParam().levels));
    const bool top = GetParam().levels == 6;
    // The last level costs 4800, so the first five cost allPrices() - 4800. Starting one short of
    // the full price leaves 4800 - 1 = 4799, which the refused taps must not touch.
    EXPECT_EQ(DataManager::getInstance()->getGold(), top ? 0 : gold - (allPrices() - 4800));
    EXPECT_EQ(m_ui.isShown("max"), top);
    EXPECT_EQ(m_ui.isShown("xiayiji_2"), !top);
    auto* button = static_cast<kite::ui::Button*>(m_ui.find("Button_level"));
    EXPECT_EQ(button->isEnabled(), !top);
    auto* value = static_cast<kite::ui::TextBMFont*>(m_ui.find("Text_up"));
    EXPECT_EQ(value->getString(), std::to_string(DataManager::getInstance()->getStrongNum(kStrongPower, 6)))
        << "the value of level 6, next or reached";
    kite::UserDefault::destroyInstance();
    EXPECT_EQ(kite::UserDefault::getInstance()->getIntegerForKey("gold", -1),
              DataManager::getInstance()->getGold())
        << "every purchase is saved at once";
}

INSTANTIATE_TEST_SUITE_P(Gold, StrongBuyTest, ::testing::Values(BuyCase{0, 6}, BuyCase{1, 5}),
                         [](const ::testing::TestParamInfo<BuyCase>& info) {
                             // The suffix becomes part of the test's name, so it has to be unique
                             // and free of spaces.
                             return info.param.goldShort == 0 ? "ExactlyEnough" : "OneShort";
                         });

TEST_F(StrongSceneTest, TheArrowsSwitchTheHeroForBattleToo) {
    ASSERT_NO_FATAL_FAILURE(enterWithGold(0));
    EXPECT_EQ(upgrades()->getShownHero(), 0);
    // The arrows are tapped by place, left here and right below, both at height 170.
    m_harness.tap({40, 170});
    m_harness.step(1);
    EXPECT_EQ(upgrades()->getShownHero(), 2) << "left on the first hero shows the third";
    // The shown hero counts from 0 and the stored one from 1, so shown hero 2 is stored as 3.
    EXPECT_EQ(DataManager::getInstance()->getHeroIndex(), 3);
    EXPECT_TRUE(m_ui.isShown("Sprite_hero3"));
    EXPECT_FALSE(m_ui.isShown("Sprite_hero1"));
    m_harness.tap({440, 170});
    m_harness.step(1);
    // Right from the third hero wraps round to the first.
    EXPECT_EQ(DataManager::getInstance()->getHeroIndex(), 1);
}

// The destination is text because screen<> needs its type at compile time; the test turns the word
// into the matching check.
struct ReturnCase {
    SceneID from;
    const char* destination;
};

class StrongReturnTest : public StrongSceneTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(StrongReturnTest, BackReturnsWhereThePlayerCameFrom) {
    ASSERT_NO_FATAL_FAILURE(enterWithGold(0));
    // Set after entry, so it replaces whatever was recorded on the way in; Back decides by the
    // value it finds when tapped.
    DataManager::getInstance()->setSceneID(GetParam().from);
    tapAndStep("Button_back");
    const std::string destination = GetParam().destination;
    if (destination == "menu")
        EXPECT_NE(screen<MenuScene>(), nullptr);
    else if (destination == "map")
        EXPECT_NE(screen<MissionSceneNew>(), nullptr);
    else
        EXPECT_NE(screen<PlaneChosenScene>(), nullptr);
}

// Menu and map lead back to themselves; battle and pause lead to the hero selection, as if the
// player had come from there.
INSTANTIATE_TEST_SUITE_P(Scenes, StrongReturnTest,
                         ::testing::Values(ReturnCase{kSceneMenu, "menu"},
                                           ReturnCase{kScenePlaneChosen, "hero"},
                                           ReturnCase{kSceneMission, "map"}, ReturnCase{kSceneBattle, "hero"},
                                           ReturnCase{kScenePause, "hero"}),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) {
                             // The scene's number keeps the names apart, since three of the cases
                             // share one destination.
                             return "From" + std::to_string(static_cast<int>(info.param.from));
                         });

} // namespace
