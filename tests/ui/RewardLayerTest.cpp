// The reward flight: which gold pieces the hero pulls in, when a pulled piece counts, and
// the hero's win once the whole field has passed.
#include "ui/RewardLayer.h"

#include "data/GlobalSizes.h"
#include "ui/FrontEndFixture.h"

namespace {

class RewardLayerTest : public FrontEndTest {
protected:
    RewardLayer* flight() const {
        for (kite::Node* child : running()->getChildren())
            if (auto* layer = dynamic_cast<RewardLayer*>(child))
                return layer;
        return nullptr;
    }
    // The showcase's hero, moved to `at`.
    HeroPlane* heroAt(const kite::Vec2& at) {
        HeroPlane* hero = HeroPlane::getInstance();
        EXPECT_EQ(hero->getParent(), running()) << "the flight's showcase flies a hero";
        hero->setAllPosition(at);
        return hero;
    }
};

TEST_F(RewardLayerTest, TheHeroPullsInPiecesOnScreenWithinAHundredUnits) {
    ASSERT_NO_FATAL_FAILURE(launch("reward"));
    RewardLayer* reward = flight();
    ASSERT_NE(reward, nullptr);
    ASSERT_GE(reward->getPieces().size(), 3u);
    const kite::Vec2 hero(240, g_visibleSize.height - 40);
    heroAt(hero);
    const std::vector<kite::Node*>& pieces = reward->getPieces();
    for (kite::Node* piece : pieces)
        piece->setPosition(-500, 5000);                                    // Out of the way.
    pieces[0]->setPosition(hero + kite::Vec2(99, 0));                      // Pulled.
    pieces[1]->setPosition(hero + kite::Vec2(-101, 0));                    // Too far.
    pieces[2]->setPosition(kite::Vec2(hero.x + 20, g_visibleSize.height)); // Off the top.
    const int gold = DataManager::getInstance()->getGold();
    m_harness.step(1);
    EXPECT_EQ(reward->getState(0), RewardLayer::kPulled);
    EXPECT_EQ(reward->getState(1), RewardLayer::kScrolling);
    EXPECT_EQ(reward->getState(2), RewardLayer::kScrolling);
    EXPECT_FLOAT_EQ(pieces[1]->getPositionY(), hero.y - 6) << "a scrolling piece falls 6 units a frame";
    pieces[2]->setPosition(-500, 5000); // Now on screen, it would be pulled next.
    // 99 units away, a tenth of the way each frame: within 70.7 units on the fourth frame.
    m_harness.step(2);
    EXPECT_EQ(reward->getState(0), RewardLayer::kPulled);
    m_harness.step(1);
    EXPECT_EQ(reward->getState(0), RewardLayer::kCollected);
    EXPECT_FALSE(pieces[0]->isVisible());
    EXPECT_EQ(DataManager::getInstance()->getGold(), gold + 1) << "one gold a piece";
}

TEST_F(RewardLayerTest, TheWinStartsOnTheFrameTheFieldsEndPassesMinusTen) {
    ASSERT_NO_FATAL_FAILURE(launch("reward"));
    RewardLayer* reward = flight();
    ASSERT_NE(reward, nullptr);
    heroAt({240, 150});
    const float end = reward->getEndMarker();
    EXPECT_EQ(end, reward->getPieces().back()->getPositionY()) << "the last piece marks the end";
    int frames = 0;
    while (!reward->isFinished() && frames < 2000) {
        m_harness.step(1);
        ++frames;
    }
    ASSERT_TRUE(reward->isFinished());
    EXPECT_LT(end - 6.0f * static_cast<float>(frames), -10);
    EXPECT_GE(end - 6.0f * static_cast<float>(frames - 1), -10);
    EXPECT_EQ(DataManager::getInstance()->getBattleBgSpeed(), 5) << "the sky still rushes";
}

} // namespace
