// Gold crystals: the spread counted in frames, the homing with its growing pull, and the
// pay-out on arrival (gold by crystal type, one crystal score each, the sound, the glow).
#include "battle/pickups/GoldSprite.h"

#include "battle/PickupFixture.h"

#include "kite/AudioEngine.h"

namespace {

// Runs gold crystals through a live scene one frame at a time and checks where they fly and what
// they pay. The tests create a crystal through the factory, add it to the scene, and let it spread
// and then home on the hero until it removes itself on arrival. Gold, score and recorded sounds
// build up in shared state, so the checks compare them with values taken before the flight. A test
// that reads a crystal after its arrival must hold its own reference, because the scene has let go
// of it by then.
class GoldSpriteTest : public PickupTest {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A refused
    // crystal comes back as null and is not added. The plain pointer holds no reference, so wrap
    // it in a RefPtr to read it after removal.
    GoldSprite* burst(const kite::Vec2& start, const kite::Vec2& burstPoint, int type = 2, int shares = 1) {
        GoldSprite* crystal = GoldSprite::createGold(start, burstPoint, type, shares);
        EXPECT_NE(crystal, nullptr);
        if (crystal)
            scene()->addChild(crystal);
        return crystal;
    }

    // Counts over the whole recorded list, so a caller that wants the sounds of one crystal
    // subtracts an earlier count.
    static size_t goldSounds() {
        size_t n = 0;
        for (const kite::AudioCall& call : kite::AudioEngine::getInstance()->getRecordedCalls())
            if (call.what == "playEffect" && call.file == "sound/getGold.ogg")
                ++n;
        return n;
    }
};

TEST_F(GoldSpriteTest, SpreadsAHundredthOfTheWayPerFrameToAboutHalfway) {
    GoldSprite* crystal = burst(kite::Vec2(100, 100), kite::Vec2(300, 500));
    EXPECT_EQ(crystal->getPosition(), kite::Vec2(100, 100));
    // The burst point lies 200 right and 400 up, so a hundredth of the way is 2 and 4 units per
    // frame; frame 50 ends at (200, 300), halfway.
    for (int frame = 1; frame <= 50; ++frame) {
        harness().step();
        ASSERT_FALSE(crystal->isHoming()) << frame;
        EXPECT_NEAR(crystal->getPositionX(), 100 + 2.0f * frame, 0.01f) << frame;
        EXPECT_NEAR(crystal->getPositionY(), 100 + 4.0f * frame, 0.01f) << frame;
    }
    stepUntil([&] { return crystal->isHoming(); }, 3);
    EXPECT_TRUE(crystal->isHoming()) << "the spread ends after about 50 frames";
    // The tolerance allows one extra spread step of 2 and 4 units, plus rounding.
    EXPECT_NEAR(crystal->getPositionX(), 200, 2.1f);
    EXPECT_NEAR(crystal->getPositionY(), 300, 4.1f);
}

TEST_F(GoldSpriteTest, HomingPullGrowsByAThousandthPerFrame) {
    placeHero(kite::Vec2(5000, 100));
    // Start and burst point coincide, so the spread goes nowhere and homing begins at x = 100,
    // level with the hero; the distance is then a plain difference in x.
    GoldSprite* crystal = burst(kite::Vec2(100, 100), kite::Vec2(100, 100));
    stepUntil([&] { return crystal->isHoming(); }, 60);
    ASSERT_TRUE(crystal->isHoming());
    EXPECT_FLOAT_EQ(crystal->getPull(), GoldSprite::kStartPull);
    float pull = GoldSprite::kStartPull;
    for (int frame = 0; frame < 10; ++frame) {
        float before = 5000 - crystal->getPositionX();
        harness().step();
        float after = 5000 - crystal->getPositionX();
        // The move uses the pull from before this frame's growth, which is why the expected pull
        // is raised after this check.
        EXPECT_NEAR(after, before * (1 - pull), 0.01f) << frame;
        pull += GoldSprite::kPullGrowth;
        EXPECT_NEAR(crystal->getPull(), pull, 1e-5f);
    }
}

TEST_F(GoldSpriteTest, HomesInWhereverTheHeroGoes) {
    placeHero(kite::Vec2(400, 700));
    GoldSprite* crystal = burst(kite::Vec2(100, 100), kite::Vec2(150, 100));
    stepUntil([&] { return crystal->isHoming(); }, 60);
    harness().step(5);
    placeHero(kite::Vec2(20, 20));
    // Keeps the crystal alive once it leaves the scene, so its parent and last position can still
    // be read.
    kite::RefPtr<GoldSprite> keep(crystal);
    int gold = data()->getGold();
    stepUntil([&] { return crystal->getParent() == nullptr; }, 600);
    EXPECT_EQ(crystal->getParent(), nullptr);
    EXPECT_EQ(data()->getGold(), gold + 1);
    kite::Vec2 left = kite::Vec2(20, 20) - crystal->getPosition();
    EXPECT_LT(left.x * left.x + left.y * left.y, GoldSprite::kCollectDistanceSq);
}

TEST_F(GoldSpriteTest, ArrivalPaysTheTypesGoldAndScoresOnce) {
    struct Case {
        int type;
        int shares;
        int gold;
    };
    // Gold is the type's value times the shares: type 3 with 2 shares pays 30 * 2 = 60. The score
    // follows the shares alone, so that case scores twice gold_score.
    const Case cases[] = {{2, 1, 1}, {3, 1, 30}, {1, 1, 30}, {2, 4, 4}, {3, 2, 60}};
    const int goldScore = data()->getPara().gold_score;
    placeHero(kite::Vec2(240, 400));
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " x " + std::to_string(c.shares));
        int gold = data()->getGold();
        int score = data()->getScore();
        size_t sounds = goldSounds();
        kite::RefPtr<GoldSprite> crystal(burst(kite::Vec2(240, 300), kite::Vec2(240, 200), c.type, c.shares));
        EXPECT_EQ(crystal->getGoldValue(), c.gold);
        stepUntil([&] { return crystal->getParent() == nullptr; }, 600);
        ASSERT_EQ(crystal->getParent(), nullptr);
        EXPECT_EQ(data()->getGold() - gold, c.gold);
        EXPECT_EQ(data()->getScore() - score, c.shares * goldScore);
        EXPECT_EQ(goldSounds() - sounds, 1u);
        harness().step(30);
        EXPECT_EQ(data()->getGold() - gold, c.gold) << "paid once";
    }
}

TEST_F(GoldSpriteTest, CrystalWithinReachStillSpreadsBeforeItPays) {
    placeHero(kite::Vec2(240, 400));
    int gold = data()->getGold();
    GoldSprite* crystal = burst(kite::Vec2(240, 400), kite::Vec2(240, 420));
    // After 45 frames the crystal is still spreading, at y = 400 + 45 * 0.2 = 409, just 9 units
    // from the hero.
    harness().step(45);
    EXPECT_EQ(data()->getGold(), gold);
    EXPECT_EQ(crystal->getParent(), scene());
    stepUntil([&] { return data()->getGold() != gold; }, 10);
    EXPECT_EQ(data()->getGold(), gold + 1);
}

TEST_F(GoldSpriteTest, ArrivalLightsTheHerosGlowAndMutedGameStaysSilent) {
    hero()->setAttributes(1, false);
    placeHero(kite::Vec2(240, 400));
    // changeMuteState toggles, so calling it on a game that is already muted would turn the sound
    // back on.
    if (!data()->getMuteState())
        data()->changeMuteState();
    burst(kite::Vec2(240, 300), kite::Vec2(240, 300));
    stepUntil([&] { return hero()->isGoldEffectOn(); }, 120);
    EXPECT_TRUE(hero()->isGoldEffectOn());
    EXPECT_EQ(goldSounds(), 0u);
}

TEST_F(GoldSpriteTest, TypesWithoutARowAndEmptySharesAreRefused) {
    // Types count from 1, so the valid range is 1 to rows: 0 and rows + 1 fall just outside it,
    // and rows is the last one accepted.
    const int rows = static_cast<int>(g_goldAttributes.size());
    EXPECT_EQ(GoldSprite::createGold(kite::Vec2(), kite::Vec2(), 0), nullptr);
    EXPECT_EQ(GoldSprite::createGold(kite::Vec2(), kite::Vec2(), rows + 1), nullptr);
    EXPECT_TRUE(logs().contains("config/Gold.json has no crystal type " + std::to_string(rows + 1)));
    EXPECT_EQ(GoldSprite::createGold(kite::Vec2(), kite::Vec2(), 2, 0), nullptr);
    GoldSprite* last = GoldSprite::createGold(kite::Vec2(), kite::Vec2(), rows);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getAttributes().id, rows);
}

TEST_F(GoldSpriteTest, MissingCrystalArtStillFlies) {
    GoldSprite* crystal = burst(kite::Vec2(100, 100), kite::Vec2(200, 100));
    ASSERT_EQ(crystal->getChildrenCount(), 1u) << "an empty stand-in for the missing frame";
    harness().step();
    EXPECT_NEAR(crystal->getPositionX(), 101, 0.01f);
}

} // namespace
