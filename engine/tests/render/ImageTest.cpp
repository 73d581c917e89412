// PNG files: what is written reads back pixel for pixel, top row first; failures name
// the file.
#include "kite/Image.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kite::testing {
namespace {

// Sends frames through writePNG and readPNG inside a temporary directory and compares what comes
// back. The failure tests expect both functions to return false and to leave the file's path in
// the error string, which the caller passes by pointer. No state passes between tests: each makes
// its own TempDir, frames and error text.
TEST(ImageTest, WrittenPixelsReadBackTopRowFirst) {
    TempDir dir;
    FrameCapture frame;
    frame.width = 3;
    frame.height = 2;
    // Gives each of the six pixels its own value, so a swapped row or channel shows. For i = 5 the
    // pixel is (200, 55, 5, 205).
    for (int i = 0; i < 6; ++i)
        frame.pixels.insert(frame.pixels.end(),
                            {uint8_t(i * 40), uint8_t(255 - i * 40), uint8_t(i), uint8_t(200 + i)});
    std::string error;
    ASSERT_TRUE(writePNG(dir.path() + "shot.png", frame, &error)) << error;
    FrameCapture read;
    ASSERT_TRUE(readPNG(dir.path() + "shot.png", &read, &error)) << error;
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.pixels, frame.pixels);
    EXPECT_EQ(read.pixelAt(0, 0), Color4B(0, 255, 0, 200));
    // Pixels are stored row by row, so (2, 1) is index 1 * 3 + 2 = 5, the last one written.
    EXPECT_EQ(read.pixelAt(2, 1), Color4B(200, 55, 5, 205));
}

TEST(ImageTest, FailuresNameTheFile) {
    TempDir dir;
    std::string error;
    FrameCapture empty;
    // A default FrameCapture has no pixels to write, so this fails although the directory exists.
    EXPECT_FALSE(writePNG(dir.path() + "empty.png", empty, &error));
    EXPECT_NE(error.find("empty.png"), std::string::npos) << error;

    uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_FALSE(writePNG(dir.path() + "no/such/dir/shot.png", 1, 1, pixel, &error));
    EXPECT_NE(error.find("no/such/dir/shot.png"), std::string::npos) << error;

    FrameCapture read;
    EXPECT_FALSE(readPNG(dir.path() + "missing.png", &read, &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;

    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before readPNG opens it.
    std::ofstream(dir.path() + "text.png") << "not a picture";
    EXPECT_FALSE(readPNG(dir.path() + "text.png", &read, &error));
    EXPECT_NE(error.find("text.png"), std::string::npos) << error;

    // Damage that once made the decoder write past a table fails like any other.
    std::ofstream(dir.path() + "huffman.png", std::ios::binary) << "\xff\xd8\xff\xc4\xff\xff\x00\xff\xff";
    EXPECT_FALSE(readPNG(dir.path() + "huffman.png", &read, &error));
    EXPECT_NE(error.find("huffman.png"), std::string::npos) << error;
}

#ifdef SKYRAID_BUILT_ASSETS_DIR
// A picture the pipeline built, read and written again, reads back the same.
TEST(ImageTest, BuiltPictureSurvivesARoundTrip) {
    TempDir dir;
    std::string error;
    FrameCapture original;
    ASSERT_TRUE(readPNG(std::string(SKYRAID_BUILT_ASSETS_DIR) + "/bullet/boss_plasma.png", &original, &error))
        << error;
    // Without this check, two empty frames would compare equal below and the test would pass on
    // nothing.
    ASSERT_TRUE(original.isValid());
    ASSERT_TRUE(writePNG(dir.path() + "copy.png", original, &error)) << error;
    FrameCapture copy;
    ASSERT_TRUE(readPNG(dir.path() + "copy.png", &copy, &error)) << error;
    EXPECT_EQ(copy.width, original.width);
    EXPECT_EQ(copy.height, original.height);
    EXPECT_TRUE(copy.pixels == original.pixels);
}
#endif

} // namespace
} // namespace kite::testing
