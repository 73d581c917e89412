// Drawing tests on a real GL frame: one headless EGL context for the test program, a
// fresh director per test drawing through the GLES2 backend, and helpers that make
// textures and read the frame in design coordinates.
#pragma once

#include "kite/Director.h"
#include "kite/GLES2Backend.h"
#include "kite/HeadlessGL.h"
#include "kite/Renderer.h"
#include "kite/Scene.h"
#include "kite/Texture2D.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kite::testing {

// Created on first use and kept for the whole program; creating a context per test
// would cost more than most tests.
inline HeadlessGL* sharedHeadlessGL(std::string* error) {
    static std::string failure;
    static std::unique_ptr<HeadlessGL> gl = HeadlessGL::create(400, 400, &failure);
    if (error)
        *error = failure;
    return gl.get();
}

// An RGBA texture of `width` x `height` pixels; `colorAt(x, y)` gives each pixel, y
// from the top row.
inline Texture2D* makeTexture(int width, int height, const std::function<Color4B(int x, int y)>& colorAt) {
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color4B c = colorAt(x, y);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    Texture2D* texture = Texture2D::create();
    texture->initWithData(pixels.data(), pixels.size(), Texture2D::PixelFormat::RGBA8888, width, height,
                          Size(static_cast<float>(width), static_cast<float>(height)));
    return texture;
}

inline Texture2D* makeSolidTexture(int width, int height, const Color4B& color) {
    return makeTexture(width, height, [color](int, int) { return color; });
}

// Channels within `tolerance` of each other (blending and filtering round).
inline ::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected,
                                            int tolerance = 2) {
    auto near = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << ") is not near (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ", " << int(expected.a) << ")";
}

// Each test gets a director whose frame is `frameSize()` pixels showing `designSize()`.
class GLFrameTest : public ::testing::Test {
protected:
    virtual Size frameSize() const { return {200, 200}; }
    virtual Size designSize() const { return {200, 200}; }

    void SetUp() override {
        std::string error;
        HeadlessGL* gl = sharedHeadlessGL(&error);
        ASSERT_NE(gl, nullptr) << "drawing tests need EGL with Mesa: " << error;
        ASSERT_TRUE(gl->makeCurrent());
        HarnessOptions options;
        options.frameSize = frameSize();
        options.designSize = designSize();
        m_harness = std::make_unique<Harness>(options);
        std::unique_ptr<RenderBackend> backend = createGLES2Backend(&error);
        ASSERT_NE(backend, nullptr) << error;
        renderer()->setBackend(std::move(backend));
        m_scene = Scene::create();
        m_harness->run(m_scene);
    }

    void TearDown() override { m_harness.reset(); }

    Renderer* renderer() const { return Director::getInstance()->getRenderer(); }
    Scene* scene() const { return m_scene; }
    Harness& harness() { return *m_harness; }

    // Draws one frame and reads it back.
    const FrameCapture& drawFrame() {
        m_harness->step();
        m_frame = renderer()->readFrame();
        return m_frame;
    }
    unsigned drawCalls() const { return renderer()->getBackend()->getDrawCalls(); }

    // The pixel of the last frame under a design point (origin bottom-left).
    Color4B at(float x, float y) const {
        Director* director = Director::getInstance();
        float scale = director->getContentScale();
        Vec2 origin = director->getVisibleOrigin();
        int px = static_cast<int>((x - origin.x) * scale);
        int py = static_cast<int>((y - origin.y) * scale);
        return m_frame.pixelAt(px, m_frame.height - 1 - py);
    }

    // The share of the frame's pixels inside a design rectangle that are not black.
    float litShare(const Rect& area) const {
        int lit = 0, total = 0;
        for (float y = area.getMinY() + 0.5f; y < area.getMaxY(); y += 1)
            for (float x = area.getMinX() + 0.5f; x < area.getMaxX(); x += 1) {
                Color4B c = at(x, y);
                lit += (c.r + c.g + c.b) > 30 ? 1 : 0;
                ++total;
            }
        return total ? static_cast<float>(lit) / total : 0;
    }

private:
    std::unique_ptr<Harness> m_harness;
    Scene* m_scene = nullptr;
    FrameCapture m_frame;
};

} // namespace kite::testing
