// Base64 and the compression check for embedded pictures.
#include "EmbeddedImage.h"

#include "asset/Inflate.h"

namespace kite {

namespace {

// Turns the text of an embedded picture into its bytes: decodeBase64 gathers six bits per digit
// into whole bytes, then inflateIfCompressed looks at the first two bytes and either inflates the
// data or copies it. decode chains both and stops at the first error, so text that fails to decode
// never reaches the inflater.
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

// 0x78 0x9c passes as zlib: the low four bits are 8, and 0x789c is 30876, or 31 * 996. A PNG
// starts with 0x89, whose low four bits are 9, so it is left alone.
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
        // Once '=' is seen, only blanks and more '=' may follow.
        if (digit < 0 || padded) {
            result.error = std::string("embedded image: not base64 (at '") + c + "')";
            return result;
        }
        // For "TQ==", T is 19 and Q is 16: the 12 bits hold 1232, and 1232 >> 4 gives 77, 'M'. The
        // four bits left over are dropped.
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
    if (!isCompressed(bytes)) {
        FileResult<std::vector<uint8_t>> result;
        result.value = bytes;
        return result;
    }
    return inflateStream(bytes);
}

FileResult<std::vector<uint8_t>> EmbeddedImage::decode(const std::string& text) {
    FileResult<std::vector<uint8_t>> bytes = decodeBase64(text);
    if (!bytes.ok())
        return bytes;
    return inflateIfCompressed(bytes.value);
}

} // namespace kite
