// The browser build's picture decoder: stb_image (PNG and JPEG), which checks every length
// against its input and reports damage as a failure. Same limits and messages as the
// native decoder.
#include "kite/ImageDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// Decodes PNG and JPEG bytes from memory into RGBA pixels, or reads just their size. Both entry
// points go through one header check, so unsupported, oversized or empty pictures are refused
// before pixel memory is allocated. Failures travel back as text in the result. The stb_image
// implementation is compiled here, so its options are set before the include and no other source
// may define it too.
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>

#include <climits>
#include <cstring>

namespace kite {

namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const uint8_t kJpegSignature[3] = {0xff, 0xd8, 0xff};
// This bounds the area, where the stb limit bounds each side: 16384x4096 is exactly 2^26 pixels
// and passes, 16384x16384 does not. At four bytes per pixel the largest picture takes 256 MiB.
constexpr size_t kMaxPixels = size_t(1) << 26;

FileResult<DecodedImage> failure(const std::string& name, const std::string& reason) {
    FileResult<DecodedImage> result;
    result.error = "ImageDecoder: '" + name + "' " + reason;
    return result;
}

// The length is compared first, so input shorter than the signature is not read past its end.
bool startsWith(const uint8_t* data, size_t size, const uint8_t* signature, size_t length) {
    return size >= length && std::memcmp(data, signature, length) == 0;
}

// The size from the header, or an error; shared by both entry points.
FileResult<DecodedImage> header(const uint8_t* data, size_t size, const std::string& name) {
    if (!data || size == 0)
        return failure(name, "is empty");
    if (!ImageDecoder::isSupported(data, size))
        return failure(name, "is not a PNG or JPEG picture");
    // stb takes the length as an int; this check has to precede the casts here and in `decode`.
    if (size > INT_MAX)
        return failure(name, "is too large");
    FileResult<DecodedImage> result;
    int channels = 0;
    // The size goes straight into the result and `pixels` stays empty, which is how the texture
    // cache recognises a header-only read.
    if (!stbi_info_from_memory(data, static_cast<int>(size), &result.value.width, &result.value.height,
                               &channels))
        return failure(name, std::string("is damaged: ") + stbi_failure_reason());
    if (result.value.width <= 0 || result.value.height <= 0)
        return failure(name, "has an empty picture size");
    // With each side capped at 16384 the product is at most 2^28, so it fits even a 32-bit
    // `size_t`.
    if (static_cast<size_t>(result.value.width) * static_cast<size_t>(result.value.height) > kMaxPixels)
        return failure(name, "is larger than any texture (" + std::to_string(result.value.width) + "x" +
                                 std::to_string(result.value.height) + ")");
    return result;
}

} // namespace

bool ImageDecoder::isSupported(const uint8_t* data, size_t size) {
    return data && (startsWith(data, size, kPngSignature, sizeof(kPngSignature)) ||
                    startsWith(data, size, kJpegSignature, sizeof(kJpegSignature)));
}

FileResult<DecodedImage> ImageDecoder::readSize(const uint8_t* data, size_t size, const std::string& name) {
    return header(data, size, name);
}

FileResult<DecodedImage> ImageDecoder::decode(const uint8_t* data, size_t size, const std::string& name) {
    FileResult<DecodedImage> result = header(data, size, name);
    if (!result.ok())
        return result;
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
    // and is not used.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (!pixels)
        return failure(name, std::string("is damaged: ") + stbi_failure_reason());
    result.value.width = width;
    result.value.height = height;
    // The pixels are copied before stb's buffer is freed, so the result owns its memory. A 2x3
    // picture copies 24 bytes.
    result.value.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return result;
}

} // namespace kite
