// Base64 and zlib for embedded pictures.
#include "EmbeddedImage.h"

#include <zlib.h>

namespace kite {

namespace {

// Beyond any particle texture; guards against a damaged stream that inflates forever.
constexpr size_t kMaxInflatedBytes = 64u << 20;

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool isCompressed(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 2)
        return false;
    bool gzip = bytes[0] == 0x1f && bytes[1] == 0x8b;
    // A zlib header: deflate method, and the two bytes a multiple of 31.
    bool zlib = (bytes[0] & 0x0f) == 8 && ((bytes[0] << 8) | bytes[1]) % 31 == 0;
    return gzip || zlib;
}

} // namespace

FileResult<std::vector<uint8_t>> EmbeddedImage::decodeBase64(const std::string& text) {
    FileResult<std::vector<uint8_t>> result;
    uint32_t bits = 0;
    int count = 0;
    bool padded = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        int digit = base64Digit(c);
        if (digit < 0 || padded) {
            result.error = std::string("embedded image: not base64 (at '") + c + "')";
            return result;
        }
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            result.value.push_back(static_cast<uint8_t>((bits >> count) & 0xff));
        }
    }
    if (result.value.empty())
        result.error = "embedded image: no data";
    return result;
}

FileResult<std::vector<uint8_t>> EmbeddedImage::inflateIfCompressed(const std::vector<uint8_t>& bytes) {
    FileResult<std::vector<uint8_t>> result;
    if (!isCompressed(bytes)) {
        result.value = bytes;
        return result;
    }
    z_stream stream{};
    // 15 + 32: the largest window, with the gzip or zlib header detected.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        result.error = "embedded image: cannot start inflating";
        return result;
    }
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    uint8_t chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        result.value.insert(result.value.end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
        if (result.value.size() > kMaxInflatedBytes) {
            status = Z_MEM_ERROR;
            break;
        }
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_DATA_ERROR; // Ended before the stream did.
            break;
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        result.value.clear();
        result.error = "embedded image: the compressed data is damaged";
    }
    return result;
}

FileResult<std::vector<uint8_t>> EmbeddedImage::decode(const std::string& text) {
    FileResult<std::vector<uint8_t>> bytes = decodeBase64(text);
    if (!bytes.ok())
        return bytes;
    return inflateIfCompressed(bytes.value);
}

} // namespace kite
