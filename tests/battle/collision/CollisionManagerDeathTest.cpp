// The hero's death: the drops where it died, a rebirth on a spare life, and on the last life
// the end of the tests and, a second later, the screen capture for the lose scene.
#include "battle/CollisionFixture.h"

#include "battle/scene/LoseSceneFactory.h"
#include "ui/LoseScene.h"

#include "kite/Director.h"

namespace {

// The items of each type among `items`.
int countOf(const std::vector<ItemSprite*>& items, ItemType type) {
    int count = 0;
    for (const ItemSprite* item : items)
        count += item->getType() == type ? 1 : 0;
    return count;
}

} // namespace

class CollisionDeathTest : public CollisionTest {
protected:
    // The hero in the scene, as a battle has it, one hit from death.
    void SetUp() override {
        CollisionTest::SetUp();
        scene()->addChild(m_hero, GameScene::kHeroZ);
        m_hero->getPlane()->stopAllActions();
        m_hero->stopHeroShooting();
        m_hero->getPlane()->setPosition(240, 200);
        m_hero->subHP(m_hero->getMaxHP() - m_hero->getMaxHP() / 50); // 2 % left.
        harness().logs().clear();
    }

    // A bullet that takes the hero to 1 %.
    void killingShot() { enemyBullet(heroAt(), m_hero->getMaxHP() / 100); }
};

TEST_F(CollisionDeathTest, ASpareLifeBringsANewProtectedHeroAtOnce) {
    data()->setLife(3);
    const kite::Vec2 diedAt = heroAt();
    HeroPlane* old = m_hero;
    killingShot();
    harness().step();
    EXPECT_EQ(data()->getLife(), 2);
    HeroPlane* reborn = HeroPlane::getInstance();
    EXPECT_NE(reborn, old);
    EXPECT_EQ(reborn->getParent(), scene());
    EXPECT_EQ(reborn->getLocalZOrder(), GameScene::kRebornHeroZ);
    EXPECT_EQ(reborn->getState(), 1);
    EXPECT_FALSE(reborn->isDead());
    EXPECT_EQ(reborn->getRawHP(), reborn->getMaxHP());
    EXPECT_EQ(reborn->getDeathCount(), 1);
    EXPECT_EQ(reborn->getRebirthCount(), 1);
    const std::vector<ItemSprite*> dropped = items();
    ASSERT_EQ(dropped.size(), 4u);
    EXPECT_EQ(countOf(dropped, kItemPowerUp), 3);
    EXPECT_EQ(countOf(dropped, kItemBomb), 1);
    for (ItemSprite* item : dropped)
        EXPECT_LT(item->getPosition().distance(diedAt), 10.0f);
    // The new hero flies in and is protected for its first 2 seconds.
    enemyBullet(reborn->getPlane()->getPosition());
    harness().step();
    EXPECT_EQ(reborn->getRawHP(), reborn->getMaxHP());
    harness().step(130);
    EXPECT_EQ(reborn->getState(), 0);
}

TEST_F(CollisionDeathTest, TheLastLifeEndsTheTestsAndCapturesTheScreenASecondLater) {
    data()->setLife(1);
    killingShot();
    kite::RefPtr<Bullet> late = enemyBullet(heroAt() + kite::Vec2(5, 0));
    harness().step();
    EXPECT_EQ(HeroPlane::getInstance(), m_hero);
    EXPECT_TRUE(m_hero->isDead());
    EXPECT_EQ(m_hero->getRawHP(), 0);
    EXPECT_EQ(m_hero->getParent(), nullptr);
    EXPECT_EQ(data()->getLife(), 0);
    EXPECT_EQ(m_hero->getDeathCount(), 1);
    EXPECT_EQ(m_hero->getRebirthCount(), 0);
    EXPECT_EQ(items().size(), 4u);
    // The death ended the scan: the second bullet never reached the dead hero.
    EXPECT_TRUE(isLive(late));
    EXPECT_EQ(harness().logs().count("vibrate 300 ms"), 1u);

    kite::Scene* battle = kite::Director::getInstance()->getRunningScene();
    harness().step(58);
    EXPECT_FALSE(harness().logs().contains("Capture screen success."));
    harness().step(4);
    EXPECT_EQ(harness().logs().count("Capture screen success."), 1u);
    EXPECT_NE(collision()->getCaptureTexture()->getPixelsWide(), 0);
    // The lose screen is pushed over the battle, on the still.
    harness().step(1);
    EXPECT_NE(dynamic_cast<LoseScene*>(kite::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_NE(kite::Director::getInstance()->getRunningScene(), battle);
    harness().step(120);
    EXPECT_EQ(m_hero->getDeathCount(), 1);
    EXPECT_EQ(harness().logs().count("Capture screen success."), 1u);
}

TEST_F(CollisionDeathTest, AFailedCaptureIsLoggedAndShowsNothing) {
    kite::Scene* battle = kite::Director::getInstance()->getRunningScene();
    collision()->afterCaptured(false, collision()->getCaptureTexture());
    EXPECT_TRUE(harness().logs().contains("Capture screen failed."));
    EXPECT_FALSE(harness().logs().contains("Capture screen success."));
    harness().step();
    EXPECT_EQ(kite::Director::getInstance()->getRunningScene(), battle);
}

TEST_F(CollisionDeathTest, AHitThatLeavesTwoPercentIsNotDeath) {
    data()->setLife(1);
    enemyBullet(heroAt(), 0);
    harness().step();
    EXPECT_EQ(m_hero->getHP(), 2);
    EXPECT_FALSE(m_hero->isDead());
    EXPECT_TRUE(items().empty());
}

TEST_F(CollisionDeathTest, ARamOnTheLastLifeKillsAndTheRestOfTheFrameIsSkipped) {
    data()->setLife(1);
    EnemyPlane* rammer = plane(heroAt(), kite::Size(60, 40), 100);
    sweep(kLaserUp, {240, 600});
    kite::RefPtr<Bullet> inBand = enemyBullet({100, 600});
    harness().step();
    EXPECT_TRUE(m_hero->isDead());
    EXPECT_TRUE(isCondemned(rammer));
    // The sweep's test comes after the rams: it did not run.
    EXPECT_FALSE(isCondemned(inBand));
}
