// A sprite keeps the quad of its picture between frames: after any change of what the picture is
// made of, the next frame draws the quad of the new picture, as a sprite drawn for the first time
// would.
#include "kite/Renderer.h"
#include "kite/Sprite.h"
#include "kite/SpriteFrame.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kite::testing {
namespace {

// Draws sprites through a real Renderer whose backend copies the quads it is handed into the
// test's vector. Quads go from Sprite::draw into the renderer and have reached the vector once
// render returns, where they are compared with quads computed afresh from the sprite's state. The
// recorder does not own the vector, which must outlive the last render.
class QuadRecorder : public NullRenderBackend {
public:
    explicit QuadRecorder(std::vector<Quad>* quads) : m_quads(quads) {}
    // Appends, so several batches in one render end up in one list in drawing order.
    void drawQuads(Texture2D*, const BlendFunc&, const Quad* quads, size_t count) override {
        m_quads->insert(m_quads->end(), quads, quads + count);
    }

private:
    std::vector<Quad>* m_quads;
};

// Compares floats without tolerance, so both quads must come from the same arithmetic.
void expectSameQuad(const Quad& drawn, const Quad& expected) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn.corners[i].position, expected.corners[i].position);
        EXPECT_EQ(drawn.corners[i].u, expected.corners[i].u);
        EXPECT_EQ(drawn.corners[i].v, expected.corners[i].v);
        EXPECT_EQ(drawn.corners[i].color, expected.corners[i].color);
    }
}

Texture2D* sizedTexture(int wide, int high) {
    Texture2D* texture = Texture2D::create();
    texture->initWithSize(wide, high);
    return texture;
}

struct PictureChange {
    const char* name;
    std::function<void(Sprite*)> apply;
};

TEST(SpriteQuadTest, EveryChangeOfThePictureIsDrawnTheNextFrame) {
    Harness harness;
    Texture2D* other = sizedTexture(128, 64);
    const PictureChange changes[] = {
        {"flipped x", [](Sprite* s) { s->setFlippedX(true); }},
        {"flipped y", [](Sprite* s) { s->setFlippedY(true); }},
        {"rectangle", [](Sprite* s) { s->setTextureRect(Rect(16, 8, 24, 12)); }},
        {"rotated rectangle", [](Sprite* s) { s->setTextureRect(Rect(0, 0, 12, 24), true, Size(24, 12)); }},
        {"offset", [](Sprite* s) { s->setOffsetPosition(Vec2(3, -2)); }},
        {"content size", [](Sprite* s) { s->setContentSize(Size(40, 40)); }},
        {"texture", [other](Sprite* s) { s->setTexture(other); }},
        {"sprite frame",
         [other](Sprite* s) {
             s->setSpriteFrame(
                 SpriteFrame::create(other, Rect(4, 4, 20, 10), false, Vec2(1, 1), Size(22, 12)));
         }},
        {"texture's size", [](Sprite* s) { s->getTexture()->initWithSize(32, 16); }},
    };
    // Each change gets a sprite and texture of its own, so changes do not add up and resizing one
    // texture leaves the next case alone.
    for (const PictureChange& change : changes) {
        SCOPED_TRACE(change.name);
        std::vector<Quad> drawn;
        Renderer renderer;
        renderer.setBackend(std::make_unique<QuadRecorder>(&drawn));
        Sprite* sprite = Sprite::createWithTexture(sizedTexture(64, 32), Rect(0, 0, 32, 16));
        ASSERT_NE(sprite, nullptr);
        AffineTransform placed{0.5f, 0.25f, -0.25f, 0.5f, 100, 50};
        // This draw gives the sprite a quad to keep; without it the second draw would have nothing
        // stale to reuse. Both draws come before the one render, so the first quad must also
        // survive the second draw.
        sprite->draw(&renderer, placed);
        change.apply(sprite);
        sprite->draw(&renderer, placed);
        renderer.render(100, 100, Size(100, 100), Vec2());

        Quad before, after;
        // Read back through the getters after the change, so the expected quad does not depend on
        // what the sprite has kept.
        Sprite::Picture picture{
            sprite->getTexture(),        sprite->getTextureRect(), sprite->isTextureRectRotated(),
            sprite->getOffsetPosition(), sprite->getContentSize(), sprite->isFlippedX(),
            sprite->isFlippedY()};
        ASSERT_TRUE(Sprite::makePictureQuad(picture, placed, Color4B::WHITE, after));
        ASSERT_EQ(drawn.size(), 2u);
        expectSameQuad(drawn[1], after);
        // The change is seen: the first frame's quad differs from the second's.
        before = drawn[0];
        // Guards against a change that alters nothing, for which a stale quad would pass the
        // comparison above. Colour is left out because no change touches it.
        bool same = true;
        for (int i = 0; i < 4; ++i)
            same = same && before.corners[i].position == after.corners[i].position &&
                   before.corners[i].u == after.corners[i].u && before.corners[i].v == after.corners[i].v;
        EXPECT_FALSE(same);
    }
}

TEST(SpriteQuadTest, AFrameWithFewerQuadsDrawsOnlyItsOwn) {
    Harness harness;
    std::vector<Quad> drawn;
    Renderer renderer;
    renderer.setBackend(std::make_unique<QuadRecorder>(&drawn));
    Sprite* sprite = Sprite::createWithTexture(sizedTexture(8, 8));
    // Forty quads in the first frame leave plenty to reappear in the second if the renderer did
    // not start its list again.
    for (int i = 0; i < 40; ++i)
        sprite->draw(&renderer, AffineTransform{1, 0, 0, 1, static_cast<float>(i), 0});
    renderer.render(100, 100, Size(100, 100), Vec2());
    drawn.clear();
    sprite->draw(&renderer, AffineTransform{1, 0, 0, 1, 7, 0});
    renderer.render(100, 100, Size(100, 100), Vec2());
    ASSERT_EQ(drawn.size(), 1u);
    // The first quad of the earlier frame stood at x 0, so x 7 tells the new quad from that one.
    EXPECT_EQ(drawn[0].corners[0].position, Vec2(7, 0));
}

} // namespace
} // namespace kite::testing
