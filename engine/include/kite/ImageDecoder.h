// Decoding of PNG and JPEG pictures held in memory into RGBA pixels (top row first),
// or reading only their pixel size from the header. Built on libpng and libjpeg-turbo;
// a damaged or hostile file gives an error naming it, never a read past its bytes.
#pragma once

#include "kite/FileUtils.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kite {

struct DecodedImage {
    int width = 0;
    int height = 0;
    // `width * height * 4` bytes, or empty when only the size was read.
    std::vector<uint8_t> pixels;
};

class ImageDecoder {
public:
    // Whether the bytes start like a PNG or a JPEG file.
    static bool isSupported(const uint8_t* data, size_t size);
    // The picture's pixels. Errors name `name` (the file the bytes came from).
    static FileResult<DecodedImage> decode(const uint8_t* data, size_t size, const std::string& name);
    // The size from the header alone; a picture whose data is damaged past its header
    // still reads.
    static FileResult<DecodedImage> readSize(const uint8_t* data, size_t size, const std::string& name);
};

} // namespace kite
