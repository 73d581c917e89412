// The loading scene: which hint a draw picks, the fade, and the hand-over to the battle
// at the first frame that reaches 4.5 s (or at once after a long frame).
#include "ui/LoadScene.h"

#include "battle/scene/GameScene.h"
#include "ui/FrontEndFixture.h"

#include "kite/Sprite.h"

namespace {

TEST(LoadSceneHintTest, AUniformDrawPicksOneOfEightHints) {
    const std::pair<float, int> cases[] = {{0.0f, 1}, {0.07f, 8}, {0.5f, 3}, {0.99f, 4}};
    for (const auto& [draw, hint] : cases)
        EXPECT_EQ(LoadScene::hintNumberFor(draw), hint) << "draw " << draw;
}

class LoadSceneTest : public FrontEndTest {
protected:
    LoadScene* load() const { return screen<LoadScene>(); }
    kite::Sprite* hint() const {
        for (kite::Node* child : load()->getChildren())
            if (auto* sprite = dynamic_cast<kite::Sprite*>(child); sprite && child->getLocalZOrder() == 1)
                return sprite;
        return nullptr;
    }
};

TEST_F(LoadSceneTest, ShowsItsHintThenStartsTheKeptLevelAfterFourAndAHalfSeconds) {
    saveProfile({{"clearCount", 2}});
    ASSERT_NO_FATAL_FAILURE(launch("load"));
    ASSERT_NE(load(), nullptr);
    kite::Sprite* picture = hint();
    ASSERT_NE(picture, nullptr);
    const std::string expected = "scene1/hint" + std::to_string(load()->getHintNumber()) + ".png";
    EXPECT_NE(picture->getTexture()->getPath().find(expected), std::string::npos);
    EXPECT_NEAR(picture->getPositionX(), 240, 1e-3);
    EXPECT_NEAR(picture->getPositionY(), 120, 1e-3);
    m_harness.step(250);
    EXPECT_EQ(picture->getOpacity(), 255) << "nothing fades before 4.2 s";
    m_harness.step(18);
    ASSERT_NE(load(), nullptr);
    EXPECT_LT(picture->getOpacity(), 255);
    // The battle is asked for at the first frame whose elapsed time reaches 4.5 s.
    int frames = 0;
    while (load() && frames < 10) {
        m_harness.step(1);
        ++frames;
    }
    auto* battle = dynamic_cast<GameScene*>(running());
    ASSERT_NE(battle, nullptr);
    // Entered after the first frame, so the 270th or 271st update is the last.
    EXPECT_GE(250 + 18 + frames, 270);
    EXPECT_LE(250 + 18 + frames, 272);
    EXPECT_EQ(DataManager::getInstance()->getTollgateIndex(), 3) << "the level the profile has reached";
}

TEST_F(LoadSceneTest, ALongFrameGoesStraightToTheBattle) {
    ASSERT_NO_FATAL_FAILURE(launch("load"));
    ASSERT_NE(load(), nullptr);
    load()->update(6.0f);
    m_harness.step(1);
    EXPECT_NE(dynamic_cast<GameScene*>(running()), nullptr);
}

} // namespace
