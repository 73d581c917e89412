// PNG through libpng's simplified reader and JPEG through TurboJPEG (libjpeg-turbo): both
// are fuzzed continuously upstream and report damage as an error instead of reading or
// writing past their buffers. This is the only file that decodes pictures.
#include "kite/ImageDecoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

namespace kite {

namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const uint8_t kJpegSignature[3] = {0xff, 0xd8, 0xff};

// Far beyond any texture a GPU takes; a header claiming more is damaged or hostile, and
// refusing it keeps a tiny file from asking for gigabytes of pixels.
constexpr int kMaxSide = 16384;
constexpr size_t kMaxPixels = size_t(1) << 26;

// The signature, the IHDR chunk's length and type, then width and height.
constexpr size_t kPngHeaderSize = 8 + 4 + 4 + 8;

FileResult<DecodedImage> failure(const std::string& name, const std::string& reason) {
    FileResult<DecodedImage> result;
    result.error = "ImageDecoder: '" + name + "' " + reason;
    return result;
}

bool isPng(const uint8_t* data, size_t size) {
    return size >= sizeof(kPngSignature) && std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0;
}

bool isJpeg(const uint8_t* data, size_t size) {
    return size >= sizeof(kJpegSignature) && std::memcmp(data, kJpegSignature, sizeof(kJpegSignature)) == 0;
}

// The checks both entry points share: some bytes and a known signature.
bool checkInput(const uint8_t* data, size_t size, const std::string& name, FileResult<DecodedImage>& bad) {
    if (!data || size == 0) {
        bad = failure(name, "is empty");
        return false;
    }
    if (!ImageDecoder::isSupported(data, size)) {
        bad = failure(name, "is not a PNG or JPEG picture");
        return false;
    }
    return true;
}

// Fills `result` with the size, or an error when it is empty or beyond the limits.
bool acceptSize(long long width, long long height, const std::string& name,
                FileResult<DecodedImage>& result) {
    if (width <= 0 || height <= 0) {
        result = failure(name, "has an empty picture size");
        return false;
    }
    if (width > kMaxSide || height > kMaxSide || static_cast<size_t>(width * height) > kMaxPixels) {
        result = failure(name, "claims a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                                   " pixels, beyond the " + std::to_string(kMaxSide) +
                                   " a side this engine loads");
        return false;
    }
    result.value.width = static_cast<int>(width);
    result.value.height = static_cast<int>(height);
    return true;
}

uint32_t bigEndian32(const uint8_t* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

// The size straight from the IHDR chunk, which the format puts first: a size-only load
// (headless runs) then costs no decoder at all and ignores damage further on.
FileResult<DecodedImage> readPngSize(const uint8_t* data, size_t size, const std::string& name) {
    FileResult<DecodedImage> result;
    if (size < kPngHeaderSize || bigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return failure(name, "has no readable picture header: no IHDR chunk after the PNG signature");
    acceptSize(bigEndian32(data + 16), bigEndian32(data + 20), name, result);
    return result;
}

std::string pngReason(const png_image& image) {
    return image.message[0] ? image.message : "unknown reason";
}

FileResult<DecodedImage> decodePng(const uint8_t* data, size_t size, const std::string& name) {
    FileResult<DecodedImage> result;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return failure(name, "cannot be decoded: " + pngReason(image));
    if (!acceptSize(image.width, image.height, name, result)) {
        png_image_free(&image);
        return result;
    }
    // Straight (not premultiplied) 8-bit RGBA whatever the file's colour type and depth.
    image.format = PNG_FORMAT_RGBA;
    result.value.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.value.pixels.data(), 0, nullptr)) {
        // finish_read frees the reader on failure as on success.
        return failure(name, "cannot be decoded: " + pngReason(image));
    }
    return result;
}

struct TurboJpegDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboJpeg = std::unique_ptr<std::remove_pointer_t<tjhandle>, TurboJpegDeleter>;

std::string jpegReason(tjhandle handle) {
    const char* reason = tjGetErrorStr2(handle);
    return reason && reason[0] ? reason : "unknown reason";
}

// Reads the JPEG's header into `result`; with `pixels`, decodes the picture as well.
// Warnings (a truncated scan, bytes missing) count as damage: a picture half grey is
// worse than a clear error naming the file.
FileResult<DecodedImage> readJpeg(const uint8_t* data, size_t size, const std::string& name, bool pixels) {
    FileResult<DecodedImage> result;
    // TurboJPEG takes the length as an unsigned long, narrower than size_t on some targets.
    if (size > std::numeric_limits<unsigned long>::max())
        return failure(name, "is too large to decode");
    TurboJpeg handle(tjInitDecompress());
    if (!handle)
        return failure(name, "cannot be decoded: " + jpegReason(nullptr));
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    auto length = static_cast<unsigned long>(size);
    if (tjDecompressHeader3(handle.get(), data, length, &width, &height, &subsampling, &colorspace) != 0)
        return failure(name,
                       std::string(pixels ? "cannot be decoded: " : "has no readable picture header: ") +
                           jpegReason(handle.get()));
    if (!acceptSize(width, height, name, result) || !pixels)
        return result;
    result.value.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Accurate DCT to match the pictures' source closely; a bound on progressive scans
    // keeps a crafted file from spinning for minutes.
    const int flags = TJFLAG_ACCURATEDCT | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(handle.get(), data, length, result.value.pixels.data(), width, 0, height, TJPF_RGBA,
                      flags) != 0)
        return failure(name, "cannot be decoded: " + jpegReason(handle.get()));
    return result;
}

} // namespace

bool ImageDecoder::isSupported(const uint8_t* data, size_t size) {
    return data && (isPng(data, size) || isJpeg(data, size));
}

FileResult<DecodedImage> ImageDecoder::decode(const uint8_t* data, size_t size, const std::string& name) {
    FileResult<DecodedImage> result;
    if (!checkInput(data, size, name, result))
        return result;
    return isPng(data, size) ? decodePng(data, size, name) : readJpeg(data, size, name, true);
}

FileResult<DecodedImage> ImageDecoder::readSize(const uint8_t* data, size_t size, const std::string& name) {
    FileResult<DecodedImage> result;
    if (!checkInput(data, size, name, result))
        return result;
    return isPng(data, size) ? readPngSize(data, size, name) : readJpeg(data, size, name, false);
}

} // namespace kite
