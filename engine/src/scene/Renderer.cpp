// The frame's command list: collected during the visit into nested clip groups, each
// group sorted stably by global z, and handed to the backend with neighbouring quads
// of one texture and blend batched into one draw.
#include "kite/Renderer.h"

#include "kite/Log.h"

#include <algorithm>

namespace kite {

namespace {

// Equal depths compare as not less, so the stable sort keeps them in the order they were added.
bool byGlobalZ(const RenderCommand& a, const RenderCommand& b) {
    return a.globalZ < b.globalZ;
}

const char* kindName(RenderCommand::Kind kind) {
    return kind == RenderCommand::Kind::STENCIL_CLIP ? "stencil clip" : "scissor clip";
}

// The quads are referred to by index, which stays valid when the list grows and its storage moves.
RenderCommand quadCommand(Texture2D* texture, const BlendFunc& blend, float globalZ, size_t firstQuad,
                          size_t count) {
    RenderCommand command; // QUADS
    command.globalZ = globalZ;
    command.texture = texture;
    command.blend = blend;
    command.firstQuad = firstQuad;
    command.quadCount = count;
    return command;
}

} // namespace

// Corners run bottom-left, bottom-right, top-left, top-right, the order the sprite code relies on.
// Texture coordinates are left for the caller to fill in.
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

Color4B FrameCapture::pixelAt(int x, int y) const {
    if (!isValid() || x < 0 || y < 0 || x >= width || y >= height)
        return Color4B::TRANSPARENT;
    // Four bytes per pixel, row after row: in a frame 10 wide, pixel (2, 1) starts at byte (10 +
    // 2) * 4 = 48. The cast comes first so that the product is not computed in int.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

void NullRenderBackend::beginFrame(int pixelsWide, int pixelsHigh, const Size&, const Vec2&) {
    m_drawCalls = 0;
    m_pixelsWide = pixelsWide;
    m_pixelsHigh = pixelsHigh;
}

// Nothing is rasterised, so the capture has the size given to the last `beginFrame` and zeroed
// pixels. Without a positive size it stays in its default state.
FrameCapture NullRenderBackend::readFrame() {
    FrameCapture frame;
    if (m_pixelsWide <= 0 || m_pixelsHigh <= 0)
        return frame;
    frame.width = m_pixelsWide;
    frame.height = m_pixelsHigh;
    frame.pixels.assign(static_cast<size_t>(m_pixelsWide) * m_pixelsHigh * 4, 0);
    return frame;
}

void Renderer::CommandList::clear() {
    // Groups are emptied rather than destroyed, so later frames reuse their memory. Group 0
    // remains in use as the root.
    for (size_t i = 0; i < groupsInUse; ++i)
        groups[i].clear();
    groupsInUse = 1;
    quadCount = 0;
}

void Renderer::CommandList::growQuads(size_t needed) {
    // At least doubles, so repeated small additions rarely reallocate: 100 slots become 200 when
    // 101 are needed, but 500 when 500 are. The vector's size counts slots; `quadCount` says how
    // many are filled.
    quads.resize(std::max(needed, quads.size() * 2));
}

Renderer::Renderer() : m_backend(std::make_unique<NullRenderBackend>()) {
    // The two lists trade places in `render`, so both need a root group from the start.
    m_collecting.groups.resize(1);
    m_drawing.groups.resize(1);
    m_groupStack.push_back(0);
}

Renderer::~Renderer() = default;

void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    // A null argument installs the null backend, because `render` uses the backend without
    // checking it.
    m_backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void Renderer::addQuad(const Quad& quad, Texture2D* texture, const BlendFunc& blend, float globalZ) {
    addQuads(&quad, 1, texture, blend, globalZ);
}

void Renderer::addQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                        float globalZ) {
    if (count == 0)
        return;
    std::vector<RenderCommand>& group = currentGroup();
    // Only the group's last command can be extended, which preserves drawing order. A clip opened
    // since then would itself be the last command, so the new quads directly follow those already
    // counted.
    if (m_batching && !group.empty() && extendsCommand(group.back(), texture, blend, globalZ)) {
        appendQuads(quads, count);
        group.back().quadCount += count;
        return;
    }
    // The current quad count is the index of the first new quad, so it has to be read before the
    // quads are appended.
    group.push_back(quadCommand(texture, blend, globalZ, m_collecting.quadCount, count));
    appendQuads(quads, count);
}

// The caller fills in the returned slot, and must do so before more quads are added, since growth
// can move the storage. This path starts a new command even where the last could be extended;
// `runQuads` may still join them.
Quad& Renderer::openQuadCommand(Texture2D* texture, const BlendFunc& blend, float globalZ) {
    currentGroup().push_back(quadCommand(texture, blend, globalZ, m_collecting.quadCount, 1));
    return *m_collecting.addQuadSlots(1);
}

void Renderer::appendQuads(const Quad* quads, size_t count) {
    std::copy(quads, quads + count, m_collecting.addQuadSlots(count));
}

void Renderer::addCustomCommand(float globalZ, std::function<void()> func) {
    RenderCommand command;
    command.kind = RenderCommand::Kind::CUSTOM;
    command.globalZ = globalZ;
    command.func = std::move(func);
    currentGroup().push_back(std::move(command));
}

size_t Renderer::openGroup() {
    CommandList& list = m_collecting;
    // Groups left from earlier frames are reused before a new one is made. Adding one can move the
    // whole vector, so references to groups must not be held across this call.
    if (list.groupsInUse == list.groups.size())
        list.groups.emplace_back();
    return list.groupsInUse++;
}

RenderCommand& Renderer::openClipCommand(RenderCommand::Kind kind, float globalZ) {
    size_t owner = m_groupStack.back();
    RenderCommand command;
    command.kind = kind;
    command.globalZ = globalZ;
    command.group = openGroup();
    if (kind == RenderCommand::Kind::STENCIL_CLIP)
        command.contentGroup = openGroup();
    // Looked up after the groups are opened, because opening them can move the vector that holds
    // this one.
    std::vector<RenderCommand>& commands = m_collecting.groups[owner];
    commands.push_back(std::move(command));
    // The clip is remembered by group and index, as a pointer to the command would break when the
    // commands move.
    m_openClips.push_back({kind, owner, commands.size() - 1, false});
    // From here on, commands land in the clip's own group until it closes or switches to its
    // content.
    m_groupStack.push_back(commands.back().group);
    return commands.back();
}

void Renderer::beginStencilClip(float globalZ, float alphaThreshold, bool inverted) {
    RenderCommand& command = openClipCommand(RenderCommand::Kind::STENCIL_CLIP, globalZ);
    command.alphaThreshold = alphaThreshold;
    command.inverted = inverted;
}

void Renderer::beginClippedContent() {
    if (m_openClips.empty() || m_openClips.back().kind != RenderCommand::Kind::STENCIL_CLIP ||
        m_openClips.back().inContent) {
        kite::log("Renderer::beginClippedContent: no stencil shape is open");
        return;
    }
    OpenClip& clip = m_openClips.back();
    clip.inContent = true;
    // Replaces the top of the stack instead of pushing, so closing a stencil clip pops one entry
    // whether or not its content was begun. If it was not, the content group is simply empty.
    m_groupStack.back() = m_collecting.groups[clip.ownerGroup][clip.commandIndex].contentGroup;
}

void Renderer::endStencilClip() {
    closeClip(RenderCommand::Kind::STENCIL_CLIP, "Renderer::endStencilClip");
}

void Renderer::beginScissorClip(float globalZ, const Rect& worldRect) {
    openClipCommand(RenderCommand::Kind::SCISSOR_CLIP, globalZ).scissor = worldRect;
}

void Renderer::endScissorClip() {
    closeClip(RenderCommand::Kind::SCISSOR_CLIP, "Renderer::endScissorClip");
}

bool Renderer::closeClip(RenderCommand::Kind kind, const char* what) {
    // Clips close innermost first. A mismatched end is logged and leaves both stacks as they were.
    if (m_openClips.empty() || m_openClips.back().kind != kind) {
        kite::log("%s: no %s is open", what, kindName(kind));
        return false;
    }
    m_openClips.pop_back();
    m_groupStack.pop_back();
    return true;
}

void Renderer::closeUnbalancedClips() {
    if (m_openClips.empty())
        return;
    kite::log("Renderer::render: %zu clip(s) left open; closed before drawing", m_openClips.size());
    // The commands already recorded stay in place and still draw: `runGroup` issues the backend's
    // begin and end calls itself, so those remain paired.
    m_openClips.clear();
    m_groupStack.assign(1, 0);
}

void Renderer::render(int pixelsWide, int pixelsHigh, const Size& designSize, const Vec2& designOrigin,
                      const PixelPoint& frameOrigin) {
    // Has to precede the swap, so that collecting for the next frame starts at the root group.
    closeUnbalancedClips();
    // Commands added while drawing (by custom commands) belong to the next frame.
    std::swap(m_collecting, m_drawing);
    m_backend->setFrameOrigin(frameOrigin);
    m_backend->beginFrame(pixelsWide, pixelsHigh, designSize, designOrigin);
    runGroup(0);
    // The last batch is still pending when the root group ends, and has to reach the backend
    // before the frame does.
    flush();
    m_backend->endFrame();
    m_drawing.clear();
    // Nothing was added while drawing: the next frame collects into the lists just drawn, whose
    // memory is still in the caches, rather than into the other pair.
    if (m_collecting.quadCount == 0 && m_collecting.groupsInUse == 1 && m_collecting.groups[0].empty())
        std::swap(m_collecting, m_drawing);
}

void Renderer::runGroup(size_t index) {
    // The reference holds through the recursion because commands added meanwhile go to the other
    // list. Sorting is per group: a clip takes its place by its own z, and the z values inside it
    // count only among themselves.
    std::vector<RenderCommand>& commands = m_drawing.groups[index];
    // Most frames are already in order; sorting them anyway would allocate.
    if (!std::is_sorted(commands.begin(), commands.end(), byGlobalZ))
        std::stable_sort(commands.begin(), commands.end(), byGlobalZ);
    for (const RenderCommand& command : commands) {
        switch (command.kind) {
        case RenderCommand::Kind::QUADS:
            runQuads(command);
            break;
        case RenderCommand::Kind::CUSTOM:
            // Quads waiting in the batch come earlier in the order, so they are drawn before the
            // callback runs.
            flush();
            m_backend->runCustom(command.func);
            break;
        case RenderCommand::Kind::STENCIL_CLIP:
            flush();
            m_backend->beginStencilMask(command.alphaThreshold, command.inverted);
            runGroup(command.group);
            // The shape's last quads must be drawn while the mask is being made; left pending,
            // they would be drawn as content. The flush after the content likewise keeps it inside
            // the clip.
            flush();
            m_backend->beginStencilContent();
            runGroup(command.contentGroup);
            flush();
            m_backend->endStencilClip();
            break;
        case RenderCommand::Kind::SCISSOR_CLIP:
            flush();
            m_backend->beginScissor(command.scissor);
            runGroup(command.group);
            flush();
            m_backend->endScissor();
            break;
        }
    }
}

void Renderer::runQuads(const RenderCommand& command) {
    Batch& batch = m_batchState;
    // Commands with one texture and blend join even if they were recorded apart. Quads 0-3
    // followed by 4-5 become one draw of six straight from the frame's list, with no copying.
    bool sameKey = command.texture == batch.texture && command.blend == batch.blend;
    if (batch.count > 0 && !sameKey)
        flush();
    const Quad* quads = m_drawing.quads.data() + command.firstQuad;
    if (batch.count == 0) {
        batch.texture = command.texture;
        batch.blend = command.blend;
        batch.first = command.firstQuad;
    } else if (!batch.copied && batch.first + batch.count != command.firstQuad) {
        // Not contiguous in the frame's quads any more: gather from here on.
        const Quad* start = m_drawing.quads.data() + batch.first;
        // After sorting, 4-5 may come before 0-3. The quads batched so far are then copied out,
        // and this command's quads and later ones are appended behind them.
        m_batch.assign(start, start + batch.count);
        batch.copied = true;
    }
    if (batch.copied)
        m_batch.insert(m_batch.end(), quads, quads + command.quadCount);
    batch.count += command.quadCount;
    if (!m_batching)
        flush();
}

void Renderer::flush() {
    Batch& batch = m_batchState;
    if (batch.count == 0)
        return;
    // The pointer leads either to the gathered copy or directly into the frame's quads.
    const Quad* quads = batch.copied ? m_batch.data() : m_drawing.quads.data() + batch.first;
    m_backend->drawQuads(batch.texture, batch.blend, quads, batch.count);
    m_batch.clear();
    // Resetting also drops the copied flag, so the next batch starts out uncopied again.
    batch = Batch();
}

} // namespace kite
