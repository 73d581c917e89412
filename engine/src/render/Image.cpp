// PNG files: written through stb_image_write (the Debian library's compiled copy), read
// back through the engine's one picture decoder so damaged files are refused safely.
#include "kite/Image.h"

#include "kite/ImageDecoder.h"

#include <stb_image_write.h>

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace kite {

// Writes RGBA pixels to PNG files and loads a picture file into a `FrameCapture`. The frame
// overload of `writePNG` checks the frame and passes its buffer to the raw-pointer overload, which
// does the writing. Failures return false with a message in `error`, which may be null.
bool writePNG(const std::string& path, int width, int height, const uint8_t* rgba, std::string* error) {
    if (width <= 0 || height <= 0 || !rgba) {
        if (error)
            *error = "writePNG '" + path + "': no pixels to write (" + std::to_string(width) + "x" +
                     std::to_string(height) + ")";
        return false;
    }
    // Four channels per pixel, and a stride of `width * 4`: rows must be packed without padding,
    // so a width of 3 means 12 bytes per row.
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

// `image` is written only after decoding has succeeded, so a failure leaves its old contents in
// place.
bool readPNG(const std::string& path, FrameCapture* image, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "readPNG '" + path + "': cannot open the file";
        return false;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FileResult<DecodedImage> decoded = ImageDecoder::decode(bytes.data(), bytes.size(), path);
    if (!decoded.ok()) {
        if (error)
            *error = "readPNG: " + decoded.error;
        return false;
    }
    image->width = decoded.value.width;
    image->height = decoded.value.height;
    image->pixels = std::move(decoded.value.pixels);
    return true;
}

} // namespace kite
