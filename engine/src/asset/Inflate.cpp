// Inflating through zlib, which detects the gzip or zlib header itself.
#include "asset/Inflate.h"

#include <zlib.h>

namespace kite {

FileResult<std::vector<uint8_t>> inflateStream(const std::vector<uint8_t>& bytes) {
    FileResult<std::vector<uint8_t>> result;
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

} // namespace kite
