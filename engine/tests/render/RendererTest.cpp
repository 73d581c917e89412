// The command list without drawing: sorting by global z, batching, clip groups and
// commands added while a frame is drawn, seen through a backend that records calls.
#include "kite/Renderer.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kite::testing {
namespace {

// Each quad's bottom-left x names it; a draw records the names it was given.
class RecordingBackend : public RenderBackend {
public:
    // The list belongs to the caller and must outlive every call made on this backend.
    explicit RecordingBackend(std::vector<std::string>* calls) : m_calls(calls) {}
    void beginFrame(int, int, const Size&, const Vec2&) override { m_calls->push_back("begin"); }
    // One call adds one entry, so the entries show how quads were batched: 1 and 3 drawn together
    // give "draw 1 3". The texture is not recorded; a change of texture shows only as a separate
    // entry.
    void drawQuads(Texture2D*, const BlendFunc& blend, const Quad* quads, size_t count) override {
        std::string call = blend == BlendFunc::ADDITIVE ? "add" : "draw";
        for (size_t i = 0; i < count; ++i)
            call += " " + std::to_string(static_cast<int>(quads[i].corners[0].position.x));
        m_calls->push_back(call);
    }
    void endFrame() override { m_calls->push_back("end"); }
    bool drawsPixels() const override { return false; }
    unsigned getDrawCalls() const override { return 0; }
    // Adds "alpha" only for a threshold below 1, so (0.5, true) gives "mask inverted alpha" and
    // (1, false) plain "mask".
    void beginStencilMask(float threshold, bool inverted) override {
        m_calls->push_back(std::string("mask") + (inverted ? " inverted" : "") +
                           (threshold < 1 ? " alpha" : ""));
    }
    void beginStencilContent() override { m_calls->push_back("content"); }
    void endStencilClip() override { m_calls->push_back("unmask"); }
    // Records the width alone, so nested scissors in a test need different widths to be told
    // apart.
    void beginScissor(const Rect& rect) override {
        m_calls->push_back("scissor " + std::to_string(static_cast<int>(rect.size.width)));
    }
    void endScissor() override { m_calls->push_back("unscissor"); }
    FrameCapture readFrame() override { return {}; }

private:
    std::vector<std::string>* m_calls;
};

class RendererTest : public ::testing::Test {
protected:
    RendererTest() { m_renderer.setBackend(std::make_unique<RecordingBackend>(&m_calls)); }

    // Only the first corner is set, since that is all the recording backend reads.
    void quad(int name, float z, Texture2D* texture = nullptr, const BlendFunc& blend = BlendFunc()) {
        Quad q;
        q.corners[0].position = Vec2(static_cast<float>(name), 0);
        m_renderer.addQuad(q, texture, blend, z);
    }
    // Clears the record first, so the result holds the calls of this one frame.
    std::vector<std::string> render() {
        m_calls.clear();
        m_renderer.render(100, 100, Size(100, 100), Vec2());
        return m_calls;
    }

    using Calls = std::vector<std::string>;
    Renderer m_renderer;
    Calls m_calls;
    // Made-up addresses that serve only as two different batch keys. Nothing may dereference them,
    // so these tests must keep to a backend that ignores the texture.
    Texture2D* m_a = reinterpret_cast<Texture2D*>(0x10);
    Texture2D* m_b = reinterpret_cast<Texture2D*>(0x20);
};

// Sorted by z, the quads run 4, then 1 and 3, then 2 and 5. Quads 1 and 3 become neighbours and
// merge although 2 arrived between them; 2 and 5 share a z but not a texture, so they stay apart.
TEST_F(RendererTest, SortsByGlobalZKeepingArrivalOrderAndMergesNeighbours) {
    quad(1, 0, m_a);
    quad(2, 5, m_b);
    quad(3, 0, m_a);
    quad(4, -1, m_b);
    quad(5, 5, m_a);
    EXPECT_EQ(render(), (Calls{"begin", "draw 4", "draw 1 3", "draw 2", "draw 5", "end"}));
}

TEST_F(RendererTest, TextureOrBlendChangeEndsABatch) {
    quad(1, 0, m_a);
    quad(2, 0, m_a, BlendFunc::ADDITIVE);
    quad(3, 0, m_a, BlendFunc::ADDITIVE);
    // The blend stays additive here, so the missing texture alone ends the batch.
    quad(4, 0, nullptr, BlendFunc::ADDITIVE);
    // Has the same key as quad 1 but does not join it, because other batches lie between and the
    // drawing order must hold.
    quad(5, 0, m_a);
    EXPECT_EQ(render(), (Calls{"begin", "draw 1", "add 2 3", "add 4", "draw 5", "end"}));
}

TEST_F(RendererTest, BatchingOffDrawsEachCommandAlone) {
    m_renderer.setBatchingEnabled(false);
    quad(1, 0, m_a);
    quad(2, 0, m_a);
    EXPECT_EQ(render(), (Calls{"begin", "draw 1", "draw 2", "end"}));
}

TEST_F(RendererTest, NeighbouringQuadsOfOneKeyShareOneCommandOnlyWhileBatching) {
    // A run of one texture, blend and z is one command; anything else between starts another.
    quad(1, 0, m_a);
    quad(2, 0, m_a);
    quad(3, 1, m_a);
    // Draws and records nothing, yet keeps quad 4 from joining quad 3.
    m_renderer.addCustomCommand(1, [] {});
    quad(4, 1, m_a);
    quad(5, 1, m_a);
    // The four commands are quads 1 and 2, quad 3, the custom command, and quads 4 and 5.
    EXPECT_EQ(m_renderer.getCommandCount(), 4u);
    // Quad 3 has its own command because its z differs, but the draw still merges it with 1 and 2,
    // since texture and blend match.
    EXPECT_EQ(render(), (Calls{"begin", "draw 1 2 3", "draw 4 5", "end"}));

    m_renderer.setBatchingEnabled(false);
    quad(1, 0, m_a);
    quad(2, 0, m_a);
    // The render above emptied the list, so only the two new quads are counted.
    EXPECT_EQ(m_renderer.getCommandCount(), 2u);
}

TEST_F(RendererTest, ClipGroupIsSortedInsideAndDrawnWholeAtItsOwnZ) {
    quad(1, 0, m_a);
    // The group's z of 2 places it after quad 2 at z 1 and before quad 3 at z 3, whatever z its
    // contents have.
    m_renderer.beginStencilClip(2, 0.5f, true);
    quad(10, 0, m_a);
    m_renderer.beginClippedContent();
    // At z 100 this would come after quad 3 if it were sorted with the outer list; inside the
    // group it only follows quad 21.
    quad(20, 100, m_a);
    quad(21, -100, m_a);
    m_renderer.endStencilClip();
    quad(2, 1, m_a);
    quad(3, 3, m_a);
    EXPECT_EQ(render(), (Calls{"begin", "draw 1 2", "mask inverted alpha", "draw 10", "content", "draw 21 20",
                               "unmask", "draw 3", "end"}));
}

TEST_F(RendererTest, ClipsNest) {
    m_renderer.beginScissorClip(0, Rect(0, 0, 50, 50));
    m_renderer.beginStencilClip(0, 1, false);
    // Opened before beginClippedContent, so this scissor belongs to the stencil's shape and must
    // close before the content starts.
    m_renderer.beginScissorClip(0, Rect(0, 0, 30, 30));
    quad(1, 0, m_a);
    m_renderer.endScissorClip();
    m_renderer.beginClippedContent();
    quad(2, 0, m_a);
    m_renderer.endStencilClip();
    m_renderer.endScissorClip();
    quad(3, 0, m_a);
    EXPECT_EQ(render(), (Calls{"begin", "scissor 50", "mask", "scissor 30", "draw 1", "unscissor", "content",
                               "draw 2", "unmask", "unscissor", "draw 3", "end"}));
}

TEST_F(RendererTest, UnbalancedClipsAreReportedAndClosed) {
    LogCapture logs(true);
    // Neither this call nor the next has an open clip to act on: each is logged and adds nothing
    // to the frame.
    m_renderer.endScissorClip();
    m_renderer.beginClippedContent();
    m_renderer.beginScissorClip(0, Rect(0, 0, 10, 10));
    quad(1, 0);
    // The scissor was never ended, so render closes it itself, which is where "unscissor" comes
    // from.
    EXPECT_EQ(render(), (Calls{"begin", "scissor 10", "draw 1", "unscissor", "end"}));
    EXPECT_TRUE(logs.contains("no scissor clip is open"));
    EXPECT_TRUE(logs.contains("no stencil shape is open"));
    EXPECT_TRUE(logs.contains("1 clip(s) left open"));
    // A second frame shows that the clip left open does not carry over.
    quad(2, 0);
    EXPECT_EQ(render(), (Calls{"begin", "draw 2", "end"}));
}

TEST_F(RendererTest, CommandsAddedWhileDrawingWaitForTheNextFrame) {
    // Runs in the middle of render, so the quad it adds goes to the list for the next frame. The
    // second render draws quad 9 alone, as the custom command is not repeated, and the third has
    // nothing left.
    m_renderer.addCustomCommand(0, [this] {
        m_calls.push_back("custom");
        quad(9, 0);
    });
    quad(1, 1);
    EXPECT_EQ(render(), (Calls{"begin", "custom", "draw 1", "end"}));
    EXPECT_EQ(render(), (Calls{"begin", "draw 9", "end"}));
    EXPECT_EQ(render(), (Calls{"begin", "end"}));
}

TEST(NullRenderBackendTest, ReadsAClearedFrameOfTheFrameSize) {
    NullRenderBackend backend;
    // Before beginFrame the backend has no frame size, so there is no valid frame to read.
    EXPECT_FALSE(backend.readFrame().isValid());
    backend.beginFrame(3, 2, Size(3, 2), Vec2());
    FrameCapture frame = backend.readFrame();
    ASSERT_TRUE(frame.isValid());
    EXPECT_EQ(frame.pixels, std::vector<uint8_t>(3 * 2 * 4, 0));
}

} // namespace
} // namespace kite::testing
