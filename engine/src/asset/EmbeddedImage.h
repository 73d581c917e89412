// Pictures embedded in descriptor files: base64 text of PNG bytes, optionally gzip- or
// zlib-compressed (Particle Designer's textureImageData).
#pragma once

#include "kite/FileUtils.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kite {

class EmbeddedImage {
public:
    // Blanks and line breaks in the text are skipped.
    static FileResult<std::vector<uint8_t>> decodeBase64(const std::string& text);
    // Inflates gzip or zlib data; other bytes come back as they are.
    static FileResult<std::vector<uint8_t>> inflateIfCompressed(const std::vector<uint8_t>& bytes);
    // Both steps.
    static FileResult<std::vector<uint8_t>> decode(const std::string& text);
};

} // namespace kite
