// A picture known to the renderer: its pixel size, and its pixels when a drawing
// backend keeps them. Headless logic runs keep only the size.
#pragma once

#include "kite/Ref.h"
#include "kite/Size.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kite {

class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888 };

    static Texture2D* create() { return createAutoreleased<Texture2D>(); }
    bool init() { return true; }

    // Size-only: no pixels (the null backend, or a picture read only for its header).
    void initWithSize(int pixelsWide, int pixelsHigh);
    // Copies `length` bytes of RGBA pixels, top row first.
    bool initWithData(const void* data, size_t length, PixelFormat format, int pixelsWide, int pixelsHigh,
                      const Size& contentSize);

    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    // In design units; equal to the pixel size for pictures.
    const Size& getContentSize() const { return m_contentSize; }
    const std::vector<uint8_t>& getPixels() const { return m_pixels; }
    PixelFormat getPixelFormat() const { return PixelFormat::RGBA8888; }
    const std::string& getPath() const { return m_path; }
    void setPath(const std::string& path) { m_path = path; }
    // Bumped whenever the pixels change, so a backend knows to upload again.
    unsigned getGeneration() const { return m_generation; }

    // Set by a drawing backend for its own bookkeeping.
    uintptr_t getBackendHandle() const { return m_backendHandle; }
    void setBackendHandle(uintptr_t handle) { m_backendHandle = handle; }

private:
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    Size m_contentSize;
    std::vector<uint8_t> m_pixels;
    std::string m_path;
    unsigned m_generation = 0;
    uintptr_t m_backendHandle = 0;
};

} // namespace kite
