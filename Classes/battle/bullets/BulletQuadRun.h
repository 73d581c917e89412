// The quads of neighbouring bullets that share a texture and a global z, gathered on the stack and
// handed to the renderer as one run instead of one call per bullet. The renderer would merge them
// into one command anyway; with batching off each goes alone, as the bullets' own draws would.
#pragma once

#include "kite/Renderer.h"
#include "kite/Texture2D.h"

#include <array>
#include <cstddef>

class BulletQuadRun {
public:
    explicit BulletQuadRun(kite::Renderer* renderer) : m_renderer(renderer) {}
    ~BulletQuadRun() { flush(); }
    BulletQuadRun(const BulletQuadRun&) = delete;
    BulletQuadRun& operator=(const BulletQuadRun&) = delete;

    // The next quad of `texture` at `globalZ`, to be written by the caller; a run of another
    // texture or z, or a full one, is handed on first.
    kite::Quad& next(kite::Texture2D* texture, float globalZ) {
        if (m_count == m_quads.size() || (m_count > 0 && (texture != m_texture || globalZ != m_globalZ)))
            flush();
        m_texture = texture;
        m_globalZ = globalZ;
        return m_quads[m_count++];
    }

    // Hands the gathered quads to the renderer; before anything else is drawn.
    void flush() {
        if (m_count == 0)
            return;
        if (m_renderer->isBatchingEnabled())
            m_renderer->addQuads(m_quads.data(), m_count, m_texture, kite::BlendFunc(), m_globalZ);
        else
            for (size_t i = 0; i < m_count; ++i)
                m_renderer->addQuad(m_quads[i], m_texture, kite::BlendFunc(), m_globalZ);
        m_count = 0;
    }

private:
    kite::Renderer* m_renderer;
    kite::Texture2D* m_texture = nullptr;
    float m_globalZ = 0;
    size_t m_count = 0;
    std::array<kite::Quad, 64> m_quads; // 5 KB: enough to make the renderer's call rare.
};
