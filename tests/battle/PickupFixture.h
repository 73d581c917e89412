// The fixture of the pickup and effect tests: the battlefield with a bare running scene, a
// hero plane that is not in the scene (so only its position, death flag and gold glow take
// part), a recorder of custom events, and writers of small art files into the test's own
// folder, which is searched before the packaged assets.
#pragma once

#include "BattlefieldFixture.h"

#include "battle/planes/HeroPlane.h"

#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/Image.h"
#include "kite/ParticleSystem.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class PickupTest : public BattlefieldTest {
protected:
    // Far enough that nothing is pulled towards the hero.
    static inline const kite::Vec2 kFarAway{-100000, -100000};

    void SetUp() override {
        start(kite::Size(480, 800), 1);
        HeroPlane::purge();
        m_hero = HeroPlane::getInstance();
        placeHero(kFarAway);
        m_scene = runBareScene();
    }

    void TearDown() override {
        HeroPlane::purge();
        BattlefieldTest::TearDown();
    }

    // A fresh director and data (see `BattlefieldTest::start`), with the test's own folder
    // searched first and the hero kept where it was asked to be.
    void start(const kite::Size& frameSize, long long seed) {
        BattlefieldTest::start(frameSize, seed);
        kite::FileUtils::getInstance()->addSearchPath(harness().dataDir());
    }

    HeroPlane* hero() const { return m_hero; }
    void placeHero(const kite::Vec2& position) { m_hero->getPlane()->setPosition(position); }
    kite::Scene* scene() const { return m_scene; }

    // Records each of `names` dispatched from now on, in order.
    void recordEvents(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            auto* listener = kite::EventListenerCustom::create(
                name, [this, name](kite::EventCustom*) { m_events.push_back(name); });
            m_scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_scene);
        }
    }
    const std::vector<std::string>& events() const { return m_events; }

    // Steps until `done` holds, at most `limit` frames; returns the frames stepped.
    template <class Done> int stepUntil(Done done, int limit) {
        int frames = 0;
        while (!done() && frames < limit) {
            harness().step();
            ++frames;
        }
        return frames;
    }

    std::string writeFile(const std::string& name, const std::string& text) {
        std::filesystem::path path(harness().dataDir() + name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path.string();
    }

    // A small gravity emitter with its picture beside it; returns the plist's full path.
    std::string writeParticle(const std::string& name) {
        std::filesystem::path plist(harness().dataDir() + name);
        std::filesystem::create_directories(plist.parent_path());
        std::vector<uint8_t> pixels(4 * 4 * 4, 255);
        std::string error;
        EXPECT_TRUE(kite::writePNG((plist.parent_path() / "dot.png").string(), 4, 4, pixels.data(), &error))
            << error;
        std::string body;
        auto key = [&body](const std::string& k, const std::string& v) {
            body += "<key>" + k + "</key>" + v;
        };
        auto real = [](float v) { return "<real>" + std::to_string(v) + "</real>"; };
        key("maxParticles", "<integer>4</integer>");
        key("duration", real(0.2f));
        key("emitterType", "<integer>0</integer>");
        key("particleLifespan", real(0.5f));
        key("angle", real(90));
        key("startParticleSize", real(4));
        key("finishParticleSize", real(-1));
        for (const char* channel : {"Red", "Green", "Blue", "Alpha"}) {
            key(std::string("startColor") + channel, real(1));
            key(std::string("finishColor") + channel, real(0));
        }
        key("speed", real(10));
        key("gravityx", real(0));
        key("gravityy", real(0));
        key("textureFileName", "<string>dot.png</string>");
        writeFile(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
                            "</dict></plist>\n");
        return plist.string();
    }

    // An editor scene whose child "look" fades out over `duration` frames.
    void writeScene(const std::string& name, int duration) {
        std::string d = std::to_string(duration);
        writeFile(name, "{\"format\": \"kite-scene\", \"version\": 1, \"root\": {\"kind\": \"Node\","
                        " \"name\": \"Root\", \"children\": [{\"kind\": \"Node\", \"name\": \"look\"}]},"
                        " \"timeline\": {\"duration\": " +
                            d +
                            ", \"tracks\": [{\"node\": \"look\", \"property\": \"opacity\","
                            " \"frames\": [{\"frame\": 0, \"value\": 255}, {\"frame\": " +
                            d + ", \"value\": 0}]}]}}");
    }

    // A row of config/Particle.json, added for the test; returns its id.
    static int addParticle(const std::string& file, int type, int delay, int interval, int repeat,
                           int z = 1) {
        ParticleAttribute row;
        row.file = file;
        row.type = type;
        row.delay = delay;
        row.interval = interval;
        row.repeat = repeat;
        row.z_order = z;
        return addRecord(g_particleAttributes, row);
    }

    static int addEffect(const std::vector<int>& particles) {
        EffectAttribute row;
        row.particle_id = particles;
        return addRecord(g_effectAttributes, row);
    }

private:
    HeroPlane* m_hero = nullptr;
    kite::Scene* m_scene = nullptr;
    std::vector<std::string> m_events;
};
