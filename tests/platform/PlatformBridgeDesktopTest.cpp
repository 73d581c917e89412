// The desktop bridge: the host's sound switch, exit, and vibration without a controller.
#include "platform/PlatformBridge.h"

#include "kite/Device.h"
#include "kite/Director.h"
#include "kite/Scene.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

namespace {

TEST(PlatformBridgeDesktopTest, SoundFollowsTheHostAndExitEndsTheDirector) {
    kite::testing::Harness harness;
    kite::Device::setSoundEnabled(false);
    EXPECT_FALSE(isMusicEnabled());
    kite::Device::setSoundEnabled(true);
    EXPECT_TRUE(isMusicEnabled());

    setScreenShotPath(harness.dataDir().c_str());
    EXPECT_EQ(kite::Device::getScreenshotDirectory(), harness.dataDir());

    // No controller in a test: the request becomes a log line.
    vibrateJNI(300);
    EXPECT_TRUE(harness.logs().contains("vibrate 300 ms"));

    harness.run(kite::Scene::create());
    harness.step(1);
    exitGame();
    harness.step(1);
    EXPECT_TRUE(kite::Director::getInstance()->isEnded());
}

} // namespace
