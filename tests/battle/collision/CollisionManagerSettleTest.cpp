// The settlement of the condemned at the start of the next pass: kills scored by size and
// counted, explosions, drops by the plane's special (gold only outside the endless mode),
// retired planes without reward, and a boss's death with its two gold bursts.
#include "battle/CollisionFixture.h"

#include "battle/collision/CollisionReport.h"

#include <cmath>

namespace {

// Gives the score a kill of this size should bring, taken from the same parameters the game uses,
// so the tests hold when the values are tuned. A size without a case of its own is worth 0.
int scoreOf(int size) {
    const Para& para = DataManager::getInstance()->getPara();
    switch (size) {
    case kPlaneSmall:
        return para.small_score;
    case kPlaneMiddle:
        return para.middle_score;
    case kPlaneLarge:
        return para.large_score;
    default:
        return 0;
    }
}

} // namespace

TEST_F(CollisionTest, KillsScoreByTheirSizeAndCountOnce) {
    for (int size : {1, 2, 3, 0}) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        // Score, kills and explosions carry over from row to row, so each row compares against
        // what it found. Explosions last about a second and a row takes two frames, so the earlier
        // ones are still there.
        const int score = data()->getScorePerT();
        const int kills = data()->getKillNum();
        const size_t blasts = explosions().size();
        // The count is raised by hand so that the kill has something to take back. Ending at 0
        // also shows that the second bullet did not lower it again.
        collision()->addEnemyPlaneCount(1);
        EnemyPlane* enemy = plane({240, 500}, kite::Size(60, 40), 10, size);
        heroBullet({240, 500}, 10);
        heroBullet({240, 501}, 10); // A second hit on a dying plane changes nothing.
        harness().step();
        EXPECT_EQ(data()->getScorePerT(), score); // Settled with the next pass.
        harness().step();
        EXPECT_EQ(data()->getScorePerT() - score, scoreOf(size));
        EXPECT_EQ(data()->getKillNum() - kills, 1);
        EXPECT_EQ(collision()->getEnemyPlaneCount(), 0);
        EXPECT_EQ(explosions().size(), blasts + 1);
        EXPECT_TRUE(enemy->getKillState());
        EXPECT_EQ(enemy->getPlane()->getParent(), nullptr);
        EXPECT_FALSE(collision()->getEnemyPlanes().getLive().contains(enemy));
    }
}

TEST_F(CollisionTest, AnExplosionGoesOffWhereThePlaneDied) {
    plane({123, 456}, kite::Size(60, 40), 10);
    heroBullet({123, 456}, 10);
    // One frame for the fatal hit and one for the settlement, which sets off the explosion.
    harness().step(2);
    ASSERT_EQ(explosions().size(), 1u);
    EffectManager* blast = explosions().front();
    EXPECT_EQ(blast->getLocalZOrder(), CollisionManager::kExplosionZ);
    EXPECT_EQ(blast->getAttributes().id, kEffectExplosion);
    // Sixty frames make a second, and one more gets past its end.
    harness().step(61);
    EXPECT_TRUE(explosions().empty()); // Gone after its second.
}

TEST_F(CollisionTest, PlanesDropByTheirSpecial) {
    // One row per special value and mode: the item expected, its speed and whether gold appears.
    // Value 5 stands in three rows because its gold depends on the mode, which is the case a
    // change to the drops could easily break.
    const struct {
        int special;
        ModeID mode;
        int item;  // 0: none.
        int speed; // Of the item.
        bool gold;
    } cases[] = {
        {0, kModeStory, 0, 0, false},
        {1, kModeStory, kItemPowerUp, 300, false},
        {2, kModeStory, 0, 0, false},
        {5, kModeStory, 0, 0, true},
        {5, kModeBoss, 0, 0, true},
        {5, kModeInfinite, 0, 0, false},
        {6, kModeStory, kItemLaserUp, 150, false},
        {7, kModeInfinite, kItemLaserDown, 150, false},
        {8, kModeStory, kItemLaserLeft, 150, false},
        {9, kModeStory, kItemLaserRight, 150, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "special " << c.special << " mode " << c.mode);
        // Items and gold of the previous row lie in this holder. Left there, they would be counted
        // as drops of the present plane.
        collision()->getEffectHolder()->removeAllChildrenWithCleanup(true);
        data()->setPlayMode(c.mode);
        const kite::Vec2 at(200, 420);
        plane(at, kite::Size(60, 40), 10, kPlaneMiddle, c.special);
        heroBullet(at, 10);
        harness().step(2);
        const std::vector<ItemSprite*> dropped = items();
        // This must be an ASSERT: the lines below index dropped[0], which would be out of range if
        // nothing had dropped.
        ASSERT_EQ(dropped.size(), c.item ? 1u : 0u);
        if (c.item) {
            EXPECT_EQ(dropped[0]->getType(), c.item);
            EXPECT_EQ(dropped[0]->getLocalZOrder(), CollisionManager::kDropZ);
            // The length of the velocity is compared, so the item may fly off in whatever
            // direction it likes. The tolerance of 2 covers components that do not give the exact
            // speed.
            const float speed = std::hypot(static_cast<float>(dropped[0]->getVelocityX()),
                                           static_cast<float>(dropped[0]->getVelocityY()));
            EXPECT_NEAR(speed, c.speed, 2);
        }
        const std::vector<GoldGroup*> gold = bursts();
        ASSERT_EQ(gold.size(), c.gold ? 1u : 0u);
        if (c.gold) {
            // The amount follows the plane's size, here the middle one, and not its special, which
            // merely decides that gold is dropped.
            EXPECT_EQ(gold[0]->getCount(), data()->getKillGold(kPlaneMiddle));
            EXPECT_EQ(gold[0]->getCrystalType(), CollisionManager::kKillCrystal);
            EXPECT_EQ(gold[0]->getLocalZOrder(), CollisionManager::kDropZ);
        }
    }
}

TEST_F(CollisionTest, PlanesTheirFormationRetiresLeaveWithoutReward) {
    collision()->addEnemyPlaneCount(1);
    EnemyPlane* enemy = plane({240, 500}, kite::Size(60, 40), 10, kPlaneLarge, 5);
    // The plane joins the tested set first, so that it is withdrawn from there and not while it
    // waits to be added.
    harness().step();
    enemy->stopShooting();
    collision()->removeEnemyPlane(enemy);
    // The bullet would kill the plane outright, 10 damage against 10 HP, but it arrives after the
    // retirement. A large plane with special 5 is used because a kill would bring both score and,
    // outside the endless mode, gold.
    heroBullet({240, 500}, 10);
    harness().step(2);
    EXPECT_EQ(data()->getScorePerT(), 0);
    EXPECT_EQ(data()->getKillNum(), 0);
    EXPECT_EQ(collision()->getEnemyPlaneCount(), 0); // Lowered once, by the retirement.
    EXPECT_TRUE(bursts().empty());
    EXPECT_TRUE(explosions().empty());
    EXPECT_TRUE(collision()->getEnemyPlanes().getLive().empty());
}

// Bullet and ram both condemn the plane in the same pass. The settlement must pay for the plane
// and not for each request, hence one kill, one score and one item. The hero is protected, so the
// ram costs it nothing.
TEST_F(CollisionTest, APlaneShotAndRammedInOneFrameIsRewardedOnce) {
    m_hero->setState(1);
    plane(heroAt(), kite::Size(60, 40), 10, kPlaneSmall, 1);
    heroBullet(heroAt(), 10);
    harness().step(2);
    EXPECT_EQ(data()->getKillNum(), 1);
    EXPECT_EQ(data()->getScorePerT(), scoreOf(kPlaneSmall));
    EXPECT_EQ(items().size(), 1u);
}

TEST_F(CollisionTest, HitBulletsLeaveTheSceneAtTheNextPass) {
    plane({240, 500}, kite::Size(60, 40), 100);
    kite::RefPtr<Bullet> shot = heroBullet({240, 500}, 10);
    // At x = 40 this bullet is far left of the box, which begins at 210. It shows that the
    // settlement takes out the hit bullet alone.
    kite::RefPtr<Bullet> missed = heroBullet({40, 500}, 10);
    harness().step();
    EXPECT_NE(shot->getParent(), nullptr);
    harness().step();
    EXPECT_EQ(shot->getParent(), nullptr);
    EXPECT_NE(missed->getParent(), nullptr);
    EXPECT_EQ(collision()->getHeroBullets().getLive().size(), 1u);
}

TEST_F(CollisionTest, AKilledBossPaysTwoBurstsAndEndsTheCampaignPass) {
    // The last two arguments come back in the checks: 12 is the size whose kill gold fills the
    // first burst, and 3 is the number of crystals in the second.
    BossPlane* enemy = boss(kite::Rect(-80, -50, 160, 100), 30, 12, 3);
    kite::RefPtr<Bullet> enemyShot = enemyBullet({40, 700});
    const int kills = data()->getKillNum();
    // Thirty damage against 30 HP is just enough. As with planes, the first pass condemns the boss
    // and the next settles it.
    heroBullet(enemy->getPlane()->getPosition(), 30);
    harness().step();
    EXPECT_TRUE(collision()->getBossPlanes().getPendingRemoval().contains(enemy));
    EXPECT_FALSE(enemy->getKillState());
    harness().step();
    EXPECT_TRUE(enemy->getKillState());
    EXPECT_EQ(data()->getKillNum() - kills, 1);
    const std::vector<GoldGroup*> gold = bursts();
    // The order matters here: the burst for the kill is created before the boss's own crystals,
    // and the checks below go by index.
    ASSERT_EQ(gold.size(), 2u);
    EXPECT_EQ(gold[0]->getCrystalType(), CollisionManager::kKillCrystal);
    EXPECT_EQ(gold[0]->getCount(), data()->getKillGold(12));
    EXPECT_EQ(gold[1]->getCrystalType(), CollisionManager::kBossCrystal);
    EXPECT_EQ(gold[1]->getCount(), 3);
    // Every enemy bullet goes with the boss, in the same pass's bullet test.
    EXPECT_EQ(enemyShot->getParent(), nullptr);
    EXPECT_TRUE(items().empty());
    // The level is over: the referee stops.
    EXPECT_FALSE(collision()->isCollisionRunning());
    kite::RefPtr<Bullet> late = heroBullet({240, 500});
    plane({240, 500});
    harness().step(2);
    // Two more frames leave the bullet waiting to be added, so a stopped referee does not even
    // take in new objects.
    EXPECT_TRUE(collision()->getHeroBullets().getPendingAdd().contains(late));
}

TEST_F(CollisionTest, InTheBossRushAKilledBossDropsAPowerUpAndTheRefereeGoesOn) {
    data()->setPlayMode(kModeBoss);
    // Zeros for the gold and the crystals show that the bursts are created without regard to their
    // amount.
    BossPlane* enemy = boss(kite::Rect(-80, -50, 160, 100), 30, 0, 0);
    heroBullet(enemy->getPlane()->getPosition(), 30);
    harness().step(2);
    EXPECT_TRUE(enemy->getKillState());
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(items()[0]->getType(), kItemPowerUp);
    // The killed boss also raises the hero's warning in this mode, and the referee stays on for
    // whatever comes next.
    EXPECT_TRUE(m_hero->getWarning());
    EXPECT_EQ(bursts().size(), 2u); // Even empty ones.
    EXPECT_TRUE(collision()->isCollisionRunning());
}

TEST_F(CollisionTest, InEndlessModeOnlyBossesDropGold) {
    data()->setPlayMode(kModeInfinite);
    plane({100, 500}, kite::Size(60, 40), 10, kPlaneLarge, 5);
    heroBullet({100, 500}, 10);
    harness().step(2);
    // Checked before the boss appears, since the same special pays gold in the other modes and the
    // two bursts counted below must come from the boss alone.
    EXPECT_TRUE(bursts().empty());
    BossPlane* enemy = boss(kite::Rect(-80, -50, 160, 100), 30, 5, 1);
    heroBullet(enemy->getPlane()->getPosition(), 30);
    harness().step(2);
    EXPECT_EQ(bursts().size(), 2u);
}

TEST_F(CollisionTest, TheRunReportCarriesScoreKillsGoldAndDrops) {
    // Both planes score as small ones, but special 1 drops a power-up and special 5 a gold burst,
    // so each drop counter in the report has exactly one cause.
    plane({100, 500}, kite::Size(60, 40), 10, kPlaneSmall, 1);
    plane({300, 500}, kite::Size(60, 40), 10, kPlaneSmall, 5);
    heroBullet({100, 500}, 10);
    heroBullet({300, 500}, 10);
    harness().step(2);
    // Gold collected and gold dropped are reported apart. The 7 added here must show up as gold,
    // while the burst, not yet picked up, counts under gold_dropped.
    data()->addGold(7);
    kite::RunReport report;
    describeCollision(report);
    const std::string json = report.toJson();
    EXPECT_NE(json.find("\"kills\": 2"), std::string::npos) << json;
    EXPECT_NE(json.find("\"score\": " + std::to_string(2 * scoreOf(kPlaneSmall))), std::string::npos) << json;
    EXPECT_NE(json.find("\"gold\": 7"), std::string::npos) << json;
    EXPECT_NE(json.find("\"power_up\": 1"), std::string::npos) << json;
    EXPECT_NE(json.find("\"gold_bursts\": 1"), std::string::npos) << json;
    EXPECT_NE(json.find("\"gold_dropped\": " + std::to_string(data()->getKillGold(kPlaneSmall))),
              std::string::npos)
        << json;
}
