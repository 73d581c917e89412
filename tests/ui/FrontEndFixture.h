// Front-end tests launch the game as the host does: GameApp's real launch on a phone-sized
// harness with the built assets, a fresh profile (optionally seeded with saved values), and
// a driver that finds the screens' controls by name and touches them.
#pragma once

#include "battle/bullets/BulletManager.h"
#include "battle/collision/CollisionManager.h"
#include "battle/planes/HeroPlane.h"
#include "data/DataManager.h"
#include "ui/GameApp.h"

#include "kite/AudioEngine.h"
#include "kite/Clock.h"
#include "kite/Device.h"
#include "kite/Director.h"
#include "kite/Log.h"
#include "kite/Scene.h"
#include "kite/UserDefault.h"
#include "kite/testing/Harness.h"
#include "kite/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

inline kite::testing::HarnessOptions frontEndHarnessOptions(float pixelsHigh = 800, long long seed = 5) {
    kite::testing::HarnessOptions options;
    options.frameSize = kite::Size(480, pixelsHigh);
    options.assetsRoot = SKYRAID_BUILT_ASSETS_DIR;
    options.seed = seed;
    return options;
}

// The music calls the silent backend recorded (volumes aside), in order, as
// "playBackgroundMusic sound/menu.ogg" or "stopBackgroundMusic".
inline std::vector<std::string> musicCalls() {
    std::vector<std::string> calls;
    for (const kite::AudioCall& call : kite::AudioEngine::getInstance()->getRecordedCalls())
        if (call.what.find("BackgroundMusic") != std::string::npos &&
            call.what.find("Volume") == std::string::npos)
            calls.push_back(call.file.empty() ? call.what : call.what + " " + call.file);
    return calls;
}

class FrontEndTest : public ::testing::Test {
public:
    // Every front-end test runs on this day (a Monday), 10 o'clock local time.
    static constexpr kite::LocalTime kToday{2026, 6, 1, 10, 0, 0, 1, 151};

protected:
    explicit FrontEndTest(float pixelsHigh = 800)
        : m_harness(frontEndHarnessOptions(pixelsHigh)), m_ui(m_harness) {
        kite::setLogToStderr(false);
        kite::Device::setSoundEnabled(true);
        kite::Clock::getInstance().setFixedTime(kToday);
        DataManager::purge();
        BulletManager::purge();
        CollisionManager::purge();
        HeroPlane::purge();
    }
    ~FrontEndTest() override {
        BulletManager::purge();
        CollisionManager::purge();
        HeroPlane::purge();
        DataManager::purge();
        kite::Device::setSoundEnabled(true);
        kite::Clock::getInstance().clearFixedTime();
    }

    // Saved values the profile starts with ("clearCount", 10).
    void saveProfile(const std::vector<std::pair<const char*, int>>& values) {
        kite::UserDefault* store = kite::UserDefault::getInstance();
        for (const auto& [key, value] : values)
            store->setIntegerForKey(key, value);
        ASSERT_TRUE(store->flush());
    }

    // The game's launch, then one frame so the first scene has entered. Today's sign-in is
    // done already (the menu opens no sign-in dialog) unless a test wants it due.
    void launch(const std::string& startScene = "") {
        if (!m_signInDue)
            saveProfile({{"signMonth", kToday.month}, {"signDay", kToday.day}});
        m_app.setStartSceneName(startScene);
        ASSERT_TRUE(m_app.applicationDidFinishLaunching());
        m_harness.step(1);
    }

    kite::Scene* running() const { return kite::Director::getInstance()->getRunningScene(); }
    // The running scene's layer of type `T` (its first child of that type), or nullptr.
    template <class T> T* screen() const {
        kite::Scene* scene = running();
        if (!scene)
            return nullptr;
        for (kite::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<T*>(child))
                return layer;
        return dynamic_cast<T*>(scene);
    }
    // Steps until the running scene holds a `T` (at most `frames`); whether it did.
    template <class T> bool stepUntil(int frames) {
        for (int i = 0; i < frames && !screen<T>(); ++i)
            m_harness.step(1);
        return screen<T>() != nullptr;
    }
    // Taps the named control and lets the frame in which its switch happens run.
    void tapAndStep(const std::string& path, int frames = 1) {
        ASSERT_TRUE(m_ui.tap(path)) << "no '" << path << "' on the screen";
        m_harness.step(frames);
    }

    kite::testing::Harness m_harness;
    kite::testing::UiDriver m_ui;
    GameApp m_app;
    bool m_signInDue = false;
};
