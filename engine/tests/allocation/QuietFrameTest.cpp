// A frame in which nothing is made, ended or loaded allocates nothing: the scheduler's updates
// and timers, running actions, a particle system, the visit and the command list of the null
// renderer, touch moves through a held listener and the frame's autorelease pool all run on
// storage kept from earlier frames; so do taps, a finger lifted and put down again. A binary of its own: it
// replaces `operator new` by a counting one (it counts allocations; it times nothing).
#include "kite/ActionInterval.h"
#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/ParticleSystemQuad.h"
#include "kite/Scene.h"
#include "kite/Sprite.h"
#include "kite/Texture2D.h"
#include "kite/testing/AllocationCount.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

constexpr int kSprites = 200;
constexpr int kWarmUpFrames = 120;
constexpr int kCountedFrames = 120;

ParticleConfig sparkConfig() {
    ParticleConfig config;
    config.maxParticles = 40;
    config.life = 0.5f;
    config.speed = 60;
    config.startSize = 4;
    config.emissionRate = 80; // A full system: emission and deaths balance.
    return config;
}

// A busy but settled scene: turning sprites, a per-frame update, a timer, particles and a
// touch listener holding a touch.
Scene* busyScene(int& updates, int& timerCalls, int& touchMoves) {
    Scene* scene = Scene::create();
    Texture2D* texture = Texture2D::create();
    for (int i = 0; i < kSprites; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 8, 8));
        sprite->setPosition(Vec2(static_cast<float>(i % 20) * 20, static_cast<float>(i / 20) * 40));
        sprite->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        scene->addChild(sprite);
    }
    scene->addChild(ParticleSystemQuad::create(sparkConfig(), texture));
    // Callbacks too big for `std::function`'s inline storage, as a node's member function is:
    // a copy per call would allocate.
    const int step = 1, unused = 0;
    scene->schedule([&updates, step, unused, &touchMoves](float) { updates += step + unused * touchMoves; },
                    0, "update");
    scene->schedule([&timerCalls](float) { ++timerCalls; }, 0.25f, "timer");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&touchMoves](Touch*, Event*) { ++touchMoves; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    return scene;
}

TEST(QuietFrameTest, SettledBusySceneAllocatesNothingPerFrame) {
    testing::Harness harness;
    int updates = 0, timerCalls = 0, touchMoves = 0;
    harness.run(busyScene(updates, timerCalls, touchMoves));
    harness.step(); // The scene enters.
    harness.touchDown(Vec2(100, 100));
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        harness.touchMove(Vec2(100.0f + static_cast<float>(frame % 50), 100));
        harness.step();
    }
    const int updatesBefore = updates, timerCallsBefore = timerCalls, touchMovesBefore = touchMoves;
    for (int frame = 0; frame < kCountedFrames; ++frame) {
        long before = testing::allocationCount();
        harness.touchMove(Vec2(150.0f - static_cast<float>(frame % 50), 120));
        harness.step();
        ASSERT_EQ(testing::allocationCount() - before, 0) << "frame " << frame;
    }
    // The frames did their work: each update, timer and touch move was called.
    EXPECT_EQ(updates - updatesBefore, kCountedFrames);
    EXPECT_EQ(timerCalls - timerCallsBefore, kCountedFrames / 15);
    EXPECT_EQ(touchMoves - touchMovesBefore, kCountedFrames);
    harness.touchUp(Vec2(100, 100));
}

// A finger lifted and put down again, as a player taps: the touch object of the lifted finger
// serves the next one, and the one-touch list is kept.
TEST(QuietFrameTest, ATapEveryFrameAllocatesNothingOnceSettled) {
    testing::Harness harness;
    int updates = 0, timerCalls = 0, touchMoves = 0;
    harness.run(busyScene(updates, timerCalls, touchMoves));
    harness.step();
    auto tap = [&harness](int frame) {
        const Vec2 at(100.0f + static_cast<float>(frame % 50), 100);
        harness.touchDown(at);
        harness.touchMove(at + Vec2(1, 0));
        harness.touchUp(at + Vec2(1, 0));
        harness.step();
    };
    for (int frame = 0; frame < kWarmUpFrames; ++frame)
        tap(frame);
    const int touchMovesBefore = touchMoves;
    long before = testing::allocationCount();
    for (int frame = 0; frame < kCountedFrames; ++frame)
        tap(frame);
    EXPECT_EQ(testing::allocationCount() - before, 0);
    EXPECT_EQ(touchMoves - touchMovesBefore, kCountedFrames);
}

} // namespace
} // namespace kite
