// An RGBA picture in memory (straight alpha, top row first), read from and written to
// PNG through stb_image. The pipeline's tools build their pages in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pipeline {

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    bool operator==(const Rgba& other) const {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    bool operator!=(const Rgba& other) const { return !(*this == other); }
};

class Picture {
public:
    Picture() = default;
    // A picture of `width` x `height` transparent pixels.
    Picture(int width, int height);

    // Reads any PNG as RGBA. False, with `error` naming the file, when it cannot.
    bool load(const std::string& path, std::string& error);
    // Writes a PNG (through a temporary file, so a failed write leaves no half file).
    bool savePNG(const std::string& path, std::string& error) const;
    // Writes a JPEG of `quality` (1-100), the pixels laid over `background` first.
    bool saveJPEG(const std::string& path, int quality, Rgba background, std::string& error) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_width == 0 || m_height == 0; }
    const std::vector<Rgba>& pixels() const { return m_pixels; }

    Rgba at(int x, int y) const { return m_pixels[index(x, y)]; }
    void set(int x, int y, Rgba colour) { m_pixels[index(x, y)] = colour; }

    // Copies all of `source` with its top-left at (x, y); the area must lie inside.
    void blit(const Picture& source, int x, int y);
    // Repeats the outermost rows and columns of the area at (x, y) of size w x h by
    // `border` pixels outwards, so that filtering at its edge never reads a neighbour.
    void extrude(int x, int y, int w, int h, int border);

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * m_width + x; }

    int m_width = 0;
    int m_height = 0;
    std::vector<Rgba> m_pixels;
};

// Straight-alpha "over": `colour` at `coverage` (0-255) on top of `under`.
Rgba compositeOver(Rgba under, Rgba colour, uint8_t coverage);

} // namespace pipeline
