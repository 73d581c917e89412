// The screen-wide weapons (bomb area, black hole, bomb sweep, shield bomb), the hero laser's
// stop, the boss rush's power-up and the lock-on marker.
#include "battle/CollisionFixture.h"

#include "battle/pickups/GoldSprite.h"

#include "kite/AudioEngine.h"

#include <algorithm>

namespace {

// Counts the recorded effect calls for one file. The record runs on through a test, so a test that
// wants an exact number clears it first.
int soundsPlayed(const std::string& file) {
    const auto& calls = kite::AudioEngine::getInstance()->getRecordedCalls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&file](const kite::AudioCall& call) {
        return call.what == "playEffect" && call.file == file;
    }));
}

} // namespace

TEST_F(CollisionTest, TheBombClearsItsBandAndEveryBulletAtOnce) {
    // Moves the hero far away from the planes and bullets placed below, so that the kills counted
    // come from the bomb and not from a crash with the hero.
    m_hero->getPlane()->setPosition(-1000, -1000);
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        // The band is a fifth of the 800 high screen per level: 160, 320, 480 and 640. The plane
        // at reach - 1 must die and the one exactly at reach must live, so the limit itself is
        // outside.
        const float reach = 800 * 0.2f * static_cast<float>(level + 1);
        EnemyPlane* inside = plane({100, reach - 1}, kite::Size(60, 40), 1000);
        EnemyPlane* onTheLine = plane({250, reach}, kite::Size(60, 40), 1000);
        // At 790 this bullet is above the reach of every level tested. It still has to go, since
        // the band limits the planes and not the bullets.
        kite::RefPtr<Bullet> high = enemyBullet({400, 790});
        kite::RefPtr<Bullet> low = enemyBullet({400, 10});
        // New planes and bullets are live only after a frame; the bomb has to find them in the
        // live lists.
        harness().step();
        // The kill number grows from level to level, so it is noted here and the difference is
        // checked.
        const int kills = data()->getKillNum();
        collision()->bombArea(level);
        // Settled within the call: rewarded, and gone from the scene.
        EXPECT_TRUE(inside->getKillState());
        EXPECT_EQ(data()->getKillNum() - kills, 1);
        EXPECT_FALSE(onTheLine->getKillState());
        EXPECT_EQ(high->getParent(), nullptr);
        EXPECT_EQ(low->getParent(), nullptr);
        EXPECT_TRUE(collision()->getEnemyBullets().getLive().empty());
        // The pass goes on afterwards.
        heroBullet({250, reach}, 10);
        harness().step();
        EXPECT_EQ(onTheLine->getHP(), 990);
        // The survivor has to leave before the next level. It stands at 160 after level 0, which
        // is inside the 320 of level 1, and would be counted there as a second kill.
        onTheLine->stopShooting();
        collision()->removeEnemyPlane(onTheLine);
        harness().step();
    }
}

TEST_F(CollisionTest, TheBombHurtsBossesWithItsPower) {
    BossPlane* enemy = boss(kite::Rect(-80, -50, 160, 100), 100000);
    collision()->bombArea(0);
    EXPECT_EQ(enemy->getHP(), 100000 - data()->getBombPower());
    // Hit points equal to the bomb's power come out at exactly zero, and zero is enough to kill.
    BossPlane* weak = boss(kite::Rect(-80, -50, 160, 100), data()->getBombPower());
    collision()->bombArea(0);
    EXPECT_TRUE(weak->getKillState()); // Settled within the call.
}

TEST_F(CollisionTest, TheBlackHoleSwallowsPlanesAfterASecondAndBulletsAtOnce) {
    EnemyPlane* left = plane({60, 700}, kite::Size(60, 40), 1000, kPlaneSmall, 1);
    EnemyPlane* right = plane({420, 300}, kite::Size(60, 40), 1000, kPlaneLarge);
    kite::RefPtr<Bullet> shot = enemyBullet({200, 100});
    harness().step();
    collision()->blackHole();
    // The call itself only condemns the bullet; the next frame's settlement takes it out of the
    // scene.
    EXPECT_TRUE(collision()->getEnemyBullets().getPendingRemoval().contains(shot));
    harness().step();
    EXPECT_EQ(shot->getParent(), nullptr);
    // About half a second into the pull: the plane is already shrinking but must still be alive.
    harness().step(30);
    EXPECT_FALSE(left->getKillState());
    EXPECT_LT(left->getPlane()->getScale(), 1.0f);
    // 1 + 30 + 35 = 66 frames since the call, a little more than one second at 60 frames a second.
    harness().step(35);
    const kite::Vec2 centre(240, 400);
    EXPECT_TRUE(left->getKillState());
    EXPECT_TRUE(right->getKillState());
    EXPECT_EQ(data()->getKillNum(), 2);
    // One small and one large plane were swallowed, so the score is the sum of one reward of each
    // kind.
    EXPECT_EQ(data()->getScorePerT(), data()->getPara().small_score + data()->getPara().large_score);
    // They die at the centre, shrunk and turned once.
    EXPECT_EQ(left->getPlane()->getPosition(), centre);
    EXPECT_EQ(right->getPlane()->getPosition(), centre);
    EXPECT_NEAR(left->getPlane()->getScale(), CollisionManager::kBlackHoleScale, 1e-4f);
    EXPECT_NEAR(right->getPlane()->getRotation(), CollisionManager::kBlackHoleTurn, 1e-3f);
    EXPECT_EQ(items().size(), 1u);
    EXPECT_EQ(explosions().size(), 2u);
}

TEST_F(CollisionTest, TheBlackHoleHurtsBossesAndSetsOffThreeBlastsInsideThem) {
    BossPlane* enemy = boss(kite::Rect(-80, -50, 160, 100), 100000);
    // The rectangle is read before the call, so the blast points are checked against where the
    // boss stood when they were chosen.
    const kite::Rect area = enemy->getCollideRect();
    collision()->blackHole();
    EXPECT_EQ(enemy->getHP(), 100000 - data()->getBombPower());
    ASSERT_EQ(collision()->getBlackHolePoints().size(), 3u);
    for (const kite::Vec2& point : collision()->getBlackHolePoints())
        EXPECT_TRUE(area.containsPoint(point));
    int shown = 0;
    // 70 frames reach past the last blast at 0.9 s (frame 54) and end before the first, begun at
    // frame 18, has lasted its second. The number shown can therefore only rise within the loop.
    for (int frame = 0; frame < 70; ++frame) {
        harness().step();
        const int now = static_cast<int>(explosions().size());
        EXPECT_GE(now, shown);
        shown = std::max(shown, now);
    }
    // 0.3, 0.6 and 0.9 s after; each lasts a second, so all three show at the end.
    EXPECT_EQ(shown, 3);
}

TEST_F(CollisionTest, TheBombSweepTakesEverythingBelowItsReach) {
    EnemyPlane* bomber = EnemyPlane::create(0);
    bomber->setPlaneAttributes(addQuietPlane(), kEntityNone);
    bomber->getPlane()->setPosition(240, 300);
    scene()->addChild(bomber);
    // With the bomber at 300 the sweep ends at 400, and the limit is outside: 399 and 399.5 are
    // taken, 400 is spared.
    EnemyPlane* below = plane({100, 399}, kite::Size(60, 40), 1000);
    EnemyPlane* above = plane({100, 400}, kite::Size(60, 40), 1000);
    kite::RefPtr<Bullet> under = enemyBullet({300, 399.5f});
    kite::RefPtr<Bullet> over = enemyBullet({300, 400});
    collision()->setBomb2Plane(bomber);
    EXPECT_TRUE(collision()->isBombSweepOn());
    // The first frame already removes the bullet, but the plane is merely condemned in it. Its
    // kill is settled by the frame after, which is why the test steps twice.
    harness().step();
    EXPECT_EQ(under->getParent(), nullptr); // At once.
    EXPECT_NE(over->getParent(), nullptr);
    EXPECT_TRUE(isCondemned(below));
    EXPECT_FALSE(isCondemned(above));
    harness().step();
    EXPECT_TRUE(below->getKillState());
    EXPECT_EQ(data()->getKillNum(), 1);
    collision()->clearBomb2Plane();
    EXPECT_FALSE(collision()->isBombSweepOn());
    EXPECT_EQ(collision()->getBombSweepPlane(), nullptr);
    // The bomber moves up after the sweep was cleared. The bullet and the plane at 400 must stay
    // untouched, so its position no longer matters.
    bomber->getPlane()->setPosition(240, 700);
    harness().step(2);
    EXPECT_NE(over->getParent(), nullptr);
    EXPECT_FALSE(above->getKillState());
}

TEST_F(CollisionTest, TheShieldBombTurnsEveryEnemyBulletIntoGoldAndTakesTheFrame) {
    // The hero gets exactly one shield, so using it leaves zero and the shield must disappear from
    // the hero.
    setShields(1);
    m_hero = freshHero();
    kite::AudioEngine::getInstance()->clearRecordedCalls();
    EnemyPlane* enemy = plane({240, 500}, kite::Size(60, 40), 100);
    for (const kite::Vec2& p : {kite::Vec2(30, 40), kite::Vec2(400, 700), kite::Vec2(100, 300)})
        enemyBullet(p);
    harness().step();

    // The request takes the shield and plays the sound at once; the blast and the gold come with
    // the next frame's pass.
    collision()->setShieldBomb();
    EXPECT_EQ(data()->getShield(), 0);
    EXPECT_TRUE(collision()->isShieldBombRequested());
    EXPECT_FALSE(m_hero->isShieldShown());
    EXPECT_EQ(soundsPlayed("sound/shieldBomb.ogg"), 1);
    // Added between the request and the frame. In an ordinary frame this bullet would be taken in
    // and hit the plane; here it must still be waiting afterwards.
    heroBullet({240, 500}, 30);
    harness().step();
    kite::Node* blast = collision()->getEffectHolder()->getChildByTag(CollisionManager::kShieldBombTag);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->getLocalZOrder(), CollisionManager::kShieldBombZ);
    EXPECT_EQ(blast->getPosition(), heroAt());
    for (const char* glow : {"Sprite_3", "Sprite_4"}) {
        auto* sprite = dynamic_cast<kite::Sprite*>(blast->findChildRecursive(glow));
        ASSERT_NE(sprite, nullptr) << glow;
        EXPECT_EQ(sprite->getBlendFunc(), kite::BlendFunc::ADDITIVE) << glow;
    }
    EXPECT_TRUE(collision()->getEnemyBullets().getLive().empty());
    EXPECT_EQ(collision()->getGoldDropped(), 3);
    // The frame is the shield bomb's: the new hero bullet has not even joined.
    EXPECT_EQ(enemy->getHP(), 100);
    EXPECT_EQ(collision()->getHeroBullets().getPendingAdd().size(), 1u);
    // The ordinary pass is back: the waiting bullet joins and hits, 100 - 30 = 70.
    harness().step();
    EXPECT_EQ(enemy->getHP(), 70);
    harness().step(60);
    EXPECT_EQ(collision()->getEffectHolder()->getChildByTag(CollisionManager::kShieldBombTag), nullptr);
}

TEST_F(CollisionTest, TheShieldShowsWhileShieldsAreLeft) {
    setShields(2);
    m_hero = freshHero();
    collision()->setShieldBomb();
    EXPECT_EQ(data()->getShield(), 1);
    EXPECT_TRUE(m_hero->isShieldShown());
    // Using one shield while another is left sets the shield's hit points to the upgrade's value
    // plus the base of this hero.
    EXPECT_EQ(data()->getShieldHP(),
              data()->getStrongValue(kStrongShield) + m_hero->getAttributes().shield_base);
}

TEST_F(CollisionTest, ShieldBombedBulletsBecomeSmallCrystalsWhereTheyWere) {
    m_hero->getPlane()->setPosition(-5000, -5000); // Nothing homes in yet.
    kite::RefPtr<Bullet> shot = enemyBullet({123, 456});
    harness().step();
    setShields(1);
    collision()->setShieldBomb();
    harness().step();
    std::vector<GoldSprite*> crystals;
    // The holder has the blast as a child too, so the crystals are picked out by their type.
    for (kite::Node* child : collision()->getEffectHolder()->getChildren())
        if (auto* crystal = dynamic_cast<GoldSprite*>(child))
            crystals.push_back(crystal);
    ASSERT_EQ(crystals.size(), 1u);
    EXPECT_EQ(crystals[0]->getCrystalType(), GoldSprite::kSmallCrystal);
    // Compares the start point and not the position, which makes the check independent of how far
    // the crystal has moved.
    EXPECT_EQ(crystals[0]->getStartPoint(), kite::Vec2(123, 456));
    EXPECT_EQ(shot->getParent(), nullptr);
}

TEST_F(CollisionTest, TheLaserStopsUnderTheLowestTargetThatSpansItAndHurtsIt) {
    const kite::Vec2 foot(240, 100);
    // No target: the top of the screen.
    EXPECT_EQ(collision()->getLaserUpValue(foot, 10), 800);
    // The result is stored in the game data as well as returned, and the two have to agree.
    EXPECT_EQ(data()->getLaserUpValue(), 800);

    // The fractions in 600.7 and 400.9 are there to show that the stop is cut to a whole number
    // and not rounded.
    EnemyPlane* high = plane({240, 600.7f}, kite::Size(60, 40), 100);
    EnemyPlane* low = plane({250, 400.9f}, kite::Size(60, 40), 100);
    // 270 - 60 / 2 = 240, exactly the beam. At 300 this plane would be the lowest target, so
    // leaving it unhurt proves that the edge does not count as spanned.
    EnemyPlane* edge = plane({270, 300}, kite::Size(60, 40), 100);       // Its left edge is the beam.
    // Its box runs from 90 to 130 and the foot is at 100, so the beam starts inside it and must
    // pass it by.
    EnemyPlane* straddling = plane({240, 110}, kite::Size(60, 40), 100); // Not wholly above the foot.
    harness().step();
    EXPECT_EQ(collision()->getLaserUpValue(foot, 10), 400); // trunc(400.9).
    EXPECT_EQ(low->getHP(), 90);
    EXPECT_EQ(high->getHP(), 100);
    EXPECT_EQ(edge->getHP(), 100);
    EXPECT_EQ(straddling->getHP(), 100);
    // Every call is a frame of damage; the killing one condemns.
    for (int i = 0; i < 8; ++i)
        collision()->getLaserUpValue(foot, 10);
    EXPECT_EQ(low->getHP(), 10);
    // The tenth hit: 100 - 10 - 8 * 10 leaves 10, and this call uses it up. The plane is
    // condemned, and once a frame has settled that, the beam reaches the next plane at
    // trunc(600.7) = 600.
    collision()->getLaserUpValue(foot, 10);
    EXPECT_TRUE(isCondemned(low));
    harness().step();
    EXPECT_EQ(collision()->getLaserUpValue(foot, 10), 600);
    EXPECT_EQ(high->getHP(), 90);
}

TEST_F(CollisionTest, ABossNearerThanThePlanesTakesTheLaser) {
    BossPlane* enemy = boss(kite::Rect(-80, -50, 160, 100), 1000);
    placeBoss(enemy, kite::Vec2(240, 500));
    EnemyPlane* above = plane({240, 700}, kite::Size(60, 40), 100);
    EnemyPlane* under = plane({240, 300}, kite::Size(60, 40), 100);
    harness().step();
    // From a foot at 100 the plane at 300 is nearer than the boss at 500, so the plane stops the
    // beam and takes the damage.
    EXPECT_EQ(collision()->getLaserUpValue({240, 100}, 10), 300);
    EXPECT_EQ(under->getHP(), 90);
    // Above the low plane the boss is the nearest: its rectangle's middle.
    EXPECT_EQ(collision()->getLaserUpValue({240, 330}, 10), 500);
    EXPECT_EQ(enemy->getHP(), 990);
    EXPECT_EQ(above->getHP(), 100);
}

TEST_F(CollisionTest, BossesDropPowerUpsWhereTheyAsk) {
    collision()->addPowerItem({100, 600});
    // The item is there without a frame in between, so the drop happens inside the call.
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(items()[0]->getType(), kItemPowerUp);
    EXPECT_EQ(items()[0]->getPosition(), kite::Vec2(100, 600));
    EXPECT_EQ(items()[0]->getLocalZOrder(), CollisionManager::kDropZ);
    EXPECT_EQ(collision()->getDropCount(kItemPowerUp), 1);
}

TEST_F(CollisionTest, TheCampaignMarksThePlaneNearestTheHeroEveryTwoSeconds) {
    // The marker is attached to the plane's inner sprite, so the number of that sprite's children
    // tells whether the plane is marked.
    const auto markers = [](EnemyPlane* enemy) { return enemy->getPlane()->getChildrenCount(); };
    for (SceneID id : {kSceneBattle, kSceneMenu}) {
        SCOPED_TRACE(testing::Message() << "scene " << id);
        data()->setSceneID(id);
        // The manager is taken out of the scene and replaced after the scene id was set, so that
        // the new one starts its two seconds under that id.
        collision()->removeFromParent();
        CollisionManager::purge();
        scene()->addChild(collision(), GameScene::kCollisionZ);
        EnemyPlane* far = plane({60, 600});
        EnemyPlane* near = plane({260, 700});
        EnemyPlane* dying = plane({240, 650}, kite::Size(60, 40), 1);
        // Ten points against one hit point: this plane is shot down long before the marker is due
        // and must not be chosen.
        heroBullet({240, 650}, 10);
        // 119 frames are just short of two seconds, so nothing is marked yet. Three more frames
        // cross the limit.
        harness().step(119);
        EXPECT_EQ(markers(near), 0u);
        harness().step(3);
        EXPECT_EQ(markers(near), id == kSceneBattle ? 1u : 0u);
        EXPECT_EQ(markers(far), 0u);
        EXPECT_EQ(markers(dying), 0u);
        // Retires both planes, so they cannot be marked or counted as nearer targets in the round
        // for the other scene id.
        for (EnemyPlane* enemy : {far, near}) {
            enemy->stopShooting();
            collision()->removeEnemyPlane(enemy);
        }
    }
}
