// Inflating gzip or zlib data, with one implementation per platform: zlib natively,
// stb_image's inflater in the browser build.
#pragma once

#include "kite/FileUtils.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kite {

// Beyond any particle texture; guards against a damaged stream that inflates forever.
constexpr size_t kMaxInflatedBytes = 64u << 20;

// The inflated bytes of a gzip or zlib stream; an error when it is damaged, cut short or
// inflates past `kMaxInflatedBytes`.
FileResult<std::vector<uint8_t>> inflateStream(const std::vector<uint8_t>& compressed);

} // namespace kite
