// The GL textures of the backend, one per `Texture2D`, uploaded on first use and again
// whenever the texture's generation changes. A texture knows its slot through its
// backend handle (slot index + 1).
#pragma once

#include "render/GL.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kite {

class Texture2D;

class GLTextureTable {
public:
    // Textures not drawn for this many frames give their GL texture back; drawing them
    // again uploads them again. `Texture2D` tells no one when it dies, so this is what
    // frees the GL textures of pictures that are gone.
    static constexpr unsigned long kEvictAfterFrames = 1800;

    GLTextureTable() = default;
    ~GLTextureTable();
    GLTextureTable(const GLTextureTable&) = delete;
    GLTextureTable& operator=(const GLTextureTable&) = delete;

    // The GL texture showing `texture`'s current pixels, or 0 when it has none (a
    // size-only texture).
    GLuint textureFor(Texture2D* texture);
    // Ends a frame: evicts what has not been used for long.
    void endFrame();
    size_t getUploadCount() const { return m_uploads; }

private:
    struct Slot {
        const Texture2D* owner = nullptr;
        GLuint name = 0;
        unsigned generation = 0;
        int width = 0;
        int height = 0;
        unsigned long lastUsedFrame = 0;
    };

    Slot& slotFor(Texture2D* texture);
    void upload(Slot& slot, const Texture2D& texture);
    void release(Slot& slot);

    std::vector<Slot> m_slots;
    std::vector<size_t> m_freeSlots;
    unsigned long m_frame = 0;
    size_t m_uploads = 0;
};

} // namespace kite
