// PNG files of RGBA pixels (top row first), as frames are captured: screenshots out,
// and back in to check them.
#pragma once

#include "kite/Renderer.h"

#include <cstdint>
#include <string>

namespace kite {

// Writes `width` x `height` RGBA pixels, top row first. False, with `error` naming the
// file, when the pixels are missing or the file cannot be written.
bool writePNG(const std::string& path, int width, int height, const uint8_t* rgba, std::string* error);
bool writePNG(const std::string& path, const FrameCapture& frame, std::string* error);

// Reads a PNG (any colour type) as RGBA. False, with `error` naming the file, when it
// is missing or not a picture.
bool readPNG(const std::string& path, FrameCapture* image, std::string* error);

} // namespace kite
