// PNG encoding and decoding through stb (the Debian library's compiled copy).
#include "kite/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace kite {

bool writePNG(const std::string& path, int width, int height, const uint8_t* rgba, std::string* error) {
    if (width <= 0 || height <= 0 || !rgba) {
        if (error)
            *error = "writePNG '" + path + "': no pixels to write (" + std::to_string(width) + "x" +
                     std::to_string(height) + ")";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) {
        if (error)
            *error = "writePNG '" + path + "': cannot write the file";
        return false;
    }
    return true;
}

bool writePNG(const std::string& path, const FrameCapture& frame, std::string* error) {
    if (!frame.isValid()) {
        if (error)
            *error = "writePNG '" + path + "': the frame holds no pixels";
        return false;
    }
    return writePNG(path, frame.width, frame.height, frame.pixels.data(), error);
}

bool readPNG(const std::string& path, FrameCapture* image, std::string* error) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        if (error)
            *error = "readPNG '" + path + "': " + stbi_failure_reason();
        return false;
    }
    image->width = width;
    image->height = height;
    image->pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

} // namespace kite
