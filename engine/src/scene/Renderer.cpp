// The frame's command list: collected during the visit, sorted stably by global z,
// and handed to the backend with neighbouring quads of one texture batched.
#include "kite/Renderer.h"

#include <algorithm>

namespace kite {

Quad makeQuad(const AffineTransform& transform, const Rect& rect, const Color4B& color) {
    Quad quad;
    const Vec2 points[4] = {{rect.getMinX(), rect.getMinY()},
                            {rect.getMaxX(), rect.getMinY()},
                            {rect.getMinX(), rect.getMaxY()},
                            {rect.getMaxX(), rect.getMaxY()}};
    for (int i = 0; i < 4; ++i) {
        quad.corners[i].position = transform.apply(points[i]);
        quad.corners[i].color = color;
    }
    return quad;
}

Renderer::Renderer() : m_backend(std::make_unique<NullRenderBackend>()) {}
Renderer::~Renderer() = default;

void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    m_backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void Renderer::addQuad(const Quad& quad, Texture2D* texture, const BlendFunc& blend, float globalZ) {
    RenderCommand command;
    command.kind = RenderCommand::Kind::QUADS;
    command.globalZ = globalZ;
    command.texture = texture;
    command.blend = blend;
    command.firstQuad = m_quads.size();
    command.quadCount = 1;
    m_quads.push_back(quad);
    m_commands.push_back(std::move(command));
}

void Renderer::addCustomCommand(float globalZ, std::function<void()> func) {
    RenderCommand command;
    command.kind = RenderCommand::Kind::CUSTOM;
    command.globalZ = globalZ;
    command.func = std::move(func);
    m_commands.push_back(std::move(command));
}

void Renderer::render(int pixelsWide, int pixelsHigh, const Size& designSize, const Vec2& designOrigin) {
    std::stable_sort(m_commands.begin(), m_commands.end(),
                     [](const RenderCommand& a, const RenderCommand& b) { return a.globalZ < b.globalZ; });
    m_backend->beginFrame(pixelsWide, pixelsHigh, designSize, designOrigin);
    auto flush = [&](Texture2D* texture, const BlendFunc& blend) {
        if (!m_batch.empty())
            m_backend->drawQuads(texture, blend, m_batch.data(), m_batch.size());
        m_batch.clear();
    };
    Texture2D* batchTexture = nullptr;
    BlendFunc batchBlend;
    for (RenderCommand& command : m_commands) {
        if (command.kind == RenderCommand::Kind::CUSTOM) {
            flush(batchTexture, batchBlend);
            if (command.func)
                command.func();
            continue;
        }
        if (!m_batch.empty() && (command.texture != batchTexture || command.blend != batchBlend))
            flush(batchTexture, batchBlend);
        batchTexture = command.texture;
        batchBlend = command.blend;
        m_batch.insert(m_batch.end(), m_quads.begin() + static_cast<std::ptrdiff_t>(command.firstQuad),
                       m_quads.begin() + static_cast<std::ptrdiff_t>(command.firstQuad + command.quadCount));
    }
    flush(batchTexture, batchBlend);
    m_backend->endFrame();
    m_commands.clear();
    m_quads.clear();
}

} // namespace kite
