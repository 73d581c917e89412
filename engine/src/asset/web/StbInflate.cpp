// Inflating in the browser build through stb_image's inflater (compiled in
// StbImageDecoder.cpp). stb reads zlib streams and raw deflate; a gzip member's header is
// stepped over here and its deflate data inflated raw.
#include "asset/Inflate.h"

#include <stb_image.h>

#include <climits>
#include <cstdlib>

namespace kite {

namespace {

constexpr uint8_t kGzipDeflate = 0x08, kGzipExtra = 0x04, kGzipName = 0x08, kGzipComment = 0x10,
                  kGzipHeaderCrc = 0x02;

// Where a gzip member's deflate data starts, or 0 when its header is cut short.
size_t gzipDataStart(const std::vector<uint8_t>& bytes) {
    size_t at = 10;
    if (bytes.size() < at || bytes[2] != kGzipDeflate)
        return 0;
    uint8_t flags = bytes[3];
    if (flags & kGzipExtra) {
        if (bytes.size() < at + 2)
            return 0;
        at += 2 + (bytes[at] | (bytes[at + 1] << 8));
    }
    for (uint8_t field : {kGzipName, kGzipComment})
        if (flags & field) {
            while (at < bytes.size() && bytes[at] != 0)
                ++at;
            ++at;
        }
    if (flags & kGzipHeaderCrc)
        at += 2;
    return at < bytes.size() ? at : 0;
}

} // namespace

FileResult<std::vector<uint8_t>> inflateStream(const std::vector<uint8_t>& bytes) {
    FileResult<std::vector<uint8_t>> result;
    bool gzip = bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
    size_t start = gzip ? gzipDataStart(bytes) : 0;
    if ((gzip && start == 0) || bytes.size() - start > INT_MAX) {
        result.error = "embedded image: the compressed data is damaged";
        return result;
    }
    int length = 0;
    char* inflated = stbi_zlib_decode_malloc_guesssize_headerflag(
        reinterpret_cast<const char*>(bytes.data() + start), static_cast<int>(bytes.size() - start), 16384,
        &length, gzip ? 0 : 1);
    if (!inflated || length < 0 || static_cast<size_t>(length) > kMaxInflatedBytes)
        result.error = "embedded image: the compressed data is damaged";
    else
        result.value.assign(inflated, inflated + length);
    std::free(inflated);
    return result;
}

} // namespace kite
