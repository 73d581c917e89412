// Effects from their rows: particle schedules and one-shot animations, skipped particle ids,
// the lifetime (and the lifetimes that keep an effect), and the hit spark of enemy planes.
#include "battle/art/EffectManager.h"

#include "battle/art/Effect.h"
#include "battle/planes/EnemyPlane.h"

#include "battle/PickupFixture.h"

namespace {

// Each test adds its own particle and effect rows, builds an effect from them and steps frames to
// watch what becomes of its children.
class EffectManagerTest : public PickupTest {
protected:
    void SetUp() override {
        PickupTest::SetUp();
        // Needs the base set-up first, which starts the harness whose data dir receives the plist
        // and its picture.
        m_file = writeParticle("fx/spark.plist");
    }

    // The null check does not stop the test, so a failed create is reported and null is handed
    // back to the caller. The effect joins the running scene so that stepping frames drives it.
    EffectManager* show(int effectId, float lifetime, const kite::Vec2& position = kite::Vec2(100, 200)) {
        EffectManager* effect = EffectManager::create(effectId, position, lifetime);
        EXPECT_NE(effect, nullptr);
        if (effect)
            scene()->addChild(effect);
        return effect;
    }

    kite::Node* hitEffectNode() const { return scene()->getChildByTag(GameScene::kHitEffectTag); }

    std::string m_file;
};

TEST_F(EffectManagerTest, BuildsSchedulesAndAnimationsAndSkipsUnknownParticles) {
    writeScene("fx/flash.csb", 10);
    const int system = addParticle(m_file, 0, 1, 5, 1, 4);
    const int animation = addParticle("fx/flash.csb", 2, 0, 0, 0, 9);
    // Ids count from 1, so the table's size plus 50 lies past its last row; the effect row added
    // below goes into another table and cannot make the id valid.
    const int unknown = static_cast<int>(g_particleAttributes.size()) + 50;
    EffectManager* effect = show(addEffect({system, unknown, animation}), 0, kite::Vec2(100, 200));
    EXPECT_TRUE(logs().contains("lists particle " + std::to_string(unknown)));
    // Three ids are listed and the unknown one stands in the middle, so two children show that the
    // build carries on after skipping it.
    ASSERT_EQ(effect->getChildrenCount(), 2u);
    EXPECT_EQ(effect->getPosition(), kite::Vec2(0, 0)) << "the children are placed, not the effect";

    // The child's class tells the two apart: the row of type 0 becomes an Effect, the row of type
    // 2 a plain scene node.
    Effect* schedule = nullptr;
    kite::Node* scene = nullptr;
    for (kite::Node* child : effect->getChildren()) {
        if (auto* e = dynamic_cast<Effect*>(child))
            schedule = e;
        else
            scene = child;
    }
    ASSERT_NE(schedule, nullptr);
    EXPECT_EQ(schedule->getAttributes().id, system);
    EXPECT_EQ(schedule->getLocalZOrder(), 4);
    // The emission point is twice the position passed in, (100, 200) to (200, 400), while the
    // animation node below keeps the position as given.
    EXPECT_EQ(schedule->getEmissionPoint(), kite::Vec2(200, 400));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getPosition(), kite::Vec2(100, 200));

    kite::Node* look = scene->getChildByName("look");
    ASSERT_NE(look, nullptr);
    // 25 frames outlast the 10-frame fade; a looping timeline would be partway through it again
    // and leave the opacity above 0.
    harness().step(25);
    EXPECT_EQ(look->getOpacity(), 0) << "played once: it stays on its last frame";
}

TEST_F(EffectManagerTest, EffectIdsOutsideTheTableMakeNothing) {
    const int rows = static_cast<int>(g_effectAttributes.size());
    // The two ids tried are the nearest invalid ones on either side of the table, whose ids run
    // from 1 to its row count.
    EXPECT_EQ(EffectManager::create(rows + 1, kite::Vec2(), 1), nullptr);
    EXPECT_TRUE(logs().contains("config/Effect.json has no effect " + std::to_string(rows + 1)));
    EXPECT_EQ(EffectManager::create(0, kite::Vec2(), 1), nullptr);
}

TEST_F(EffectManagerTest, EveryBattleEffectListsKnownParticles) {
    for (int id = kEffectExplosion; id <= kEffectBossBar; ++id) {
        SCOPED_TRACE(id);
        EffectManager* effect = EffectManager::create(id, kite::Vec2(), 0);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->getAttributes().id, id);
    }
    EXPECT_FALSE(logs().contains("lists particle"));
}

TEST_F(EffectManagerTest, LifetimeRemovesTheEffectWithEverythingInIt) {
    struct Case {
        float lifetime;
        int presentAt; // Last frame it must still be there.
        int goneBy;    // 0: kept for good.
    };
    // At 60 frames a second 1.0 s ends near frame 60 and 0.3 s near frame 18, so each window
    // leaves two frames either way. 0.02 s still removes the effect, while 0.01 s, zero and
    // negative values keep it.
    const Case cases[] = {
        {1.0f, 58, 62}, {0.3f, 16, 20}, {0.02f, 0, 3}, {0.01f, 300, 0}, {0, 300, 0}, {-1, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lifetime);
        // The references keep the effect and its schedule alive after the scene lets go of them,
        // so the parent and the counter can still be read.
        kite::RefPtr<EffectManager> effect(show(addEffect({addParticle(m_file, 0, 1, 200, 1)}), c.lifetime));
        kite::RefPtr<Effect> schedule(dynamic_cast<Effect*>(effect->getChildren().at(0)));
        ASSERT_NE(schedule, nullptr);
        harness().step(c.presentAt);
        EXPECT_EQ(effect->getParent(), scene());
        if (c.goneBy == 0) {
            // A kept effect is taken out by hand so that it does not run on through the following
            // cases.
            effect->removeFromParent();
            continue;
        }
        harness().step(c.goneBy - c.presentAt);
        EXPECT_EQ(effect->getParent(), nullptr);
        int counter = schedule->getFrameCounter();
        harness().step(5);
        EXPECT_EQ(schedule->getFrameCounter(), counter) << "its schedules stopped with it";
    }
}

TEST_F(EffectManagerTest, HitSparkGoesToTheHitEffectNodeWhenThereIsOne) {
    EffectManager* spark = EffectManager::showHitSpark(kite::Vec2(50, 60), 0.5f);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->getParent(), hitEffectNode());
    EXPECT_EQ(spark->getAttributes().id, kEffectHitSpark);

    // The plain scene has no hit effect node, so no spark can be made. From here on the fixture's
    // scene pointer refers to the replaced scene and must not be used.
    harness().run(kite::Scene::create());
    harness().step();
    EXPECT_EQ(EffectManager::showHitSpark(kite::Vec2(50, 60), 0.5f), nullptr);
}

TEST_F(EffectManagerTest, EnemyPlaneHitShowsOneShortSparkPerPeriod) {
    EnemyPlane* plane = EnemyPlane::create(0);
    // With 1000 hit points the plane survives these hits of 1.
    plane->setPlaneAttributes(addQuietPlane(1000), kEntityEnemy);
    scene()->addChild(plane);
    kite::Node* sparks = hitEffectNode();
    plane->hurt(1, kite::Vec2(70, 80));
    ASSERT_EQ(sparks->getChildrenCount(), 1u);
    auto* spark = dynamic_cast<EffectManager*>(sparks->getChildren().at(0));
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->getAttributes().id, kEffectHitSpark);
    auto* schedule = dynamic_cast<Effect*>(spark->getChildren().at(0));
    ASSERT_NE(schedule, nullptr);
    EXPECT_EQ(schedule->getEmissionPoint(), kite::Vec2(140, 160)) << "at the hit point";
    // No frame passes between the two hits, so the second falls in the same period as the first.
    plane->hurt(1, kite::Vec2(70, 80));
    EXPECT_EQ(sparks->getChildrenCount(), 1u) << "one spark per period";
    harness().step(20); // 0.3 s.
    EXPECT_EQ(sparks->getChildrenCount(), 0u);
    // The holder is empty before this hit, so a count of 0 afterwards means that no spark was
    // added.
    plane->hurt(1, kite::Vec2(0, 0));
    EXPECT_EQ(sparks->getChildrenCount(), 0u) << "no spark at the origin";
}

} // namespace
