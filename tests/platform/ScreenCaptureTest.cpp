// The battle's still: drawn through headless EGL, and through the null backend.
#include "platform/ScreenCapture.h"

#include "kite/Director.h"
#include "kite/GLES2Backend.h"
#include "kite/HeadlessGL.h"
#include "kite/LayerColor.h"
#include "kite/Log.h"
#include "kite/Renderer.h"
#include "kite/Scene.h"
#include "kite/Texture2D.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWidth = 240, kHeight = 400;

// Red top half, blue bottom half, and a green "HUD" band (tag 10) across the middle.
kite::Scene* battleLikeScene() {
    kite::Scene* scene = kite::Scene::create();
    kite::Size visible = kite::Director::getInstance()->getVisibleSize();
    kite::LayerColor* bottom = kite::LayerColor::create({0, 0, 255, 255}, visible.width, visible.height / 2);
    kite::LayerColor* top = kite::LayerColor::create({255, 0, 0, 255}, visible.width, visible.height / 2);
    // Scene coordinates grow upwards, so the layer moved up by half the height is the red one at
    // the top.
    top->setPosition(0, visible.height / 2);
    kite::LayerColor* hud = kite::LayerColor::create({0, 255, 0, 255}, visible.width, 100);
    // Centres the 100-unit band on the seam: it reaches 50 units into each half.
    hud->setPosition(0, visible.height / 2 - 50);
    scene->addChild(bottom);
    scene->addChild(top);
    // Order 6 draws the band over both halves, so it would cover the middle of the still unless
    // the capture hides it. Tag 10 is how the test finds it again.
    scene->addChild(hud, 6, 10);
    return scene;
}

// The caller's side, as the pause, lose and tutorial hooks log it.
struct Capture {
    // Held by reference count, because the texture is filled a frame after the request. The
    // callback also keeps a pointer to this object, so a Capture must outlive that frame.
    kite::RefPtr<kite::Texture2D> texture = kite::Texture2D::create();
    int calls = 0;
    bool success = false;
    void request() {
        captureMyScreen(
            [this](bool ok, kite::Texture2D*) {
                ++calls;
                success = ok;
                kite::log(ok ? "Capture screen success." : "Capture screen failed.");
            },
            texture);
    }
};

TEST(GLScreenCaptureTest, StillIsUpsideUpAtFramePixelSizeWithoutTheHud) {
    std::string error;
    std::unique_ptr<kite::HeadlessGL> gl = kite::HeadlessGL::create(kWidth, kHeight, &error);
    ASSERT_NE(gl, nullptr) << error;
    {
        // The inner scope ends the harness, and the backend drawing through it, while the GL
        // context still exists.
        kite::testing::HarnessOptions options;
        options.frameSize = {kWidth, kHeight};
        kite::testing::Harness harness(options);
        // Set before the scene runs, so that the frames stepped below are drawn through GL.
        kite::Director::getInstance()->getRenderer()->setBackend(kite::createGLES2Backend(&error));
        harness.run(battleLikeScene());
        harness.step(2);

        Capture capture;
        capture.request();
        EXPECT_EQ(capture.calls, 0); // Delivered with the next frame, not now.
        harness.step(1);
        ASSERT_EQ(capture.calls, 1);
        ASSERT_TRUE(capture.success);
        EXPECT_TRUE(harness.logs().contains("Capture screen success."));

        kite::Texture2D* still = capture.texture;
        ASSERT_EQ(still->getPixelsWide(), kWidth);
        ASSERT_EQ(still->getPixelsHigh(), kHeight);
        auto pixel = [&](int x, int y) {
            // Four bytes a pixel, rows stored from the top: pixel (10, 5) starts at byte (5 * 240
            // + 10) * 4 = 4840.
            const uint8_t* p = &still->getPixels()[(static_cast<size_t>(y) * kWidth + x) * 4];
            return kite::Color4B(p[0], p[1], p[2], p[3]);
        };
        EXPECT_EQ(pixel(10, 5), kite::Color4B(255, 0, 0, 255));           // Top row is the top.
        EXPECT_EQ(pixel(10, kHeight - 5), kite::Color4B(0, 0, 255, 255)); // Bottom row is the bottom.
        // Row 190 is ten pixels above the middle, where the band would show full green; without it
        // the red half shows.
        EXPECT_NE(pixel(kWidth / 2, kHeight / 2 - 10).g, 255);            // No HUD band.
        EXPECT_FALSE(kite::Director::getInstance()->getRunningScene()->getChildByTag(10)->isVisible());
    }
}

TEST(ScreenCaptureTest, NullBackendDeliversABlankStillOfTheFrameSize) {
    kite::testing::HarnessOptions options;
    options.frameSize = {kWidth, kHeight};
    kite::testing::Harness harness(options);
    harness.run(battleLikeScene());
    harness.step(1);
    Capture capture;
    capture.request();
    harness.step(1);
    ASSERT_TRUE(capture.success);
    EXPECT_EQ(capture.texture->getPixelsWide(), kWidth);
    EXPECT_EQ(capture.texture->getPixelsHigh(), kHeight);
}

} // namespace
