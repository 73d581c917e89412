// The renderer: nodes hand it commands while the scene is visited; at the end of the
// frame they are sorted stably by global z and run by a backend. Nodes never call
// a graphics API; only backends do.
#pragma once

#include "kite/AffineTransform.h"
#include "kite/Color.h"
#include "kite/Quad.h"
#include "kite/Sprite.h"
#include "kite/Texture2D.h"

#include <functional>
#include <memory>
#include <vector>

namespace kite {

// RGBA pixels, 4 bytes each, top row first.
struct FrameCapture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    bool isValid() const { return width > 0 && height > 0 && pixels.size() == size_t(width) * height * 4; }
    // `x` from the left, `y` from the top, in pixels; transparent black outside.
    Color4B pixelAt(int x, int y) const;
};

struct RenderCommand {
    enum class Kind { QUADS, CUSTOM, STENCIL_CLIP, SCISSOR_CLIP };
    Kind kind = Kind::QUADS;
    float globalZ = 0;
    // QUADS: `texture` nullptr draws solid colour.
    Texture2D* texture = nullptr;
    BlendFunc blend;
    size_t firstQuad = 0;
    size_t quadCount = 0;
    // CUSTOM: run by the backend in command order, with the frame drawn so far.
    std::function<void()> func;
    // STENCIL_CLIP: `group` holds the stencil shape, `contentGroup` what it clips.
    // SCISSOR_CLIP: `group` holds what `scissor` (world rectangle, design units) clips.
    size_t group = 0;
    size_t contentGroup = 0;
    float alphaThreshold = 1;
    bool inverted = false;
    Rect scissor;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Where in the drawable the frame lies, in pixels from its bottom-left corner; set before
    // `beginFrame`. The frame's pixels, its scissors and its read-back are relative to it.
    virtual void setFrameOrigin(const PixelPoint& origin) { (void)origin; }
    // The size of the frame in pixels and the design area it shows.
    virtual void beginFrame(int pixelsWide, int pixelsHigh, const Size& designSize,
                            const Vec2& designOrigin) = 0;
    virtual void drawQuads(Texture2D* texture, const BlendFunc& blend, const Quad* quads, size_t count) = 0;
    virtual void endFrame() = 0;
    // Whether frames are really drawn (false for the null backend).
    virtual bool drawsPixels() const = 0;
    // Number of draw calls of the frame being drawn, or of the last one.
    virtual unsigned getDrawCalls() const = 0;

    // Runs a custom command; a drawing backend restores its own state afterwards.
    virtual void runCustom(const std::function<void()>& func) {
        if (func)
            func();
    }

    // Stencil clipping. Quads drawn after `beginStencilMask` mark the stencil: with an
    // `alphaThreshold` below 1 only fragments with alpha above it count, at 1 or more
    // every fragment does. Quads drawn after `beginStencilContent` show only inside the
    // marked area (outside it when `inverted`). Clips nest.
    virtual void beginStencilMask(float alphaThreshold, bool inverted) {
        (void)alphaThreshold;
        (void)inverted;
    }
    virtual void beginStencilContent() {}
    virtual void endStencilClip() {}
    // Scissor clipping to a world rectangle in design units; nested scissors intersect.
    virtual void beginScissor(const Rect& worldRect) { (void)worldRect; }
    virtual void endScissor() {}

    // The pixels drawn so far in this frame (or the last frame, between frames).
    virtual FrameCapture readFrame() = 0;
};

// Discards everything but counts: logic runs and tests need no graphics at all.
class NullRenderBackend : public RenderBackend {
public:
    void beginFrame(int pixelsWide, int pixelsHigh, const Size&, const Vec2&) override;
    void drawQuads(Texture2D*, const BlendFunc&, const Quad*, size_t) override { ++m_drawCalls; }
    void endFrame() override {}
    bool drawsPixels() const override { return false; }
    unsigned getDrawCalls() const override { return m_drawCalls; }
    // A cleared frame of the frame's size, so that code reading frames back behaves
    // the same with and without drawing.
    FrameCapture readFrame() override;

private:
    unsigned m_drawCalls = 0;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
};

// Commands are collected into groups. The frame is the root group; every clip opens
// nested groups, which are sorted by global z among themselves and run as a whole at
// the clip's own place (its global z) in the enclosing group. A command's global z
// thus orders it only against the other commands of its clip.
class Renderer {
public:
    Renderer();
    ~Renderer();

    // Takes ownership of the backend; the default is the null backend.
    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* getBackend() const { return m_backend.get(); }

    void addQuad(const Quad& quad, Texture2D* texture, const BlendFunc& blend, float globalZ);
    // A quad to be filled in by the caller, in the frame's list; what a sprite writes its
    // corners into, with no copy.
    Quad& addQuadSlot(Texture2D* texture, const BlendFunc& blend, float globalZ) {
        std::vector<RenderCommand>& group = currentGroup();
        if (m_batching && !group.empty()) {
            RenderCommand& last = group.back();
            if (extendsCommand(last, texture, blend, globalZ)) {
                ++last.quadCount;
                return *m_collecting.addQuadSlots(1);
            }
        }
        return openQuadCommand(texture, blend, globalZ);
    }
    // `count` quads as one command; they stay together in the sorted list.
    void addQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend, float globalZ);
    void addCustomCommand(float globalZ, std::function<void()> func);

    // A stencil clip at `globalZ`: commands added until `beginClippedContent` form the
    // stencil shape, then those until `endStencilClip` are the content it clips.
    void beginStencilClip(float globalZ, float alphaThreshold, bool inverted);
    void beginClippedContent();
    void endStencilClip();
    // A scissor clip at `globalZ` to `worldRect` (design units, axis-aligned).
    void beginScissorClip(float globalZ, const Rect& worldRect);
    void endScissorClip();

    // Off: every quad command is its own draw (a measure of what batching saves).
    void setBatchingEnabled(bool enabled) { m_batching = enabled; }
    bool isBatchingEnabled() const { return m_batching; }

    // Sorts the frame's commands by global z (stable) and hands them to the backend,
    // merging neighbouring quads of one texture and blend into one draw. Commands added
    // while it runs (by custom commands) wait for the next frame. `frameOrigin`: where the
    // frame lies in the drawable (see `RenderBackend::setFrameOrigin`).
    void render(int pixelsWide, int pixelsHigh, const Size& designSize, const Vec2& designOrigin,
                const PixelPoint& frameOrigin = PixelPoint());
    // Commands waiting for the next `render`, clips counted as one each.
    size_t getCommandCount() const { return m_collecting.groups[0].size(); }
    FrameCapture readFrame() { return m_backend->readFrame(); }

private:
    // One frame's commands: group 0 is the frame; the first `groupsInUse` groups are
    // in use, the rest are kept (cleared) for reuse.
    struct CommandList {
        std::vector<std::vector<RenderCommand>> groups;
        size_t groupsInUse = 1;
        // Slots, made only to grow: the first `quadCount` are the frame's quads. A frame's quads
        // are written into them, not constructed and then overwritten.
        std::vector<Quad> quads;
        size_t quadCount = 0;
        void clear();
        Quad* addQuadSlots(size_t count) {
            if (quadCount + count > quads.size())
                growQuads(quadCount + count);
            Quad* slots = quads.data() + quadCount;
            quadCount += count;
            return slots;
        }
        void growQuads(size_t needed);
    };
    struct OpenClip {
        RenderCommand::Kind kind;
        size_t ownerGroup;
        size_t commandIndex;
        bool inContent;
    };
    // The run of quads waiting to be drawn: a range of the frame's quads while they are
    // contiguous, else gathered into `m_batch`.
    struct Batch {
        Texture2D* texture = nullptr;
        BlendFunc blend;
        size_t first = 0;
        size_t count = 0;
        bool copied = false;
    };

    std::vector<RenderCommand>& currentGroup() { return m_collecting.groups[m_groupStack.back()]; }
    size_t openGroup();
    RenderCommand& openClipCommand(RenderCommand::Kind kind, float globalZ);
    bool closeClip(RenderCommand::Kind kind, const char* what);
    void closeUnbalancedClips();
    void runGroup(size_t index);
    void runQuads(const RenderCommand& command);
    void appendQuads(const Quad* quads, size_t count);
    // Whether quads of `texture`, `blend` and `globalZ` added now extend `last`: they would be
    // drawn in one batch anyway, and thousands of sprites keep one command.
    bool extendsCommand(const RenderCommand& last, Texture2D* texture, const BlendFunc& blend,
                        float globalZ) const {
        return last.kind == RenderCommand::Kind::QUADS && last.texture == texture && last.blend == blend &&
               last.globalZ == globalZ && last.firstQuad + last.quadCount == m_collecting.quadCount;
    }
    // A new command of one quad, the quad returned to be filled in.
    Quad& openQuadCommand(Texture2D* texture, const BlendFunc& blend, float globalZ);
    void flush();

    std::unique_ptr<RenderBackend> m_backend;
    // Collected during the visit; swapped into `m_drawing` by `render`, so that both
    // keep their capacity from frame to frame.
    CommandList m_collecting;
    CommandList m_drawing;
    std::vector<size_t> m_groupStack;
    std::vector<OpenClip> m_openClips;
    std::vector<Quad> m_batch;
    Batch m_batchState;
    bool m_batching = true;
};

// Builds the quad of `rect` (node space) under `transform`.
Quad makeQuad(const AffineTransform& transform, const Rect& rect, const Color4B& color);

} // namespace kite
