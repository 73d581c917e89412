// The kitchen-sink scene drawn headless through GLES2 after 90 frames shows what its nodes
// say: colour layers in their colours, a mirrored sprite, a sweep seen only inside its
// stencil, a radial timer at a quarter, glyphs of a label, sparks and a timeline's pose.
// It loads the assets the pipeline built (SKYRAID_BUILT_ASSETS_DIR).
#include "kite/examples/KitchenSink.h"

#include "kite/Director.h"
#include "kite/GLES2Backend.h"
#include "kite/HeadlessGL.h"
#include "kite/Label.h"
#include "kite/ProgressTimer.h"
#include "kite/Renderer.h"
#include "kite/Sprite.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace kite::testing {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 800;
constexpr int kFrames = 90;

constexpr Color4B kBackground{18, 22, 44, 255};
constexpr Color4B kPanel{34, 42, 78, 255};
constexpr Color4B kDisc{0x46, 0xe6, 0xff, 255}; // The dial's flat fill (art/kitchen-sink).

#ifdef SKYRAID_BUILT_ASSETS_DIR
constexpr const char* kBuiltAssets = SKYRAID_BUILT_ASSETS_DIR;
#else
constexpr const char* kBuiltAssets = nullptr;
#endif

// The scene is drawn at the host's headless size, so it gets a context of its own.
HeadlessGL* kitchenSinkGL(std::string* error) {
    static std::string failure;
    static std::unique_ptr<HeadlessGL> gl = HeadlessGL::create(kWidth, kHeight, &failure);
    *error = failure;
    return gl.get();
}

bool near(const Color4B& a, const Color4B& b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

::testing::AssertionResult colorIs(const Color4B& actual, const Color4B& expected) {
    if (near(actual, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ") is not ("
           << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ")";
}

// A node's box in world space; the scene's nodes are neither rotated nor scaled.
Rect worldBox(const Node* node) {
    Vec2 origin = node->convertToWorldSpace(Vec2());
    return Rect(origin.x, origin.y, node->getContentSize().width, node->getContentSize().height);
}

class GLKitchenSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kBuiltAssets)
            GTEST_SKIP() << "the build names no folder of pipeline-built assets (SKYRAID_BUILT_ASSETS_DIR)";
        std::string error;
        HeadlessGL* gl = kitchenSinkGL(&error);
        ASSERT_NE(gl, nullptr) << "drawing tests need EGL with Mesa: " << error;
        ASSERT_TRUE(gl->makeCurrent());
        HarnessOptions options;
        options.frameSize = Size(kWidth, kHeight);
        options.designSize = Size(kWidth, kHeight);
        options.assetsRoot = kBuiltAssets;
        m_harness = std::make_unique<Harness>(options);
        std::unique_ptr<RenderBackend> backend = createGLES2Backend(&error);
        ASSERT_NE(backend, nullptr) << error;
        Director::getInstance()->getRenderer()->setBackend(std::move(backend));
        m_scene = KitchenSink::createScene();
        ASSERT_NE(m_scene, nullptr) << "the scene cannot be built from " << kBuiltAssets;
        m_harness->run(m_scene);
        m_harness->step(kFrames);
        m_frame = Director::getInstance()->getRenderer()->readFrame();
        ASSERT_TRUE(m_frame.isValid());
        ASSERT_EQ(m_frame.width, kWidth);
    }

    void TearDown() override { m_harness.reset(); }

    // A panel, or the node of that name inside it; nullptr (and a failure) when absent.
    Node* find(const char* panel, const char* name = nullptr) const {
        Node* node = m_scene->getChildByName(panel);
        if (node && name)
            node = node->findChildRecursive(name);
        EXPECT_NE(node, nullptr) << "the scene has no node '" << panel << (name ? "/" : "")
                                 << (name ? name : "") << "'";
        return node;
    }

    // The pixel under a design point (origin bottom-left; design units are pixels here).
    Color4B at(const Vec2& point) const {
        return m_frame.pixelAt(static_cast<int>(std::floor(point.x)),
                               kHeight - 1 - static_cast<int>(std::floor(point.y)));
    }

    // Pixels of `area` (whole design units) for which `test` holds.
    template <class Test> int countPixels(const Rect& area, Test test) const {
        int count = 0;
        for (float y = area.getMinY() + 0.5f; y < area.getMaxY(); ++y)
            for (float x = area.getMinX() + 0.5f; x < area.getMaxX(); ++x)
                count += test(Vec2(x, y), at(Vec2(x, y))) ? 1 : 0;
        return count;
    }

    std::unique_ptr<Harness> m_harness;
    Scene* m_scene = nullptr;
    FrameCapture m_frame;
};

TEST_F(GLKitchenSinkTest, ColourLayersFillTheBackgroundAndEveryPanel) {
    for (const char* name : {"sprites", "sweep", "progress", "burst", "timeline", "labels"}) {
        SCOPED_TRACE(name);
        Node* panel = find(name);
        ASSERT_NE(panel, nullptr);
        Rect box = worldBox(panel);
        EXPECT_EQ(box.size, Size(216, 190));
        // Corners are free of content; just outside the panel is the background.
        EXPECT_TRUE(colorIs(at(box.origin + Vec2(3, 3)), kPanel));
        EXPECT_TRUE(colorIs(at(Vec2(box.getMaxX() - 3, box.getMinY() + 3)), kPanel));
        EXPECT_TRUE(colorIs(at(box.origin - Vec2(3, 3)), kBackground));
    }
}

TEST_F(GLKitchenSinkTest, FlippedSpriteIsItsTwinMirrored) {
    auto* jet = dynamic_cast<Sprite*>(find("sprites", "jet"));
    auto* flipped = dynamic_cast<Sprite*>(find("sprites", "jetFlipped"));
    ASSERT_TRUE(jet && flipped);
    ASSERT_TRUE(flipped->isFlippedX());
    Rect box = worldBox(jet);
    Rect twin = worldBox(flipped);
    ASSERT_EQ(box.size, twin.size);
    auto mirrored = [&](const Vec2& p) {
        return Vec2(twin.getMaxX() - (p.x - box.getMinX()), p.y - box.getMinY() + twin.getMinY());
    };
    auto copied = [&](const Vec2& p) { return Vec2(p.x, p.y - box.getMinY() + twin.getMinY()); };
    int differing =
        countPixels(box, [&](const Vec2& p, const Color4B& c) { return !near(c, at(mirrored(p))); });
    // The jet is far from symmetric, so the comparison can tell a mirror from a copy.
    int asCopy = countPixels(box, [&](const Vec2& p, const Color4B& c) { return !near(c, at(copied(p))); });
    EXPECT_EQ(differing, 0);
    EXPECT_GT(asCopy, 500);
}

TEST_F(GLKitchenSinkTest, SweepShowsOnlyInsideTheStarStencil) {
    Node* bar = find("sweep", "sweepBar");
    Node* star = find("sweep", "star");
    ASSERT_TRUE(bar && star);
    // The star's points lie 70 units (71.5 with the outline) from its centre, which is
    // 6.5 units below the middle of its 150 x 150 picture.
    Vec2 starCentre = star->convertToWorldSpace(Vec2(75, 68.5f));
    constexpr float kStarReach = 72;
    Size barSize = bar->getContentSize();
    auto alongBar = [&](float units) {
        return bar->convertToWorldSpace(Vec2(barSize.width / 2, barSize.height / 2 + units));
    };
    // Half-way through its pass, the bar crosses the middle of the star's picture.
    ASSERT_LT(alongBar(0).distance(star->convertToWorldSpace(Vec2(75, 75))), 6.f)
        << "the bar is not half-way through its pass";

    Color4B lit = at(alongBar(0));
    EXPECT_GT(lit.r + lit.g + lit.b, 3 * 235) << "the bar does not light the star";
    // Along the bar beyond the star's points only the panel shows.
    for (float units : {-84.f, 76.f, 80.f}) {
        SCOPED_TRACE(::testing::Message() << units << " units along the bar");
        ASSERT_GT(alongBar(units).distance(starCentre), kStarReach + 2);
        EXPECT_TRUE(colorIs(at(alongBar(units)), kPanel));
    }
    // Every white-hot pixel of the panel lies within the star's reach.
    Rect panel = worldBox(star->getParent());
    auto whiteHot = [](const Color4B& c) { return c.r > 235 && c.g > 235 && c.b > 235; };
    EXPECT_GT(countPixels(panel, [&](const Vec2&, const Color4B& c) { return whiteHot(c); }), 300);
    EXPECT_EQ(countPixels(panel,
                          [&](const Vec2& p, const Color4B& c) {
                              return whiteHot(c) && p.distance(starCentre) > kStarReach;
                          }),
              0);
}

TEST_F(GLKitchenSinkTest, RadialProgressAtAQuarterCoversTheTopRightQuadrant) {
    auto* dial = dynamic_cast<ProgressTimer*>(find("progress", "dial"));
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->getPercentage(), 25.f);
    EXPECT_FALSE(dial->isReverseDirection());
    Vec2 middle = dial->convertToWorldSpace(Vec2(64, 64));
    Color4B track = at(middle + Vec2(-30, 30));
    EXPECT_FALSE(near(track, kDisc, 40)) << "the uncovered part shows the disc";
    struct Sample {
        Vec2 offset;
        bool covered;
    };
    const Sample samples[] = {
        // The middles of the four quadrants.
        {{30, 30}, true},
        {{-30, 30}, false},
        {{-30, -30}, false},
        {{30, -30}, false},
        // Either side of twelve o'clock, where the sweep starts, and of three, where a quarter ends.
        {{4, 50}, true},
        {{-4, 50}, false},
        {{50, 4}, true},
        {{50, -4}, false},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(::testing::Message()
                     << "at (" << s.offset.x << ", " << s.offset.y << ") from the middle");
        EXPECT_TRUE(colorIs(at(middle + s.offset), s.covered ? kDisc : track));
    }
}

TEST_F(GLKitchenSinkTest, LabelDrawsEveryGlyph) {
    auto* hello = dynamic_cast<Label*>(find("labels", "hello"));
    ASSERT_NE(hello, nullptr);
    ASSERT_EQ(hello->getString(), "Hello, kite!");
    auto ink = [](const Vec2&, const Color4B& c) { return !near(c, kPanel, 6); };
    int drawn = 0;
    for (const LabelGlyph& glyph : hello->getGlyphs()) {
        if (glyph.rect.size.width < 1)
            continue; // The space.
        SCOPED_TRACE(::testing::Message() << "glyph U+" << std::hex << glyph.codePoint);
        Vec2 corner = hello->convertToWorldSpace(glyph.rect.origin);
        Rect box(std::round(corner.x), std::round(corner.y), glyph.rect.size.width, glyph.rect.size.height);
        EXPECT_GT(countPixels(box, ink), box.size.width * box.size.height / 8);
        ++drawn;
    }
    EXPECT_EQ(drawn, 11);
    // Letters, not a filled box.
    Rect box = worldBox(hello);
    float share = countPixels(box, ink) / (box.size.width * box.size.height);
    EXPECT_GT(share, 0.2f);
    EXPECT_LT(share, 0.8f);
}

TEST_F(GLKitchenSinkTest, BurstAndTimelineAreUnderWay) {
    Node* burst = find("burst");
    Node* jet = find("timeline", "jet");
    ASSERT_TRUE(burst && jet);
    // A second burst began at one second: sparks are out around the emitter.
    auto spark = [](const Vec2&, const Color4B& c) { return c.r > 150 && c.r > c.b + 60; };
    EXPECT_GT(countPixels(worldBox(burst), spark), 200);
    // Three quarters of the way round its loop, the jet is at the loop's left, nose down.
    EXPECT_NEAR(jet->getPositionX(), 54, 4);
    EXPECT_NEAR(jet->getPositionY(), 76, 4);
    EXPECT_NEAR(jet->getRotation(), -270, 6);
}

} // namespace
} // namespace kite::testing
