// PNG in and out through the Debian build of stb (libstb holds the implementations).
#include "Picture.h"

#include <cmath>

#include "OutputFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace pipeline {

// Keeps pictures as one row-major block of RGBA pixels and moves them between disk, memory and
// page layouts. Loading and saving hand that block to stb as raw bytes, and both encoders collect
// their output in a string before `writeFileAtomically` puts it on disk. `blit` and `extrude` work
// on areas inside one page, in that order, since extruding copies pixels already placed.
Picture::Picture(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height) {}

bool Picture::load(const std::string& path, std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb expand every picture to four channels, whatever the file holds, so the
    // copy below can rely on four bytes per pixel.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = "'" + path + "': cannot read the picture (" + (reason ? reason : "unknown reason") + ")";
        return false;
    }
    m_width = width;
    m_height = height;
    m_pixels.resize(static_cast<size_t>(width) * height);
    std::memcpy(m_pixels.data(), data, m_pixels.size() * sizeof(Rgba));
    stbi_image_free(data);
    return true;
}

namespace {

// stb may deliver an encoded picture in several pieces, so each call appends to the string behind
// `context`.
void appendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::string*>(context);
    bytes->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

} // namespace

bool Picture::savePNG(const std::string& path, std::string& error) const {
    static_assert(sizeof(Rgba) == 4, "pixels are packed RGBA bytes");
    std::string bytes;
    // An empty picture is refused before the encoder is called; the last argument is the row
    // stride in bytes.
    if (empty() ||
        !stbi_write_png_to_func(appendBytes, &bytes, m_width, m_height, 4, m_pixels.data(), m_width * 4)) {
        error = "'" + path + "': cannot encode a " + std::to_string(m_width) + "x" +
                std::to_string(m_height) + " picture";
        return false;
    }
    return writeFileAtomically(path, bytes, error);
}

bool Picture::saveJPEG(const std::string& path, int quality, Rgba background, std::string& error) const {
    std::vector<uint8_t> rgb;
    rgb.reserve(m_pixels.size() * 3);
    for (const Rgba& pixel : m_pixels) {
        auto mix = [&](uint8_t top, uint8_t bottom) {
            // Adding 127 rounds the division to nearest. With alpha 128, 200 over 100 gives (25600
            // + 12700 + 127) / 255 = 150.
            return static_cast<uint8_t>((top * pixel.a + bottom * (255 - pixel.a) + 127) / 255);
        };
        rgb.insert(rgb.end(),
                   {mix(pixel.r, background.r), mix(pixel.g, background.g), mix(pixel.b, background.b)});
    }
    std::string bytes;
    if (empty() || !stbi_write_jpg_to_func(appendBytes, &bytes, m_width, m_height, 3, rgb.data(), quality)) {
        error = "'" + path + "': cannot encode a " + std::to_string(m_width) + "x" +
                std::to_string(m_height) + " picture";
        return false;
    }
    return writeFileAtomically(path, bytes, error);
}

void Picture::blit(const Picture& source, int x, int y) {
    for (int row = 0; row < source.height(); ++row)
        std::copy_n(&source.m_pixels[source.index(0, row)], source.width(), &m_pixels[index(x, y + row)]);
}

void Picture::extrude(int x, int y, int w, int h, int border) {
    if (w <= 0 || h <= 0)
        return;
    // Columns first over the area's own rows, then whole rows, which fills the corners.
    for (int row = y; row < y + h; ++row) {
        for (int i = 1; i <= border; ++i) {
            if (x - i >= 0)
                set(x - i, row, at(x, row));
            if (x + w - 1 + i < m_width)
                set(x + w - 1 + i, row, at(x + w - 1, row));
        }
    }
    // The range takes in the side columns just filled, which is how the corners get their colour.
    // For x = 10, w = 4 and border 2 it runs from 8 up to but not including 16, clipped to the
    // page.
    int left = std::max(0, x - border);
    int right = std::min(m_width, x + w + border);
    for (int i = 1; i <= border; ++i) {
        for (int column = left; column < right; ++column) {
            if (y - i >= 0)
                set(column, y - i, at(column, y));
            if (y + h - 1 + i < m_height)
                set(column, y + h - 1 + i, at(column, y + h - 1));
        }
    }
}

Rgba compositeOver(Rgba under, Rgba colour, uint8_t coverage) {
    // Coverage scales the colour's own alpha: opaque white at coverage 128 over opaque black gives
    // a = 0.502, and so a grey of 128 that stays opaque.
    float a = colour.a / 255.0f * coverage / 255.0f;
    float b = under.a / 255.0f;
    float outA = a + b * (1 - a);
    // Nothing visible on either side would mean dividing by zero below, so the result is a fully
    // transparent pixel.
    if (outA <= 0)
        return Rgba{};
    auto mix = [&](uint8_t top, uint8_t bottom) {
        return static_cast<uint8_t>(std::lround((top * a + bottom * b * (1 - a)) / outA));
    };
    return Rgba{mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b),
                static_cast<uint8_t>(std::lround(outA * 255))};
}

} // namespace pipeline
