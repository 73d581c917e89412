// GLES2 drawing: textured and solid quads in batches through one reused vertex and index
// buffer, blending, stencil and scissor clips, and the read-back of the frame.
#include "kite/GLES2Backend.h"

#include "kite/Log.h"
#include "render/GL.h"
#include "render/GLTextureTable.h"
#include "render/ShaderProgram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kite {

namespace {

static_assert(sizeof(QuadVertex) == 20, "QuadVertex is uploaded as it is");
static_assert(offsetof(QuadVertex, u) == 8 && offsetof(QuadVertex, color) == 16, "QuadVertex layout");

// 16-bit indices address 65536 vertices: a longer batch is split into several draws.
// The vertex ring holds as many quads.
constexpr size_t kMaxQuadsPerDraw = 65536 / 4;
// Stencil bits used for nested clips, one per level.
constexpr int kMaxStencilLevels = 8;

// UNTINTED drops the vertex colour: every corner is opaque white, and a varying less is
// cheaper to set up and interpolate on a software rasteriser.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform vec4 u_projection;
varying vec2 v_texCoord;
#ifndef UNTINTED
attribute vec4 a_color;
varying vec4 v_color;
#endif
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
#ifndef UNTINTED
    v_color = a_color;
#endif
}
)";

const char* const kFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
#ifndef UNTINTED
varying vec4 v_color;
#endif
#ifdef TEXTURED
uniform sampler2D u_texture;
#endif
#ifdef ALPHA_TEST
uniform float u_alphaThreshold;
#endif
void main() {
#if defined(TEXTURED) && defined(UNTINTED)
    vec4 color = texture2D(u_texture, v_texCoord);
#elif defined(TEXTURED)
    vec4 color = texture2D(u_texture, v_texCoord) * v_color;
#else
    vec4 color = v_color;
#endif
#ifdef ALPHA_TEST
    if (color.a <= u_alphaThreshold)
        discard;
#endif
    gl_FragColor = color;
}
)";

// The programs: solid, textured, textured without vertex colour, and each with the alpha
// test of stencil shapes.
enum ProgramIndex {
    SOLID,
    TEXTURED,
    TEXTURED_UNTINTED,
    SOLID_ALPHA_TEST,
    TEXTURED_ALPHA_TEST,
    TEXTURED_UNTINTED_ALPHA_TEST,
    PROGRAM_COUNT
};

struct ProgramSpec {
    const char* defines;
    const char* name;
};

const ProgramSpec kPrograms[PROGRAM_COUNT] = {
    {"", "solid"},
    {"#define TEXTURED 1\n", "textured"},
    {"#define TEXTURED 1\n#define UNTINTED 1\n", "textured untinted"},
    {"#define ALPHA_TEST 1\n", "solid alpha-test"},
    {"#define TEXTURED 1\n#define ALPHA_TEST 1\n", "textured alpha-test"},
    {"#define TEXTURED 1\n#define UNTINTED 1\n#define ALPHA_TEST 1\n", "textured untinted alpha-test"},
};

// A texture's texels pass unchanged where every corner is opaque white.
bool allWhite(const Quad* quads, size_t count) {
    for (size_t q = 0; q < count; ++q)
        for (const QuadVertex& corner : quads[q].corners)
            if (!(corner.color == Color4B::WHITE))
                return false;
    return true;
}

ProgramIndex programFor(bool textured, bool untinted, bool alphaTest) {
    if (!textured)
        return alphaTest ? SOLID_ALPHA_TEST : SOLID;
    if (untinted)
        return alphaTest ? TEXTURED_UNTINTED_ALPHA_TEST : TEXTURED_UNTINTED;
    return alphaTest ? TEXTURED_ALPHA_TEST : TEXTURED;
}

GLenum glFactor(BlendFunc::Factor factor) {
    switch (factor) {
    case BlendFunc::ZERO:
        return GL_ZERO;
    case BlendFunc::ONE:
        return GL_ONE;
    case BlendFunc::SRC_ALPHA:
        return GL_SRC_ALPHA;
    case BlendFunc::ONE_MINUS_SRC_ALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFunc::DST_ALPHA:
        return GL_DST_ALPHA;
    case BlendFunc::ONE_MINUS_DST_ALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}

// GL takes offsets into the bound buffer as pointers.
const void* bufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    int left = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
    int right = std::min(a.x + a.width, b.x + b.width), top = std::min(a.y + a.height, b.y + b.height);
    return {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

class GLES2Backend : public RenderBackend {
public:
    ~GLES2Backend() override;
    bool init(std::string* error);

    void setFrameOrigin(const PixelPoint& origin) override { m_origin = origin; }
    void beginFrame(int pixelsWide, int pixelsHigh, const Size& designSize,
                    const Vec2& designOrigin) override;
    void drawQuads(Texture2D* texture, const BlendFunc& blend, const Quad* quads, size_t count) override;
    void endFrame() override;
    bool drawsPixels() const override { return true; }
    unsigned getDrawCalls() const override { return m_drawCalls; }
    void runCustom(const std::function<void()>& func) override;
    void beginStencilMask(float alphaThreshold, bool inverted) override;
    void beginStencilContent() override;
    void endStencilClip() override;
    void beginScissor(const Rect& worldRect) override;
    void endScissor() override;
    FrameCapture readFrame() override;

private:
    struct StencilLevel {
        bool inverted = false;
        bool writingMask = true;
        // False past the stencil's bits: such a clip lets everything through.
        bool active = true;
        float alphaThreshold = 1;
    };

    void restoreState();
    void setProjection();
    void useProgram(ProgramIndex index);
    void bindTexture(GLuint name);
    void applyBlend(const BlendFunc& blend);
    void applyStencil();
    void applyScissor();
    // The innermost clip whose shape is being drawn, or -1.
    int maskLevel() const;
    PixelRect toPixels(const Rect& worldRect) const;
    // Copies quads into the vertex ring; returns the slot of the first.
    size_t streamQuads(const Quad* quads, size_t count);

    ShaderProgram m_programs[PROGRAM_COUNT];
    GLint m_thresholdUniforms[PROGRAM_COUNT] = {};
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    size_t m_ringNext = 0;
    GLTextureTable m_textures;
    int m_stencilBits = 0;
    bool m_warnedStencilDepth = false;
    bool m_warnedGLError = false;

    int m_pixelsWide = 0, m_pixelsHigh = 0;
    PixelPoint m_origin; // The frame's corner in the drawable; bars around it stay cleared.
    Size m_designSize;
    Vec2 m_designOrigin;
    unsigned m_drawCalls = 0;
    std::vector<StencilLevel> m_stencil;
    std::vector<PixelRect> m_scissors;

    // What is bound now; `m_stateKnown` false forces the next draw to bind again.
    bool m_stateKnown = false;
    ProgramIndex m_program = SOLID;
    GLuint m_texture = 0;
    BlendFunc m_blend;
};

GLES2Backend::~GLES2Backend() {
    if (m_vertexBuffer)
        glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer)
        glDeleteBuffers(1, &m_indexBuffer);
}

bool GLES2Backend::init(std::string* error) {
    if (!glGetString(GL_VERSION)) {
        if (error)
            *error = "GLES2 backend: no GL context is current";
        return false;
    }
    for (int i = 0; i < PROGRAM_COUNT; ++i) {
        std::string why;
        if (!m_programs[i].build(kPrograms[i].defines, kVertexShader, kFragmentShader, &why)) {
            if (error)
                *error = std::string("GLES2 backend: ") + kPrograms[i].name + " " + why;
            return false;
        }
        m_thresholdUniforms[i] = m_programs[i].getUniform("u_alphaThreshold");
        glUseProgram(m_programs[i].getName());
        glUniform1i(m_programs[i].getUniform("u_texture"), 0);
    }
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        // Corners BL, BR, TL, TR: triangles (BL, BR, TL) and (TL, BR, TR).
        const GLushort base = static_cast<GLushort>(q * 4);
        const GLushort quad[6] = {base,
                                  GLushort(base + 1),
                                  GLushort(base + 2),
                                  GLushort(base + 2),
                                  GLushort(base + 1),
                                  GLushort(base + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuadsPerDraw * sizeof(Quad)), nullptr,
                 GL_STREAM_DRAW);
    glGetIntegerv(GL_STENCIL_BITS, &m_stencilBits);
    m_stencilBits = std::clamp(m_stencilBits, 0, kMaxStencilLevels);
    if (m_stencilBits == 0)
        kite::log("GLES2 backend: the framebuffer has no stencil; stencil clips draw unclipped");
    return true;
}

void GLES2Backend::beginFrame(int pixelsWide, int pixelsHigh, const Size& designSize,
                              const Vec2& designOrigin) {
    m_pixelsWide = pixelsWide;
    m_pixelsHigh = pixelsHigh;
    m_designSize = designSize;
    m_designOrigin = designOrigin;
    m_drawCalls = 0;
    m_stencil.clear();
    m_scissors.clear();
    restoreState();
    setProjection();
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    applyStencil();
}

// Everything a frame relies on, set afresh: at the start of a frame and after custom
// commands, which may have changed any of it.
void GLES2Backend::restoreState() {
    glViewport(m_origin.x, m_origin.y, m_pixelsWide, m_pixelsHigh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glEnableVertexAttribArray(ShaderProgram::kPosition);
    glEnableVertexAttribArray(ShaderProgram::kTexCoord);
    glEnableVertexAttribArray(ShaderProgram::kColor);
    glVertexAttribPointer(ShaderProgram::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          bufferOffset(offsetof(QuadVertex, position)));
    glVertexAttribPointer(ShaderProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          bufferOffset(offsetof(QuadVertex, u)));
    glVertexAttribPointer(ShaderProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                          bufferOffset(offsetof(QuadVertex, color)));
    applyStencil();
    applyScissor();
    m_stateKnown = false;
}

// Design units of the visible area onto clip space: the origin at the bottom-left.
void GLES2Backend::setProjection() {
    float w = m_designSize.width > 0 ? m_designSize.width : 1;
    float h = m_designSize.height > 0 ? m_designSize.height : 1;
    float sx = 2 / w, sy = 2 / h;
    float ox = -1 - m_designOrigin.x * sx, oy = -1 - m_designOrigin.y * sy;
    for (ShaderProgram& program : m_programs) {
        glUseProgram(program.getName());
        glUniform4f(program.getUniform("u_projection"), sx, sy, ox, oy);
    }
    m_stateKnown = false;
}

void GLES2Backend::useProgram(ProgramIndex index) {
    if (m_stateKnown && m_program == index)
        return;
    glUseProgram(m_programs[index].getName());
    m_program = index;
}

void GLES2Backend::bindTexture(GLuint name) {
    if (m_stateKnown && m_texture == name)
        return;
    glBindTexture(GL_TEXTURE_2D, name);
    m_texture = name;
}

// The colour follows the node's blend; alpha always composes "over", so that a frame
// read back stays opaque where its background was.
void GLES2Backend::applyBlend(const BlendFunc& blend) {
    if (m_stateKnown && m_blend == blend)
        return;
    glBlendFuncSeparate(glFactor(blend.src), glFactor(blend.dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_blend = blend;
}

void GLES2Backend::drawQuads(Texture2D* texture, const BlendFunc& blend, const Quad* quads, size_t count) {
    int mask = maskLevel();
    if (count == 0 || (mask >= 0 && !m_stencil[static_cast<size_t>(mask)].active))
        return;
    // A texture without pixels (size only) draws as its vertex colour.
    GLuint name = m_textures.textureFor(texture);
    bool alphaTest = mask >= 0 && m_stencil[static_cast<size_t>(mask)].alphaThreshold < 1;
    ProgramIndex program = programFor(name != 0, name != 0 && allWhite(quads, count), alphaTest);
    useProgram(program);
    bindTexture(name);
    applyBlend(blend);
    m_stateKnown = true;
    if (alphaTest)
        glUniform1f(m_thresholdUniforms[program], m_stencil[static_cast<size_t>(mask)].alphaThreshold);
    for (size_t done = 0; done < count; done += kMaxQuadsPerDraw) {
        size_t n = std::min(kMaxQuadsPerDraw, count - done);
        size_t first = streamQuads(quads + done, n);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT,
                       bufferOffset(first * 6 * sizeof(GLushort)));
        ++m_drawCalls;
    }
}

// The vertex buffer is a ring of quad slots, each draw appended behind the last; the
// index buffer's quad k points at slot k, so a draw needs no new vertex pointers. When
// the ring is full it is orphaned: the driver keeps the old storage for draws in flight.
size_t GLES2Backend::streamQuads(const Quad* quads, size_t count) {
    if (m_ringNext + count > kMaxQuadsPerDraw) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuadsPerDraw * sizeof(Quad)), nullptr,
                     GL_STREAM_DRAW);
        m_ringNext = 0;
    }
    size_t first = m_ringNext;
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(Quad)),
                    static_cast<GLsizeiptr>(count * sizeof(Quad)), quads);
    m_ringNext += count;
    return first;
}

void GLES2Backend::endFrame() {
    m_textures.endFrame();
    GLenum error = glGetError();
    if (error != GL_NO_ERROR && !m_warnedGLError) {
        kite::log("GLES2 backend: GL error 0x%04x during a frame", static_cast<unsigned>(error));
        m_warnedGLError = true;
    }
}

void GLES2Backend::runCustom(const std::function<void()>& func) {
    if (!func)
        return;
    func();
    restoreState();
}

int GLES2Backend::maskLevel() const {
    for (size_t i = m_stencil.size(); i-- > 0;)
        if (m_stencil[i].writingMask)
            return static_cast<int>(i);
    return -1;
}

void GLES2Backend::beginStencilMask(float alphaThreshold, bool inverted) {
    StencilLevel level;
    level.inverted = inverted;
    level.alphaThreshold = alphaThreshold;
    level.active = static_cast<int>(m_stencil.size()) < m_stencilBits;
    if (!level.active && !m_warnedStencilDepth && m_stencilBits > 0) {
        kite::log("GLES2 backend: stencil clips nested deeper than %d levels draw unclipped", m_stencilBits);
        m_warnedStencilDepth = true;
    }
    m_stencil.push_back(level);
    if (level.active) {
        // Clear this level's bit; only the current scissor area can be drawn anyway.
        glStencilMask(1u << (m_stencil.size() - 1));
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    applyStencil();
}

void GLES2Backend::beginStencilContent() {
    if (m_stencil.empty())
        return;
    m_stencil.back().writingMask = false;
    applyStencil();
}

void GLES2Backend::endStencilClip() {
    if (m_stencil.empty())
        return;
    m_stencil.pop_back();
    applyStencil();
}

// Level i owns stencil bit i, set where its shape was drawn. Content passes where
// every enclosing clip's bit is as wanted (set, or clear when inverted). While a shape
// is drawn, its bit is written where the clips nested in that shape let it through.
void GLES2Backend::applyStencil() {
    int mask = maskLevel();
    GLuint testMask = 0, ref = 0;
    for (size_t i = static_cast<size_t>(mask + 1); i < m_stencil.size(); ++i) {
        if (!m_stencil[i].active)
            continue;
        testMask |= 1u << i;
        if (!m_stencil[i].inverted)
            ref |= 1u << i;
    }
    bool writing = mask >= 0 && m_stencil[static_cast<size_t>(mask)].active;
    GLuint writeBit = writing ? 1u << mask : 0;
    if (testMask == 0 && !writing) {
        glDisable(GL_STENCIL_TEST);
    } else {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(testMask ? GL_EQUAL : GL_ALWAYS, static_cast<GLint>(ref | writeBit), testMask);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glStencilMask(writeBit);
    }
    GLboolean colour = mask >= 0 ? GL_FALSE : GL_TRUE;
    glColorMask(colour, colour, colour, colour);
}

PixelRect GLES2Backend::toPixels(const Rect& worldRect) const {
    float sx = m_designSize.width > 0 ? m_pixelsWide / m_designSize.width : 0;
    float sy = m_designSize.height > 0 ? m_pixelsHigh / m_designSize.height : 0;
    int left = static_cast<int>(std::lround((worldRect.getMinX() - m_designOrigin.x) * sx));
    int right = static_cast<int>(std::lround((worldRect.getMaxX() - m_designOrigin.x) * sx));
    int bottom = static_cast<int>(std::lround((worldRect.getMinY() - m_designOrigin.y) * sy));
    int top = static_cast<int>(std::lround((worldRect.getMaxY() - m_designOrigin.y) * sy));
    return {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

void GLES2Backend::beginScissor(const Rect& worldRect) {
    PixelRect rect = toPixels(worldRect);
    if (!m_scissors.empty())
        rect = intersect(rect, m_scissors.back());
    m_scissors.push_back(rect);
    applyScissor();
}

void GLES2Backend::endScissor() {
    if (m_scissors.empty())
        return;
    m_scissors.pop_back();
    applyScissor();
}

void GLES2Backend::applyScissor() {
    if (m_scissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const PixelRect& rect = m_scissors.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(m_origin.x + rect.x, m_origin.y + rect.y, rect.width, rect.height);
}

// GL rows run bottom-up; the capture's first row is the top of the screen.
FrameCapture GLES2Backend::readFrame() {
    FrameCapture frame;
    if (m_pixelsWide <= 0 || m_pixelsHigh <= 0)
        return frame;
    size_t rowBytes = static_cast<size_t>(m_pixelsWide) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(m_pixelsHigh));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(m_origin.x, m_origin.y, m_pixelsWide, m_pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE,
                 bottomUp.data());
    frame.width = m_pixelsWide;
    frame.height = m_pixelsHigh;
    frame.pixels.resize(bottomUp.size());
    for (int row = 0; row < m_pixelsHigh; ++row)
        std::memcpy(&frame.pixels[static_cast<size_t>(m_pixelsHigh - 1 - row) * rowBytes],
                    &bottomUp[static_cast<size_t>(row) * rowBytes], rowBytes);
    return frame;
}

} // namespace

std::unique_ptr<RenderBackend> createGLES2Backend(std::string* error) {
    auto backend = std::make_unique<GLES2Backend>();
    if (!backend->init(error))
        return nullptr;
    return backend;
}

} // namespace kite
