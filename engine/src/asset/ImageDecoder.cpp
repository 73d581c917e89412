// PNG and JPEG decoding through the Debian build of stb_image (libstb), which the
// renderer's PNG writer links as well; no copy of the implementation lives here.
#include "kite/ImageDecoder.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace kite {

namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const uint8_t kJpegSignature[3] = {0xff, 0xd8, 0xff};

FileResult<DecodedImage> failure(const std::string& name, const std::string& reason) {
    FileResult<DecodedImage> result;
    result.error = "ImageDecoder: '" + name + "' " + reason;
    return result;
}

// The checks both entry points share: a known signature and a size stb can take.
bool checkInput(const uint8_t* data, size_t size, const std::string& name, FileResult<DecodedImage>& bad) {
    if (!data || size == 0) {
        bad = failure(name, "is empty");
        return false;
    }
    if (size > static_cast<size_t>(INT_MAX)) {
        bad = failure(name, "is too large to decode");
        return false;
    }
    if (!ImageDecoder::isSupported(data, size)) {
        bad = failure(name, "is not a PNG or JPEG picture");
        return false;
    }
    return true;
}

std::string stbReason() {
    const char* reason = stbi_failure_reason();
    return reason ? reason : "unknown reason";
}

} // namespace

bool ImageDecoder::isSupported(const uint8_t* data, size_t size) {
    if (!data)
        return false;
    bool png = size >= sizeof(kPngSignature) && std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0;
    bool jpeg =
        size >= sizeof(kJpegSignature) && std::memcmp(data, kJpegSignature, sizeof(kJpegSignature)) == 0;
    return png || jpeg;
}

FileResult<DecodedImage> ImageDecoder::decode(const uint8_t* data, size_t size, const std::string& name) {
    FileResult<DecodedImage> result;
    if (!checkInput(data, size, name, result))
        return result;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (!pixels)
        return failure(name, "cannot be decoded: " + stbReason());
    result.value.width = width;
    result.value.height = height;
    result.value.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return result;
}

FileResult<DecodedImage> ImageDecoder::readSize(const uint8_t* data, size_t size, const std::string& name) {
    FileResult<DecodedImage> result;
    if (!checkInput(data, size, name, result))
        return result;
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels))
        return failure(name, "has no readable picture header: " + stbReason());
    if (width <= 0 || height <= 0)
        return failure(name, "has an empty picture size");
    result.value.width = width;
    result.value.height = height;
    return result;
}

} // namespace kite
