// The renderer: nodes hand it commands while the scene is visited; at the end of the
// frame they are sorted stably by global z and run by a backend. Nodes never call
// a graphics API; only backends do.
#pragma once

#include "kite/AffineTransform.h"
#include "kite/Color.h"
#include "kite/Sprite.h"
#include "kite/Texture2D.h"

#include <functional>
#include <memory>
#include <vector>

namespace kite {

// One vertex of a quad, already in world space (design units).
struct QuadVertex {
    Vec2 position;
    float u = 0, v = 0; // Texture coordinates, (0, 0) at the texture's top-left.
    Color4B color;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    QuadVertex corners[4];
};

struct RenderCommand {
    enum class Kind { QUADS, CUSTOM };
    Kind kind = Kind::QUADS;
    float globalZ = 0;
    // QUADS: `texture` nullptr draws solid colour.
    Texture2D* texture = nullptr;
    BlendFunc blend;
    size_t firstQuad = 0;
    size_t quadCount = 0;
    // CUSTOM: run by the backend in command order, with the frame drawn so far.
    std::function<void()> func;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // The size of the frame in pixels and the design size it shows.
    virtual void beginFrame(int pixelsWide, int pixelsHigh, const Size& designSize,
                            const Vec2& designOrigin) = 0;
    virtual void drawQuads(Texture2D* texture, const BlendFunc& blend, const Quad* quads, size_t count) = 0;
    virtual void endFrame() = 0;
    // Whether frames are really drawn (false for the null backend).
    virtual bool drawsPixels() const = 0;
    // Number of draw calls of the last frame.
    virtual unsigned getDrawCalls() const = 0;
};

// Discards everything but counts: logic runs and tests need no graphics at all.
class NullRenderBackend : public RenderBackend {
public:
    void beginFrame(int, int, const Size&, const Vec2&) override { m_drawCalls = 0; }
    void drawQuads(Texture2D*, const BlendFunc&, const Quad*, size_t) override { ++m_drawCalls; }
    void endFrame() override {}
    bool drawsPixels() const override { return false; }
    unsigned getDrawCalls() const override { return m_drawCalls; }

private:
    unsigned m_drawCalls = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();

    // Takes ownership of the backend; the default is the null backend.
    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* getBackend() const { return m_backend.get(); }

    void addQuad(const Quad& quad, Texture2D* texture, const BlendFunc& blend, float globalZ);
    void addCustomCommand(float globalZ, std::function<void()> func);

    // Sorts the frame's commands by global z (stable) and hands them to the backend,
    // merging neighbouring quads of one texture and blend into one draw.
    void render(int pixelsWide, int pixelsHigh, const Size& designSize, const Vec2& designOrigin);
    size_t getCommandCount() const { return m_commands.size(); }

private:
    std::unique_ptr<RenderBackend> m_backend;
    std::vector<RenderCommand> m_commands;
    std::vector<Quad> m_quads;
    std::vector<Quad> m_batch;
};

// Builds the quad of a `size`-sized rectangle at node-space origin under `transform`.
Quad makeQuad(const AffineTransform& transform, const Rect& rect, const Color4B& color);

} // namespace kite
