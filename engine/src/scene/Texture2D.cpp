// Texture records: size, and the pixels a drawing backend uploads.
#include "kite/Texture2D.h"

#include "kite/Log.h"

#include <cstring>

namespace kite {

// Records a texture's dimensions and, when given data, its own copy of the pixels. Each successful
// initialisation raises m_generation, so a changed value means changed contents.
void Texture2D::initWithSize(int pixelsWide, int pixelsHigh) {
    m_pixelsWide = pixelsWide;
    m_pixelsHigh = pixelsHigh;
    m_contentSize = Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    m_pixels.clear();
    ++m_generation;
}

bool Texture2D::initWithData(const void* data, size_t length, PixelFormat format, int pixelsWide,
                             int pixelsHigh, const Size& contentSize) {
    (void)format;
    // Four bytes per pixel, so 100x50 needs 20000. Widening before multiplying keeps the product
    // out of int; a negative size is rejected below before the result is used.
    size_t expected = static_cast<size_t>(pixelsWide) * static_cast<size_t>(pixelsHigh) * 4;
    if (pixelsWide <= 0 || pixelsHigh <= 0 || length < expected || !data) {
        kite::log("Texture2D: %zu bytes cannot hold %dx%d RGBA pixels", length, pixelsWide, pixelsHigh);
        return false;
    }
    // Nothing is written before the checks pass, so a failed call keeps the previous contents.
    m_pixelsWide = pixelsWide;
    m_pixelsHigh = pixelsHigh;
    m_contentSize = contentSize;
    m_pixels.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + expected);
    ++m_generation;
    return true;
}

} // namespace kite
