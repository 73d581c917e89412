// The Android host's input entries: surface pixels become design-unit touches and the
// back key reaches keyboard listeners.
#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/Scene.h"
#include "kite/Touch.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <jni.h>

#include <vector>

extern "C" {
// Drives the Android host's native entry points directly, as plain C functions, with no JVM. Two
// listeners on a running scene record what the dispatcher delivers: touch locations go into one
// list, back key releases into a counter. The scene must be running before the listeners are
// attached and the entries called. The expected numbers cover both the scaling to design units and
// the flip of the vertical axis.
JNIEXPORT void JNICALL Java_org_skyraid_HostActivity_nativeTouch(JNIEnv*, jclass, jint, jint, jfloat, jfloat);
JNIEXPORT void JNICALL Java_org_skyraid_HostActivity_nativeBackKey(JNIEnv*, jclass);
}

namespace {

TEST(AndroidInputTest, SurfacePixelsBecomeDesignTouchesAndBackIsTheBackKey) {
    kite::testing::HarnessOptions options;
    options.frameSize = {1080, 1920}; // A 16:9 phone: 480 x 853.33 design units.
    kite::testing::Harness harness(options);
    kite::Scene* scene = kite::Scene::create();
    harness.run(scene);
    harness.step(1);

    std::vector<kite::Vec2> seen;
    auto* touches = kite::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&](kite::Touch* t, kite::Event*) {
        seen.push_back(t->getLocation());
        return true;
    };
    touches->onTouchEnded = [&](kite::Touch* t, kite::Event*) { seen.push_back(t->getLocation()); };
    int backs = 0;
    auto* keys = kite::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](kite::EventKeyboard::KeyCode code, kite::Event*) {
        // The comparison adds 1 for the back key and 0 for another key, so a wrong code leaves the
        // count at 0.
        backs += code == kite::EventKeyboard::KeyCode::KEY_BACK;
    };
    kite::EventDispatcher* dispatcher = kite::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touches, scene);
    dispatcher->addEventListenerWithSceneGraphPriority(keys, scene);

    Java_org_skyraid_HostActivity_nativeTouch(nullptr, nullptr, 0, 3, 0, 0);       // Top-left pixel.
    Java_org_skyraid_HostActivity_nativeTouch(nullptr, nullptr, 2, 3, 1080, 1920); // Bottom-right.
    Java_org_skyraid_HostActivity_nativeBackKey(nullptr, nullptr);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0].x, 0, 1e-3);
    // Surface y grows downwards and design y upwards, so pixel row 0 lands at the full height:
    // 1920 * 480 / 1080 = 853.33. Row 1920 lands at 0.
    EXPECT_NEAR(seen[0].y, 853.333f, 1e-2);
    EXPECT_NEAR(seen[1].x, 480, 1e-3);
    EXPECT_NEAR(seen[1].y, 0, 1e-3);
    EXPECT_EQ(backs, 1);
}

} // namespace
