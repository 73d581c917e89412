// Particle schedules: systems at frame delay, then every interval frames up to the repeat
// count (at least two systems), the interval-0 and delay-0 corners, and where they emit.
#include "battle/art/Effect.h"

#include "battle/PickupFixture.h"

#include "kite/ParticleSystemQuad.h"

namespace {

// Steps particle emitters frame by frame and compares the frames on which systems start, the
// systems left as children and the end of the schedule with expected values. SetUp writes a
// particle file and keeps its path in m_file. A test adds a table row for that path, or for an
// absent one, and emitter() turns the row into an Effect hung in the scene, where the harness can
// step it.
class EffectTest : public PickupTest {
protected:
    void SetUp() override {
        PickupTest::SetUp();
        m_file = writeParticle("fx/spark.plist");
    }

    // A failed creation is recorded with EXPECT, because ASSERT cannot leave a function that
    // returns a value. The caller then gets null.
    Effect* emitter(int particleId, const kite::Vec2& position = kite::Vec2(30, 40)) {
        Effect* effect = Effect::create(particleId, position);
        EXPECT_NE(effect, nullptr);
        if (effect)
            scene()->addChild(effect);
        return effect;
    }

    static size_t systemsOf(const Effect* effect) {
        size_t n = 0;
        for (kite::Node* child : effect->getChildren())
            if (dynamic_cast<kite::ParticleSystemQuad*>(child))
                ++n;
        return n;
    }

    std::string m_file;
};

// Delay 5, interval 10 and repeat 3 give frames 5, 15 and 25. Repeat 1 still starts two systems,
// at 5 and 15.
TEST_F(EffectTest, SystemsStartOnTheFrameSchedule) {
    struct Case {
        const char* name;
        int type, delay, interval, repeat;
        std::vector<int> frames; // One entry per system started, by frame.
        bool stillUpdating;
    };
    const Case cases[] = {
        {"repeat 3", 0, 5, 10, 3, {5, 15, 25}, false},
        {"repeat 1", 0, 5, 10, 1, {5, 15}, false},
        {"repeat 0", 0, 5, 10, 0, {5, 15}, false},
        {"repeat 4", 0, 1, 3, 4, {1, 4, 7, 10}, false},
        {"interval 0", 0, 5, 0, 3, {5, 5}, true},
        {"interval 0, repeat 5", 0, 5, 0, 5, {5, 5}, true},
        {"delay 0 skips the first", 0, 0, 4, 2, {4}, false},
        {"editor scene rows emit nothing", 1, 5, 10, 3, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Effect* effect = emitter(addParticle(m_file, c.type, c.delay, c.interval, c.repeat));
        std::vector<int> frames;
        for (int frame = 1; frame <= 60; ++frame) {
            // Comparing the count around each step gives one entry per start, so two starts in one
            // frame are kept as {5, 5}.
            int before = effect->getEmissionCount();
            harness().step();
            for (int i = before; i < effect->getEmissionCount(); ++i)
                frames.push_back(frame);
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(systemsOf(effect), c.frames.size());
        EXPECT_EQ(effect->isScheduled(&Effect::updateEffect), c.stillUpdating);
        // A finished schedule stops its counter at the last start, 25 for repeat 3. The case with
        // no frames is still updating, so back() is not called on its empty list.
        EXPECT_EQ(effect->getFrameCounter(), c.stillUpdating ? 60 : c.frames.back());
        effect->removeFromParent();
    }
}

TEST_F(EffectTest, EmitsAtTwiceThePointInsideAHalfScaleNode) {
    const int z = 7;
    Effect* effect = emitter(addParticle(m_file, 0, 1, 10, 1, z), kite::Vec2(30, 40));
    EXPECT_FLOAT_EQ(effect->getScale(), 0.5f);
    EXPECT_EQ(effect->getEmissionPoint(), kite::Vec2(60, 80));
    harness().step();
    ASSERT_EQ(systemsOf(effect), 1u);
    kite::Node* system = effect->getChildren().at(0);
    EXPECT_EQ(system->getPosition(), kite::Vec2(60, 80));
    EXPECT_EQ(system->getLocalZOrder(), z);
    // The half scale cancels the doubling: 60 * 0.5 = 30 and 80 * 0.5 = 40.
    EXPECT_EQ(effect->convertToWorldSpace(system->getPosition()), kite::Vec2(30, 40));
}

TEST_F(EffectTest, SystemsStayAfterTheScheduleEnds) {
    Effect* effect = emitter(addParticle(m_file, 0, 2, 3, 1));
    harness().step(120);
    EXPECT_FALSE(effect->isScheduled(&Effect::updateEffect));
    EXPECT_EQ(systemsOf(effect), 2u) << "left for the effect's own removal";
}

TEST_F(EffectTest, MissingParticleFileKeepsTheSchedule) {
    Effect* effect = emitter(addParticle("particle/effect_test_absent.plist", 0, 2, 3, 3));
    // Starts fall due at frames 2, 5 and 8. Each counts as an emission although no system can be
    // built.
    harness().step(10);
    EXPECT_EQ(effect->getEmissionCount(), 3);
    EXPECT_EQ(systemsOf(effect), 0u);
    // Each missing file is reported once per process.
    EXPECT_LE(logs().count("particle/effect_test_absent.plist"), 1u);
}

TEST_F(EffectTest, ParticleIdsOutsideTheTableMakeNothing) {
    // Ids count from 1, so the row count is itself the last valid id.
    const int rows = static_cast<int>(g_particleAttributes.size());
    EXPECT_EQ(Effect::create(rows + 1, kite::Vec2()), nullptr);
    EXPECT_TRUE(logs().contains("config/Particle.json has no particle " + std::to_string(rows + 1)));
    EXPECT_EQ(Effect::create(0, kite::Vec2()), nullptr);
    Effect* last = Effect::create(rows, kite::Vec2());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getAttributes().id, rows);
}

} // namespace
