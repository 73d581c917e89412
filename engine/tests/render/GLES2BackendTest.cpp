// The GLES2 backend on a headless frame: fills, texture orientation, tint, blending,
// global z, custom commands, texture updates and batching (tinted and untinted).
#include "GLFrame.h"

#include "kite/ClippingRectangleNode.h"
#include "kite/LayerColor.h"
#include "kite/RefPtr.h"
#include "kite/Sprite.h"

#include <cfloat>

namespace kite::testing {
namespace {

class GLES2BackendTest : public GLFrameTest {};

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// Adds the layer at the rectangle's origin in the parent's space and returns it, so a caller can
// still set its global z before the frame is drawn.
LayerColor* addLayer(Node* parent, const Color4B& color, const Rect& rect) {
    LayerColor* layer = LayerColor::create(color, rect.size.width, rect.size.height);
    layer->setPosition(rect.origin);
    parent->addChild(layer);
    return layer;
}

// A 40x40 picture whose quadrants are red (top-left), green (top-right), blue
// (bottom-left) and white (bottom-right).
Texture2D* quadrantTexture() {
    // The picture's y runs down from its top row, opposite to the scene's y, which runs up.
    return makeTexture(40, 40, [](int x, int y) {
        bool right = x >= 20, bottom = y >= 20;
        return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
    });
}

TEST_F(GLES2BackendTest, ColourLayerFillsItsAreaAndNothingElse) {
    addLayer(scene(), kRed, Rect(20, 30, 100, 50));
    drawFrame();
    // Samples just inside two opposite corners and just outside the four sides. The shares then
    // cover the whole area, which single points could miss.
    EXPECT_TRUE(colorNear(at(21, 31), kRed));
    EXPECT_TRUE(colorNear(at(119, 79), kRed));
    EXPECT_TRUE(colorNear(at(19, 50), kBlack));
    EXPECT_TRUE(colorNear(at(121, 50), kBlack));
    EXPECT_TRUE(colorNear(at(60, 29), kBlack));
    EXPECT_TRUE(colorNear(at(60, 81), kBlack));
    EXPECT_FLOAT_EQ(litShare(Rect(20, 30, 100, 50)), 1.f);
    EXPECT_FLOAT_EQ(litShare(Rect(0, 100, 200, 100)), 0.f);
}

TEST_F(GLES2BackendTest, FrameIsReadTopRowFirst) {
    addLayer(scene(), kGreen, Rect(0, 150, 200, 50));
    const FrameCapture& frame = drawFrame();
    ASSERT_EQ(frame.width, 200);
    ASSERT_EQ(frame.height, 200);
    // The layer fills scene y 150 to 200, the top of the frame, so it must appear in rows 0 to 49
    // of the capture. Read bottom row first, it would turn up at rows 150 to 199.
    EXPECT_TRUE(colorNear(frame.pixelAt(10, 0), kGreen));
    EXPECT_TRUE(colorNear(frame.pixelAt(10, 49), kGreen));
    EXPECT_TRUE(colorNear(frame.pixelAt(10, 51), kBlack));
    EXPECT_TRUE(colorNear(frame.pixelAt(10, 199), kBlack));
}

// The colours are those expected at the sprite's corners on screen, after flipping.
struct FlipCase {
    bool flipX, flipY;
    Color4B topLeft, topRight, bottomLeft, bottomRight;
};

TEST_F(GLES2BackendTest, SpriteShowsItsPictureUprightAndMirroredWhenFlipped) {
    // Flipping x swaps the left and right columns, flipping y the upper and lower rows. With both,
    // red moves from the top left to the bottom right.
    const FlipCase cases[] = {
        {false, false, kRed, kGreen, kBlue, kWhite},
        {true, false, kGreen, kRed, kWhite, kBlue},
        {false, true, kBlue, kWhite, kRed, kGreen},
        {true, true, kWhite, kBlue, kGreen, kRed},
    };
    Texture2D* texture = quadrantTexture();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flipX " << c.flipX << ", flipY " << c.flipY);
        // The same sprite goes through the four cases, so a flip must also be undone: the third
        // case turns x off again after the second turned it on.
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        drawFrame();
        // The 40 x 40 sprite covers 80 to 120, and these points are the middles of its quarters.
        // Scene y runs up, so 110 is the upper half.
        EXPECT_TRUE(colorNear(at(90, 110), c.topLeft));
        EXPECT_TRUE(colorNear(at(110, 110), c.topRight));
        EXPECT_TRUE(colorNear(at(90, 90), c.bottomLeft));
        EXPECT_TRUE(colorNear(at(110, 90), c.bottomRight));
    }
}

TEST_F(GLES2BackendTest, TextureRectShowsThatPartOfThePicture) {
    // The rectangle is counted from the picture's top left, so (20, 0) picks the green quarter.
    // The sprite takes its size from it, 20 x 20, and covers 90 to 110: y 108 is still green and
    // 112 is background.
    Sprite* sprite = Sprite::createWithTexture(quadrantTexture(), Rect(20, 0, 20, 20));
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    drawFrame();
    EXPECT_TRUE(colorNear(at(100, 100), kGreen));
    EXPECT_TRUE(colorNear(at(100, 108), kGreen));
    EXPECT_TRUE(colorNear(at(100, 112), kBlack));
}

TEST_F(GLES2BackendTest, TintAndOpacityModulateThePicture) {
    // A white picture shows the tint itself, since multiplying by white changes nothing. The faded
    // one is white at about half strength over black, which gives 128 grey.
    Sprite* sprite = Sprite::createWithTexture(makeSolidTexture(20, 20, kWhite));
    sprite->setPosition(50, 50);
    sprite->setColor(Color3B(255, 128, 0));
    scene()->addChild(sprite);
    Sprite* faded = Sprite::createWithTexture(makeSolidTexture(20, 20, kWhite));
    faded->setPosition(150, 50);
    faded->setOpacity(128);
    scene()->addChild(faded);
    drawFrame();
    EXPECT_TRUE(colorNear(at(50, 50), Color4B(255, 128, 0, 255)));
    EXPECT_TRUE(colorNear(at(150, 50), Color4B(128, 128, 128, 255)));
}

// One sixth quad to follow five white ones; expected is its colour on the frame.
struct BatchTintCase {
    const char* name;
    Color3B color;
    uint8_t opacity;
    Color4B expected;
};

// Untinted batches skip the vertex colour: one tinted or faded quad at the end of a
// batch must still be drawn with it, frame after frame.
TEST_F(GLES2BackendTest, TintOfTheLastQuadOfABatchIsKept) {
    // The white case stands between the tinted and the faded one, so the renderer passes from a
    // batch with vertex colours to one without and back again. State left from the previous frame
    // would show as a wrong colour.
    const BatchTintCase cases[] = {
        {"last tinted", Color3B(255, 128, 0), 255, Color4B(255, 128, 0, 255)},
        {"all white", Color3B::WHITE, 255, kWhite},
        {"last faded", Color3B::WHITE, 128, Color4B(128, 128, 128, 255)},
    };
    RefPtr<Texture2D> texture = makeSolidTexture(10, 10, kWhite);
    for (const BatchTintCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        for (int i = 0; i < 5; ++i) {
            Sprite* sprite = Sprite::createWithTexture(texture.get());
            // Five untinted quads at x 10 to 90. The sixth, at 150, shares their texture and
            // blending and can join their batch.
            sprite->setPosition(static_cast<float>(10 + i * 20), 50);
            scene()->addChild(sprite);
        }
        Sprite* last = Sprite::createWithTexture(texture.get());
        last->setPosition(150, 50);
        last->setColor(c.color);
        last->setOpacity(c.opacity);
        scene()->addChild(last);
        drawFrame();
        // A tint must not split the batch: six quads, one draw. The first quad staying white shows
        // that the last one's colour does not spread over the others.
        EXPECT_EQ(drawCalls(), 1u);
        EXPECT_TRUE(colorNear(at(10, 50), kWhite));
        EXPECT_TRUE(colorNear(at(150, 50), c.expected));
    }
}

TEST_F(GLES2BackendTest, AdditiveBlendBrightensWhatIsBelow) {
    // A grey of 100 rather than black, so that adding and replacing give different results.
    addLayer(scene(), Color4B(100, 100, 100, 255), Rect(0, 0, 200, 200));
    Texture2D* grey = makeSolidTexture(20, 20, Color4B(100, 60, 20, 255));
    Sprite* normal = Sprite::createWithTexture(grey);
    normal->setPosition(50, 100);
    scene()->addChild(normal);
    Sprite* additive = Sprite::createWithTexture(grey);
    additive->setPosition(150, 100);
    additive->setBlendFunc(BlendFunc::ADDITIVE);
    scene()->addChild(additive);
    drawFrame();
    // The opaque normal sprite replaces the grey. The additive one sums channel by channel: 100 +
    // 100, 60 + 100 and 20 + 100.
    EXPECT_TRUE(colorNear(at(50, 100), Color4B(100, 60, 20, 255)));
    EXPECT_TRUE(colorNear(at(150, 100), Color4B(200, 160, 120, 255)));
    // The layer and the two sprites. The sprites share a texture, but their blending differs, so
    // they cannot share a draw.
    EXPECT_EQ(drawCalls(), 3u);
}

TEST_F(GLES2BackendTest, GlobalZDrawsOverLaterSiblings) {
    LayerColor* front = addLayer(scene(), kRed, Rect(50, 50, 100, 100));
    // Both layers have the same area, and in tree order the blue one would cover the red.
    front->setGlobalZOrder(1);
    addLayer(scene(), kBlue, Rect(50, 50, 100, 100));
    drawFrame();
    EXPECT_TRUE(colorNear(at(100, 100), kRed));
}

TEST_F(GLES2BackendTest, CustomCommandAtLargestZSeesTheWholeFrame) {
    addLayer(scene(), kBlue, Rect(0, 0, 200, 100));
    LayerColor* late = addLayer(scene(), kGreen, Rect(0, 100, 200, 100));
    // A large but smaller z than the command's, so this layer must already be in the capture.
    late->setGlobalZOrder(1000);
    FrameCapture seen;
    // Queued before the frame is drawn, and so ahead of the commands the nodes add during it. The
    // lambda writes to a local by reference, which holds because drawFrame runs it before the test
    // returns.
    renderer()->addCustomCommand(FLT_MAX, [&seen, this] { seen = renderer()->readFrame(); });
    // Drawn after the capture in command order, whatever its place in the tree.
    addLayer(scene(), kRed, Rect(0, 0, 10, 10))->setGlobalZOrder(FLT_MAX);
    drawFrame();
    ASSERT_TRUE(seen.isValid());
    // Rows count from the top: row 10 falls in the green upper half and row 190 in the blue lower
    // half.
    EXPECT_TRUE(colorNear(seen.pixelAt(100, 10), kGreen));
    EXPECT_TRUE(colorNear(seen.pixelAt(100, 190), kBlue));
    // Equal global z keeps the order commands arrived in: the capture came first.
    EXPECT_TRUE(colorNear(seen.pixelAt(5, 195), kBlue));
    EXPECT_TRUE(colorNear(at(5, 5), kRed));
}

TEST_F(GLES2BackendTest, DrawingGoesOnAfterACustomCommandChangedTheState) {
    Texture2D* texture = makeSolidTexture(20, 20, kGreen);
    Sprite* before = Sprite::createWithTexture(texture);
    before->setPosition(50, 100);
    scene()->addChild(before);
    // Reading pixels back in the middle of a frame can leave GL state other than drawing expects.
    // The two sprites share one texture, so a renderer that trusts its memory of what is bound
    // would be caught here.
    renderer()->addCustomCommand(0, [this] { renderer()->readFrame(); });
    Sprite* after = Sprite::createWithTexture(texture);
    after->setPosition(150, 100);
    // Places this sprite after the command, which runs at global z 0.
    after->setGlobalZOrder(1);
    scene()->addChild(after);
    drawFrame();
    EXPECT_TRUE(colorNear(at(50, 100), kGreen));
    EXPECT_TRUE(colorNear(at(150, 100), kGreen));
}

TEST_F(GLES2BackendTest, ChangedPixelsAreUploadedAgain) {
    Texture2D* texture = makeSolidTexture(20, 20, kRed);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    drawFrame();
    EXPECT_TRUE(colorNear(at(100, 100), kRed));
    // The vector starts zeroed at four bytes per pixel. Setting bytes 2 and 3 of each pixel to 255
    // makes it opaque blue.
    std::vector<uint8_t> blue(20 * 20 * 4);
    for (size_t i = 0; i < blue.size(); i += 4)
        blue[i + 2] = blue[i + 3] = 255;
    // Same texture object and same size as before, so neither the pointer nor the dimensions tell
    // the backend that the content changed. The sprite is left alone and must show the new pixels.
    texture->initWithData(blue.data(), blue.size(), Texture2D::PixelFormat::RGBA8888, 20, 20, Size(20, 20));
    drawFrame();
    EXPECT_TRUE(colorNear(at(100, 100), kBlue));
}

TEST_F(GLES2BackendTest, SizeOnlyTextureDrawsAsItsTint) {
    Texture2D* texture = Texture2D::create();
    // Gives the texture a size but no pixels. It has to draw as if it were white, so that the
    // sprite's colour comes out unchanged.
    texture->initWithSize(20, 20);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(100, 100);
    sprite->setColor(Color3B(0, 255, 255));
    scene()->addChild(sprite);
    drawFrame();
    EXPECT_TRUE(colorNear(at(100, 100), Color4B(0, 255, 255, 255)));
}

TEST_F(GLES2BackendTest, FramesBetweenFramesAndInsideACommandAgree) {
    addLayer(scene(), kRed, Rect(10, 10, 30, 60));
    FrameCapture inside;
    // At the largest z the layer has already been drawn, so the capture inside the frame and the
    // one taken after it must match byte for byte.
    renderer()->addCustomCommand(FLT_MAX, [&inside, this] { inside = renderer()->readFrame(); });
    const FrameCapture& after = drawFrame();
    EXPECT_EQ(inside.pixels, after.pixels);
}

// With alternate set, neighbouring sprites take turns between two textures.
struct BatchCase {
    const char* name;
    int sprites;
    bool alternate;
    unsigned drawCalls;
};

TEST_F(GLES2BackendTest, NeighbouringQuadsOfOneTextureAreOneDraw) {
    // The same 50 sprites cost one draw or 50. Quads are joined just with their neighbours in
    // drawing order; sorting them by texture would give two draws but could change what covers
    // what.
    const BatchCase cases[] = {
        {"one texture", 50, false, 1},
        {"two textures alternating", 50, true, 50},
    };
    // Held outside the loop, because emptying the scene releases the sprites that use them.
    RefPtr<Texture2D> textures[2] = {makeSolidTexture(4, 4, kRed), makeSolidTexture(4, 4, kBlue)};
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        for (int i = 0; i < c.sprites; ++i) {
            Sprite* sprite = Sprite::createWithTexture(textures[c.alternate ? i % 2 : 0].get());
            // Rows of ten, 8 units apart. Sprite 0 is centred at (4, 4) and sprite 1 at (12, 4),
            // the two points sampled below.
            sprite->setPosition(static_cast<float>(4 + (i % 10) * 8), static_cast<float>(4 + (i / 10) * 8));
            scene()->addChild(sprite);
        }
        drawFrame();
        // The colour checks that follow guard against a batch that has the right count but draws
        // with one texture throughout.
        EXPECT_EQ(drawCalls(), c.drawCalls);
        EXPECT_TRUE(colorNear(at(4, 4), kRed));
        EXPECT_TRUE(colorNear(at(12, 4), c.alternate ? kBlue : kRed));
    }
}

TEST_F(GLES2BackendTest, BatchingOffDrawsEveryQuadAlone) {
    Texture2D* texture = makeSolidTexture(4, 4, kRed);
    for (int i = 0; i < 20; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(static_cast<float>(4 + i * 8), 4);
        scene()->addChild(sprite);
    }
    // These quads share texture and blending and would otherwise make one draw. Switched off, 20
    // sprites take 20, and the last, at 4 + 19 x 8 = 156, still shows.
    renderer()->setBatchingEnabled(false);
    drawFrame();
    EXPECT_EQ(drawCalls(), 20u);
    EXPECT_TRUE(colorNear(at(156, 4), kRed));
}

// One quad per design unit, row by row from the bottom-left, 16484 in all, as one command.
class QuadCarpet : public Node {
public:
    // The node keeps its own reference to the texture, since nothing else holds it until the frame
    // is drawn.
    static QuadCarpet* create(Texture2D* texture) {
        auto* carpet = createAutoreleased<QuadCarpet>();
        carpet->m_texture = texture;
        return carpet;
    }
    // Quad i goes to column i % 200 and row i / 200, so the filled area tells how many quads were
    // drawn. They go over in a single call, which leaves any splitting to the renderer. The vector
    // dies on return, so addQuads has to take what it needs during the call.
    void draw(Renderer* renderer, const AffineTransform& transform) override {
        std::vector<Quad> quads;
        for (int i = 0; i < kCount; ++i) {
            Rect rect(static_cast<float>(i % 200), static_cast<float>(i / 200), 1, 1);
            quads.push_back(makeQuad(transform, rect, Color4B::WHITE));
        }
        renderer->addQuads(quads.data(), quads.size(), m_texture.get(), BlendFunc(), 0);
    }
    // 16384 quads have 65536 vertices, as many as 16-bit indices can tell apart. The 100 beyond
    // that need a second draw.
    static constexpr int kCount = 16384 + 100;

private:
    RefPtr<Texture2D> m_texture;
};

TEST_F(GLES2BackendTest, BatchLongerThanSixteenBitIndicesIsSplit) {
    scene()->addChild(QuadCarpet::create(makeSolidTexture(2, 2, kGreen)));
    drawFrame();
    // The split comes after quad 16383, at column 184 of row 81, so the check of the full rows
    // also runs across the seam. Indices that wrapped around would draw early quads again and
    // leave the tail empty.
    EXPECT_EQ(drawCalls(), 2u);
    // 82 full rows, then the 84 quads of the second draw's tail.
    EXPECT_FLOAT_EQ(litShare(Rect(0, 0, 200, 82)), 1.f);
    // 82 rows take 16400 quads, and 16484 - 16400 = 84 are left for the row above. Beyond them
    // nothing may be drawn.
    EXPECT_FLOAT_EQ(litShare(Rect(0, 82, 84, 1)), 1.f);
    EXPECT_FLOAT_EQ(litShare(Rect(84, 82, 116, 118)), 0.f);
}

// The design area maps onto the whole frame whatever the pixel size.
class GLES2BackendScaledTest : public GLFrameTest {
protected:
    // Half as many pixels as design units in both directions.
    Size frameSize() const override { return {100, 200}; }
    Size designSize() const override { return {200, 400}; }
};

TEST_F(GLES2BackendScaledTest, DesignUnitsMapOntoThePixelFrame) {
    addLayer(scene(), kRed, Rect(100, 200, 100, 200));
    const FrameCapture& frame = drawFrame();
    ASSERT_EQ(frame.width, 100);
    ASSERT_EQ(frame.height, 200);
    // The layer is the design's upper right quarter, which becomes columns 50 to 99 and rows 0 to
    // 99. The points sit on its edges: column 49 and row 100 are the first pixels outside.
    EXPECT_TRUE(colorNear(frame.pixelAt(99, 0), kRed));
    EXPECT_TRUE(colorNear(frame.pixelAt(50, 99), kRed));
    EXPECT_TRUE(colorNear(frame.pixelAt(49, 99), kBlack));
    EXPECT_TRUE(colorNear(frame.pixelAt(50, 100), kBlack));
}

// A letterboxed window: the frame is a column of the drawable, the bars beside it stay black,
// and scissors and the read-back follow the frame.
TEST_F(GLES2BackendScaledTest, AFrameInsideTheDrawableDrawsOnlyThere) {
    const PixelPoint origin{150, 100};
    // Offsets the frame within the drawable, in pixels. The layers below keep their design
    // coordinates and know nothing of it.
    Director::getInstance()->setFrameOrigin(origin);
    addLayer(scene(), kRed, Rect(0, 0, 200, 400));
    // Half the design in both directions, so the lower left 50 x 100 pixels of the frame. The
    // scissor has to be shifted by the origin as well, or it would cut somewhere else in the
    // drawable.
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0, 0, 100, 200));
    scene()->addChild(clip);
    addLayer(clip, kBlue, Rect(0, 0, 200, 400));
    const FrameCapture& frame = drawFrame();
    ASSERT_EQ(frame.width, 100);
    ASSERT_EQ(frame.height, 200);
    // The capture counts from the frame's own corner: (10, 190) is inside the clip, (60, 190) to
    // the right of it and (90, 10) above it.
    EXPECT_TRUE(colorNear(frame.pixelAt(10, 190), kBlue));
    EXPECT_TRUE(colorNear(frame.pixelAt(60, 190), kRed));
    EXPECT_TRUE(colorNear(frame.pixelAt(90, 10), kRed));

    // The whole drawable, rows from the bottom.
    HeadlessGL* gl = sharedHeadlessGL(nullptr);
    // Read from the context itself, past the renderer, so that the bars can be seen too.
    const std::vector<uint8_t> pixels = gl->readPixels();
    const int wide = gl->getPixelsWide();
    // Four bytes per pixel, and row y starts y x wide pixels in. The cast makes the product a
    // size_t before it is scaled.
    const auto drawn = [&pixels, wide](int x, int y) {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * wide + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    // The same places seen from the drawable: 10 pixels into the frame lies within the clip, and
    // (90, 190) is near the upper right corner, where red shows.
    EXPECT_TRUE(colorNear(drawn(origin.x + 10, origin.y + 10), kBlue));
    EXPECT_TRUE(colorNear(drawn(origin.x + 90, origin.y + 190), kRed));
    // The frame covers x 150 to 249 and y 100 to 299, so the points lie to the left, to the right,
    // below and above.
    for (const PixelPoint bar :
         {PixelPoint{10, 150}, PixelPoint{260, 150}, PixelPoint{200, 50}, PixelPoint{200, 350}})
        EXPECT_TRUE(colorNear(drawn(bar.x, bar.y), kBlack)) << bar.x << ", " << bar.y;
}

TEST(GLES2BackendContextTest, CreationWithoutAContextFailsWithAReason) {
    std::string error;
    // Fetched first, so that there is a context to return to once the desktop one has gone.
    HeadlessGL* gl = sharedHeadlessGL(&error);
    ASSERT_NE(gl, nullptr) << error;
    {
        // Creating this context takes over as the current one, and destroying it at the end of the
        // block leaves none, which is the state the next call needs.
        std::unique_ptr<HeadlessGL> desktop = HeadlessGL::create(64, 64, &error, HeadlessGL::Api::DESKTOP_GL);
        ASSERT_NE(desktop, nullptr) << error;
    }
    // The desktop context is gone and nothing is current.
    EXPECT_EQ(createGLES2Backend(&error), nullptr);
    EXPECT_NE(error.find("no GL context"), std::string::npos) << error;
    // Puts the shared context back for the tests that run later in the same process.
    ASSERT_TRUE(gl->makeCurrent());
}

// A window host may make a desktop GL 2.1 context: the same shaders and calls draw.
TEST(GLES2BackendContextTest, DrawsInADesktopGLContextToo) {
    std::string error;
    std::unique_ptr<HeadlessGL> desktop = HeadlessGL::create(64, 64, &error, HeadlessGL::Api::DESKTOP_GL);
    ASSERT_NE(desktop, nullptr) << error;
    {
        // The inner block makes the harness and the local references go while the desktop context
        // is still alive, because GL objects have to be released in the context that made them.
        HarnessOptions options;
        options.frameSize = Size(64, 64);
        options.designSize = Size(64, 64);
        Harness harness(options);
        std::unique_ptr<RenderBackend> backend = createGLES2Backend(&error);
        ASSERT_NE(backend, nullptr) << error;
        Renderer* renderer = Director::getInstance()->getRenderer();
        // The renderer takes over ownership, so the backend pointer is empty from here on.
        renderer->setBackend(std::move(backend));
        Scene* scene = Scene::create();
        harness.run(scene);
        Sprite* sprite = Sprite::createWithTexture(quadrantTexture());
        sprite->setPosition(32, 32);
        scene->addChild(sprite);
        harness.step();
        FrameCapture frame = renderer->readFrame();
        // The 40 x 40 sprite in the middle of the 64 x 64 frame covers 12 to 52. With rows from
        // the top, (22, 22) is the middle of its top left quarter and (42, 42) of its bottom right
        // one, so an upside-down picture would fail.
        EXPECT_TRUE(colorNear(frame.pixelAt(22, 22), kRed));
        EXPECT_TRUE(colorNear(frame.pixelAt(42, 42), kWhite));
    }
    // Destroyed after the block above and before the shared context is made current again, so that
    // later tests find the context they draw in.
    desktop.reset();
    std::string sharedError;
    ASSERT_NE(sharedHeadlessGL(&sharedError), nullptr) << sharedError;
    ASSERT_TRUE(sharedHeadlessGL(nullptr)->makeCurrent());
}

} // namespace
} // namespace kite::testing
