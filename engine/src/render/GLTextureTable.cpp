// Uploads texture pixels (RGBA, top row first, so that v = 0 is the top) and keeps them
// until the texture changes or is no longer drawn.
#include "render/GLTextureTable.h"

#include "kite/Texture2D.h"

namespace kite {

GLTextureTable::~GLTextureTable() {
    for (Slot& slot : m_slots)
        release(slot);
}

GLuint GLTextureTable::textureFor(Texture2D* texture) {
    if (!texture || texture->getPixels().empty())
        return 0;
    Slot& slot = slotFor(texture);
    if (slot.name == 0 || slot.generation != texture->getGeneration())
        upload(slot, *texture);
    slot.lastUsedFrame = m_frame;
    return slot.name;
}

GLTextureTable::Slot& GLTextureTable::slotFor(Texture2D* texture) {
    // A handle from an evicted slot (or another backend) is stale when the slot has
    // another owner; a live texture's address is its own, so the check is exact.
    uintptr_t handle = texture->getBackendHandle();
    if (handle > 0 && handle <= m_slots.size() && m_slots[handle - 1].owner == texture)
        return m_slots[handle - 1];
    size_t index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = m_slots.size();
        m_slots.emplace_back();
    }
    m_slots[index] = Slot();
    m_slots[index].owner = texture;
    texture->setBackendHandle(index + 1);
    return m_slots[index];
}

void GLTextureTable::upload(Slot& slot, const Texture2D& texture) {
    if (slot.name == 0) {
        glGenTextures(1, &slot.name);
        glBindTexture(GL_TEXTURE_2D, slot.name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, slot.name);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int width = texture.getPixelsWide(), height = texture.getPixelsHigh();
    const void* pixels = texture.getPixels().data();
    if (width == slot.width && height == slot.height)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    slot.width = width;
    slot.height = height;
    slot.generation = texture.getGeneration();
    ++m_uploads;
}

void GLTextureTable::release(Slot& slot) {
    if (slot.name)
        glDeleteTextures(1, &slot.name);
    slot = Slot();
}

void GLTextureTable::endFrame() {
    ++m_frame;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        if (slot.owner && m_frame - slot.lastUsedFrame > kEvictAfterFrames) {
            release(slot);
            m_freeSlots.push_back(i);
        }
    }
}

} // namespace kite
