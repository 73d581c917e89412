// Particle Designer plists: the keys read (and the errors for missing ones), emission
// at the file's rate on fixed frames, a stream of its own that leaves the game's random
// stream alone, the three position types, embedded textures, and the quads drawn.
#include "AssetFixture.h"

#include "kite/Director.h"
#include "kite/ParticleSystemQuad.h"
#include "kite/Random.h"
#include "kite/Scene.h"

#include <zlib.h>

#include <map>

namespace kite::testing {
namespace {

using Keys = std::map<std::string, std::string>;

// `std::to_string` writes six decimals, so 0.5 becomes "0.500000"; smaller differences are lost.
std::string real(float v) {
    return "<real>" + std::to_string(v) + "</real>";
}

std::string integer(int v) {
    return "<integer>" + std::to_string(v) + "</integer>";
}

std::string string(const std::string& v) {
    return "<string>" + v + "</string>";
}

// A gravity emitter: 10 particles living 2 s (5 per second), straight up at 60 with
// gravity -30, from size 8 to 4, additive.
Keys gravityKeys() {
    // Values are stored with their XML tag already around them, so a test can swap in another type
    // as well as another number, such as a string for `angle`.
    Keys keys = {
        {"maxParticles", integer(10)},
        {"duration", real(-1)},
        {"emitterType", integer(0)},
        {"particleLifespan", real(2)},
        {"particleLifespanVariance", real(0)},
        {"angle", real(90)},
        {"angleVariance", real(0)},
        {"speed", real(60)},
        {"speedVariance", real(0)},
        {"gravityx", real(0)},
        {"gravityy", real(-30)},
        {"radialAcceleration", real(0)},
        {"tangentialAcceleration", real(0)},
        {"sourcePositionVariancex", real(0)},
        {"sourcePositionVariancey", real(0)},
        {"startParticleSize", real(8)},
        {"startParticleSizeVariance", real(0)},
        {"finishParticleSize", real(4)},
        {"rotationStart", real(0)},
        {"rotationEnd", real(90)},
        {"blendFuncSource", integer(770)},
        {"blendFuncDestination", integer(1)},
        {"textureFileName", string("spark.png")},
    };
    // The start colour is (1, 0.5, 0.25, 1) and the finish colour all zero, so particles darken
    // and fade out together over their life.
    const char* channels[] = {"Red", "Green", "Blue", "Alpha"};
    const float start[] = {1, 0.5f, 0.25f, 1};
    for (int i = 0; i < 4; ++i) {
        keys[std::string("startColor") + channels[i]] = real(start[i]);
        keys[std::string("finishColor") + channels[i]] = real(0);
    }
    return keys;
}

// Packs three bytes into 24 bits and writes them as four digits of 6 bits. Bytes missing at the
// end count as zero and their digits become '='. The single byte 0x4d gives 19 and 16, so "TQ==".
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= bytes[i + 2];
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// Compresses in one call, which works because the buffer is sized from `deflateBound` for the
// whole input.
std::vector<uint8_t> gzip(const std::vector<uint8_t>& bytes) {
    z_stream stream{};
    // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer in place of
    // its own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&stream, bytes.size()) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case, so it is cut to the bytes really written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

class ParticleSystemTest : public AssetFixture {
protected:
    // The tests add their systems to the running scene, so a scene is started and stepped once
    // before any of them asks for it.
    ParticleSystemTest() {
        writePng("particle/spark.png", 8, 8);
        m_harness.run(Scene::create());
        m_harness.step();
    }

    void writeParticle(const std::string& name, const Keys& keys) {
        std::string body;
        for (const auto& entry : keys)
            body += "<key>" + entry.first + "</key>" + entry.second;
        writeFile(name, plist(body));
    }

    // Writes the keys over the same file each time and loads it again. The result is null when the
    // file is refused, which the broken-file cases rely on.
    ParticleSystemQuad* make(const Keys& keys) {
        writeParticle("particle/test.plist", keys);
        return ParticleSystemQuad::create("particle/test.plist");
    }

    Scene* scene() const { return Director::getInstance()->getRunningScene(); }
};

TEST_F(ParticleSystemTest, ReadsTheGravityEmitterKeys) {
    writeParticle("particle/test.plist", gravityKeys());
    FileResult<ParticleConfig> config = ParticleSystem::loadConfig("particle/test.plist");
    ASSERT_TRUE(config.ok()) << config.error;
    const ParticleConfig& c = config.value;
    EXPECT_EQ(c.maxParticles, 10);
    EXPECT_EQ(c.mode, ParticleConfig::Mode::GRAVITY);
    EXPECT_FLOAT_EQ(c.life, 2);
    // The file holds no rate. It follows from the cap and the lifespan: 10 particles / 2 s = 5 per
    // second, which keeps the system full without passing the cap.
    EXPECT_FLOAT_EQ(c.emissionRate, 5);
    EXPECT_EQ(c.gravity, Vec2(0, -30));
    EXPECT_FLOAT_EQ(c.speed, 60);
    EXPECT_FLOAT_EQ(c.endSize, 4);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0);
    EXPECT_FLOAT_EQ(c.endSpin, 90);
    // The factors 770 and 1 in the file have to come out as this pair.
    EXPECT_EQ(c.blend, BlendFunc::ADDITIVE);

    ParticleSystemQuad* system = ParticleSystemQuad::create("particle/test.plist");
    ASSERT_NE(system, nullptr);
    // The plist says "spark.png", yet the cache key is "particle/spark.png": the picture is looked
    // up beside the plist.
    EXPECT_EQ(system->getTexture(), TextureCache::getInstance()->getTextureForKey("particle/spark.png"));
}

TEST_F(ParticleSystemTest, RadiusModeNeedsItsOwnKeysInsteadOfGravity) {
    // Taking out the gravity-mode keys proves that radius mode does not ask for them.
    Keys keys = gravityKeys();
    for (const char* key : {"speed", "gravityx", "gravityy"})
        keys.erase(key);
    keys["emitterType"] = integer(1);
    keys["maxRadius"] = real(50);
    keys["minRadius"] = real(10);
    keys["rotatePerSecond"] = real(90);
    writeParticle("particle/test.plist", keys);
    FileResult<ParticleConfig> config = ParticleSystem::loadConfig("particle/test.plist");
    ASSERT_TRUE(config.ok()) << config.error;
    EXPECT_EQ(config.value.mode, ParticleConfig::Mode::RADIUS);
    EXPECT_FLOAT_EQ(config.value.startRadius, 50);
    EXPECT_FLOAT_EQ(config.value.endRadius, 10);

    // Radius mode circles in from the start radius: after one step at 90 degrees per
    // second the particle is still about 50 away.
    ParticleSystemQuad* system = make(keys);
    ASSERT_NE(system, nullptr);
    scene()->addChild(system);
    // Half a second at 5 per second. The first particle comes at about 0.2 s and is then about 0.3
    // s old; its radius falls by (50 - 10) / 2 = 20 a second, so it stands near 44.
    m_harness.step(30);
    ASSERT_GE(system->getParticleCount(), 1u);
    // The position is measured from the emitter, so its length is the current radius.
    float radius = system->getParticles()[0].pos.length();
    EXPECT_LT(radius, 50);
    EXPECT_GT(radius, 10);
}

TEST_F(ParticleSystemTest, BrokenFilesNameTheFileAndTheKey) {
    struct Case {
        std::vector<std::string> remove;
        Keys set;
        std::string says;
    };
    // Each case drops the keys in `remove`, then writes those in `set`. The last case needs the
    // picture file to be absent, as the message must be about the embedded data.
    const Case cases[] = {
        {{"maxParticles"}, {}, "'particle/test.plist': missing key 'maxParticles'"},
        {{"speed"}, {}, "missing key 'speed'"},
        {{"startColorAlpha"}, {}, "missing key 'startColorAlpha'"},
        {{}, {{"blendFuncSource", integer(774)}}, "key 'blendFuncSource' holds blend factor 774"},
        {{}, {{"emitterType", integer(2)}}, "key 'emitterType' is 2"},
        {{}, {{"maxParticles", integer(0)}}, "key 'maxParticles' is 0"},
        {{}, {{"angle", string("up")}}, "key 'angle' is not a number ('up')"},
        {{"textureFileName"}, {}, "missing key 'textureFileName'"},
        {{}, {{"textureFileName", string("absent.png")}}, "absent.png"},
        {{},
         {{"textureFileName", string("absent.png")}, {"textureImageData", string("%%%")}},
         "key 'textureImageData': embedded image: not base64"},
    };
    for (const Case& c : cases) {
        // A fresh copy per case, so that one case's damage does not carry over into the next.
        Keys keys = gravityKeys();
        for (const std::string& key : c.remove)
            keys.erase(key);
        for (const auto& entry : c.set)
            keys[entry.first] = entry.second;
        m_logs.clear();
        EXPECT_EQ(make(keys), nullptr) << c.says;
        EXPECT_TRUE(m_logs.contains(c.says)) << (m_logs.lines().empty() ? "no log" : m_logs.lines()[0]);
    }
    m_logs.clear();
    EXPECT_EQ(ParticleSystemQuad::create("particle/none.plist"), nullptr);
    EXPECT_TRUE(m_logs.contains("particle/none.plist"));
}

TEST_F(ParticleSystemTest, EmitsAtTheFileRateOnFixedFrames) {
    ParticleSystemQuad* system = make(gravityKeys());
    ASSERT_NE(system, nullptr);
    scene()->addChild(system);
    EXPECT_EQ(system->getParticleCount(), 0u);
    m_harness.step(30); // 0.5 s at 5 per second.
    // 0.5 s x 5 = 2.5, and the half particle is still waiting: counts round down.
    EXPECT_EQ(system->getParticleCount(), 2u);
    m_harness.step(40); // 1.17 s.
    // 70 frames x 5 / 60 = 5.83, so five.
    EXPECT_EQ(system->getParticleCount(), 5u);
    m_harness.step(60); // 2.17 s: the first particle has lived its 2 s.
    EXPECT_EQ(system->getParticleCount(), 10u);
    // The cap holds while old particles die and new ones take their place.
    size_t most = 0;
    for (int frame = 0; frame < 300; ++frame) {
        m_harness.step();
        most = std::max(most, system->getParticleCount());
    }
    EXPECT_EQ(most, 10u);
    // Allows for one particle having died with its replacement not yet due.
    EXPECT_GE(system->getParticleCount(), 9u);

    // Each particle flies straight up, slowing by gravity, shrinking and fading.
    for (const ParticleSystem::Particle& p : system->getParticles()) {
        // Lifespan has no variance here, so the age follows from the time left. At age 1 a
        // particle should rise at 30, measure 6 and have alpha 0.5.
        float age = 2 - p.timeToLive;
        EXPECT_NEAR(p.pos.x, 0, 1e-3);
        // The margin of 0.6 leaves room for one frame of gravity, 30 / 60 = 0.5.
        EXPECT_NEAR(p.dir.y, 60 - 30 * age, 0.6);
        EXPECT_NEAR(p.size, 8 - 2 * age, 0.1);
        EXPECT_NEAR(p.color.a, 1 - age / 2, 0.02);
    }
}

TEST_F(ParticleSystemTest, VariedEmissionRepeatsPerSeedAndLeavesTheGameStreamAlone) {
    Keys keys = gravityKeys();
    keys["angleVariance"] = real(40);
    keys["speedVariance"] = real(20);
    keys["particleLifespanVariance"] = real(0.5f);
    auto run = [&]() {
        // Resetting the counter gives both runs the same seed; without it the second system would
        // draw a different stream and the positions would not match.
        ParticleSystem::resetSeedCounter();
        ParticleSystemQuad* system = make(keys);
        scene()->addChild(system);
        m_harness.step(90);
        std::vector<Vec2> positions;
        for (const ParticleSystem::Particle& p : system->getParticles())
            positions.push_back(p.pos);
        // Taken out of the scene so that the first run's system is not stepped along with the
        // second's.
        system->removeFromParent();
        return positions;
    };
    // Read before the runs and compared after them: emission must not draw a single number from
    // the game's generator.
    uint64_t gameState = Random::getInstance().getState();
    std::vector<Vec2> first = run();
    std::vector<Vec2> second = run();
    EXPECT_EQ(Random::getInstance().getState(), gameState);
    // 1.5 s x 5 = 7.5, so seven are born. The shortest life is 2 - 0.5 = 1.5 s and the oldest is
    // about 1.3 s old, so none has died yet.
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first, second);
    // Not a constant stream: the particles went different ways.
    EXPECT_NE(first[0], first[1]);

    // Two systems of one run draw different streams.
    ParticleSystem::resetSeedCounter();
    // The counter is reset once for both systems here, so they get successive seeds and must
    // differ although their files are the same.
    ParticleSystemQuad* a = make(keys);
    ParticleSystemQuad* b = make(keys);
    scene()->addChild(a);
    scene()->addChild(b);
    m_harness.step(30);
    EXPECT_NE(a->getParticles()[0].pos, b->getParticles()[0].pos);
}

TEST_F(ParticleSystemTest, StopsAfterItsDurationAndRemovesItselfWhenEmpty) {
    Keys keys = gravityKeys();
    keys["duration"] = real(0.5f);
    keys["particleLifespan"] = real(0.3f);
    ParticleSystemQuad* system = make(keys);
    system->setAutoRemoveOnFinish(true);
    scene()->addChild(system);
    // 25 frames are 0.42 s, still inside the 0.5 s of emission.
    m_harness.step(25);
    EXPECT_TRUE(system->isActive());
    // 35 frames are 0.58 s: emission is over, but particles born near its end live 0.3 s more, so
    // the system must stay in the scene.
    m_harness.step(10);
    EXPECT_FALSE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0u);
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    // 55 frames are 0.92 s, past the last possible death at about 0.8 s. From here on the test
    // asks the scene and leaves `system` alone, as its removal may have freed it.
    m_harness.step(20);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);

    // Stopped by hand, a system restarts from the beginning with `resetSystem`.
    ParticleSystemQuad* again = make(gravityKeys());
    scene()->addChild(again);
    m_harness.step(30);
    again->stopSystem();
    m_harness.step(30);
    // Stopping ends the births but not the particles: the two born before it have a 2 s life and
    // are still flying.
    EXPECT_EQ(again->getParticleCount(), 2u);
    again->resetSystem();
    EXPECT_TRUE(again->isActive());
    EXPECT_EQ(again->getParticleCount(), 0u);
    m_harness.step(30);
    // The same count as a new system after 30 frames, so the reset also starts the emission time
    // again.
    EXPECT_EQ(again->getParticleCount(), 2u);
}

TEST_F(ParticleSystemTest, PositionTypesDecideWhoParticlesFollow) {
    // Without speed or gravity a particle stays where it was born, so its position in the
    // emitter's space changes only through the moves below.
    Keys keys = gravityKeys();
    keys["speed"] = real(0);
    keys["gravityy"] = real(0);
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 afterEmitterMoves;
        Vec2 afterParentMoves;
    };
    // In the emitter's space, once the emitter moved 100 right and then its parent 50.
    const Case cases[] = {
        {ParticleSystem::PositionType::FREE, {-100, 0}, {-150, 0}},
        {ParticleSystem::PositionType::RELATIVE, {-100, 0}, {-100, 0}},
        {ParticleSystem::PositionType::GROUPED, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        Node* holder = Node::create();
        scene()->addChild(holder);
        ParticleSystemQuad* system = make(keys);
        system->setPositionType(c.type);
        system->setPosition(20, 30);
        holder->addChild(system);
        // 13 frames are 0.217 s, just past the first birth at 0.2 s, which leaves a single
        // particle to follow.
        m_harness.step(13);
        ASSERT_EQ(system->getParticleCount(), 1u);
        // A reference into the system's own list. It holds because nothing is stepped from here to
        // the last check; the moves take effect through the transform, which is asked for again
        // each time.
        const ParticleSystem::Particle& p = system->getParticles()[0];
        system->setPosition(120, 30);
        EXPECT_TRUE(system->particlePosition(p, system->emissionToNodeTransform())
                        .fuzzyEquals(c.afterEmitterMoves, 1e-3f));
        holder->setPosition(50, 0);
        EXPECT_TRUE(system->particlePosition(p, system->emissionToNodeTransform())
                        .fuzzyEquals(c.afterParentMoves, 1e-3f));
        holder->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, EmbeddedTexturesDecodeWithOrWithoutCompression) {
    std::vector<uint8_t> png = pngBytes(4, 2);
    struct Case {
        const char* name;
        std::string data;
    };
    const Case cases[] = {{"gzip", base64(gzip(png))}, {"plain", base64(png)}};
    for (const Case& c : cases) {
        Keys keys = gravityKeys();
        // No such picture is written, so the texture has to come from the embedded data. Each case
        // has its own name because textures are cached by name.
        keys["textureFileName"] = string(std::string(c.name) + ".png");
        keys["textureImageData"] = string(c.data);
        ParticleSystemQuad* system = make(keys);
        ASSERT_NE(system, nullptr) << c.name;
        EXPECT_EQ(system->getTexture()->getContentSize(), Size(4, 2)) << c.name;
        // PNG loses nothing, so the pixels must match byte for byte, top row first.
        EXPECT_EQ(system->getTexture()->getPixels(), gradient(4, 2)) << c.name;
    }
}

TEST_F(ParticleSystemTest, DrawsOneSquarePerParticleWithTheFileBlend) {
    Keys keys = gravityKeys();
    keys["speed"] = real(0);
    keys["gravityy"] = real(0);
    // A finish size of -1 keeps the start size for life, so the quads are 8 wide whatever the
    // particle's age.
    keys["finishParticleSize"] = real(-1);
    keys["rotationEnd"] = real(0);
    ParticleSystemQuad* system = make(keys);
    system->setPosition(100, 200);
    scene()->addChild(system);
    m_harness.step(30);
    ASSERT_EQ(system->getParticleCount(), 2u);

    auto recorder = std::make_unique<QuadRecorder>();
    QuadRecorder* draws = recorder.get();
    // Swapped in after the emission steps, so the recorder sees just the frame drawn next. That
    // frame reaches 31 x 5 / 60 = 2.58, still two particles.
    Director::getInstance()->getRenderer()->setBackend(std::move(recorder));
    m_harness.step();
    ASSERT_EQ(draws->draws.size(), 1u);
    EXPECT_EQ(draws->draws[0].blend, BlendFunc::ADDITIVE);
    EXPECT_EQ(draws->draws[0].texture, system->getTexture());
    ASSERT_EQ(draws->draws[0].quads.size(), 2u);
    const Quad& quad = draws->draws[0].quads[0];
    // Half of size 8 on each side of (100, 200), with no rotation: from (96, 196) to (104, 204).
    EXPECT_EQ(quad.corners[0].position, Vec2(96, 196));
    EXPECT_EQ(quad.corners[3].position, Vec2(104, 204));
    // Corner 0 is the bottom left, where v is 1 as texture rows run downwards.
    EXPECT_EQ(quad.corners[0].v, 1);
    EXPECT_EQ(quad.corners[3].u, 1);
}

} // namespace
} // namespace kite::testing
