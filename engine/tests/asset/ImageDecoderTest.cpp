// The picture decoder: damaged and hostile files fail with an error naming them (never a
// read or write past their bytes), size-only reads trust the header alone, and the game's
// real pictures decode to the pixels stb_image, the decoder before this one, gave.
#include "AssetFixture.h"

#include "kite/ImageDecoder.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kite::testing {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// The file that made Debian's stb_image write past its Huffman table.
const Bytes kHuffmanOverflowJpeg = {0xff, 0xd8, 0xff, 0xc4, 0xff, 0xff, 0x00, 0xff, 0xff};

class ImageDecoderFixture : public AssetFixture {
protected:
    static Bytes jpegBytes(int width, int height) {
        std::vector<uint8_t> pixels = gradient(width, height);
        Bytes out;
        auto append = [](void* context, void* data, int size) {
            auto* bytes = static_cast<Bytes*>(context);
            bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        };
        stbi_write_jpg_to_func(append, &out, width, height, 4, pixels.data(), 90);
        return out;
    }

    static Bytes readBytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

// A PNG's IHDR width sits after the signature and the chunk's length and type.
constexpr size_t kPngWidthOffset = 16;

TEST_F(ImageDecoderFixture, DamagedFilesFailNamingTheFile) {
    Bytes png = pngBytes(6, 5);
    Bytes jpeg = jpegBytes(32, 32);
    Bytes hugePng = png;
    for (size_t i = 0; i < 4; ++i)
        hugePng[kPngWidthOffset + i] = i == 0 ? 0x7f : 0xff;
    Bytes badPixelsPng = png;
    badPixelsPng[badPixelsPng.size() - 20] ^= 0x5a; // Inside IDAT: its CRC no longer holds.
    struct Case {
        const char* name;
        Bytes bytes;
        bool sizeReads; // Whether the header alone is still sound.
        const char* says;
    };
    const Case cases[] = {
        {"huffman.jpg", kHuffmanOverflowJpeg, false, "has no readable picture header"},
        {"cut.jpg", Bytes(jpeg.begin(), jpeg.end() - 40), true, "cannot be decoded"},
        {"signature.jpg", Bytes(jpeg.begin(), jpeg.begin() + 3), false, "has an empty picture size"},
        {"signature.png", Bytes(png.begin(), png.begin() + 8), false, "has no readable picture header"},
        {"huge.png", hugePng, false, "beyond the 16384 a side"},
        {"pixels.png", badPixelsPng, true, "cannot be decoded"},
    };
    for (const Case& c : cases) {
        FileResult<DecodedImage> decoded = ImageDecoder::decode(c.bytes.data(), c.bytes.size(), c.name);
        EXPECT_FALSE(decoded.ok()) << c.name;
        EXPECT_NE(decoded.error.find(std::string("'") + c.name + "'"), std::string::npos) << decoded.error;
        EXPECT_TRUE(decoded.value.pixels.empty()) << c.name;
        FileResult<DecodedImage> size = ImageDecoder::readSize(c.bytes.data(), c.bytes.size(), c.name);
        EXPECT_EQ(size.ok(), c.sizeReads) << c.name << ": " << size.error;
        const std::string& error = c.sizeReads ? decoded.error : size.error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(ImageDecoderFixture, TheHuffmanOverflowJpegGivesNoTextureInEitherMode) {
    writeFile("background/broken.jpg", std::string(kHuffmanOverflowJpeg.begin(), kHuffmanOverflowJpeg.end()));
    for (bool decodePixels : {true, false}) {
        TextureCache::destroyInstance();
        TextureCache::getInstance()->setDecodePixels(decodePixels);
        m_logs.clear();
        EXPECT_EQ(TextureCache::getInstance()->addImage("background/broken.jpg"), nullptr);
        ASSERT_EQ(m_logs.lines().size(), 1u);
        EXPECT_NE(m_logs.lines()[0].find("background/broken.jpg"), std::string::npos) << m_logs.lines()[0];
    }
}

// Every one-byte change to a small PNG and JPEG either decodes to the picture's size or
// fails naming the file; a memory checker in the build catches any stray access.
TEST_F(ImageDecoderFixture, EveryFlippedByteDecodesOrFailsCleanly) {
    const struct {
        const char* name;
        Bytes bytes;
    } pictures[] = {{"flip.png", pngBytes(5, 3)}, {"flip.jpg", jpegBytes(9, 7)}};
    for (const auto& picture : pictures) {
        FileResult<DecodedImage> whole =
            ImageDecoder::decode(picture.bytes.data(), picture.bytes.size(), "whole");
        ASSERT_TRUE(whole.ok()) << whole.error;
        int failures = 0;
        for (size_t i = 0; i < picture.bytes.size(); ++i) {
            Bytes bytes = picture.bytes;
            bytes[i] ^= 0xff;
            FileResult<DecodedImage> decoded = ImageDecoder::decode(bytes.data(), bytes.size(), picture.name);
            if (decoded.ok()) {
                EXPECT_EQ(decoded.value.pixels.size(),
                          size_t(decoded.value.width) * decoded.value.height * 4);
            } else {
                ++failures;
                EXPECT_NE(decoded.error.find(picture.name), std::string::npos) << decoded.error;
            }
        }
        EXPECT_GT(failures, 0) << picture.name;
    }
}

// Damage past the header leaves the size readable, as the headless runs need.
TEST_F(ImageDecoderFixture, SizeOnlyReadsIgnoreDamagePastTheHeader) {
    Bytes png = pngBytes(40, 30);
    Bytes jpeg = jpegBytes(24, 16);
    const struct {
        const char* name;
        Bytes bytes;
        int width, height;
    } cases[] = {
        {"cut.png", Bytes(png.begin(), png.begin() + 33), 40, 30},
        {"cut.jpg", Bytes(jpeg.begin(), jpeg.end() - 40), 24, 16},
    };
    for (const auto& c : cases) {
        FileResult<DecodedImage> size = ImageDecoder::readSize(c.bytes.data(), c.bytes.size(), c.name);
        ASSERT_TRUE(size.ok()) << size.error;
        EXPECT_EQ(size.value.width, c.width) << c.name;
        EXPECT_EQ(size.value.height, c.height) << c.name;
        EXPECT_TRUE(size.value.pixels.empty()) << c.name;
        EXPECT_FALSE(ImageDecoder::decode(c.bytes.data(), c.bytes.size(), c.name).ok()) << c.name;
    }
}

TEST(ImageDecoderTest, RecognisesOnlyPngAndJpegSignatures) {
    const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const uint8_t jpeg[] = {0xff, 0xd8, 0xff, 0xe0};
    const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a'};
    EXPECT_TRUE(ImageDecoder::isSupported(png, sizeof(png)));
    EXPECT_TRUE(ImageDecoder::isSupported(jpeg, sizeof(jpeg)));
    EXPECT_FALSE(ImageDecoder::isSupported(gif, sizeof(gif)));
    EXPECT_FALSE(ImageDecoder::isSupported(png, 4));
    FileResult<DecodedImage> result = ImageDecoder::readSize(gif, sizeof(gif), "anim.gif");
    EXPECT_NE(result.error.find("'anim.gif' is not a PNG or JPEG"), std::string::npos) << result.error;
}

#ifdef SKYRAID_BUILT_ASSETS_DIR
// The pictures the pipeline built decode as they did through stb_image: the same size from
// the header and in full, the same PNG pixels exactly and JPEG pixels within rounding (the
// two JPEG decoders' inverse transforms and upsampling differ in their last bits).
TEST(ImageDecoderTest, BuiltPicturesDecodeAsStbImageDecodedThem) {
    // Largest per-channel difference, and mean difference, allowed between the JPEG decoders.
    constexpr int kJpegMaxDifference = 4;
    constexpr double kJpegMeanDifference = 0.1;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(SKYRAID_BUILT_ASSETS_DIR)) {
        std::string ext = entry.path().extension().string();
        if (ext == ".png" || ext == ".jpg")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_TRUE(
        std::count(files.begin(), files.end(), fs::path(SKYRAID_BUILT_ASSETS_DIR) / "background/ocean.jpg"));
    int jpegs = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        FileResult<DecodedImage> decoded = ImageDecoder::decode(bytes.data(), bytes.size(), file.string());
        FileResult<DecodedImage> size = ImageDecoder::readSize(bytes.data(), bytes.size(), file.string());
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        ASSERT_TRUE(size.ok()) << size.error;
        int width = 0, height = 0, channels = 0;
        stbi_uc* reference = stbi_load(file.c_str(), &width, &height, &channels, 4);
        ASSERT_NE(reference, nullptr);
        Bytes expected(reference, reference + size_t(width) * height * 4);
        stbi_image_free(reference);
        EXPECT_EQ(decoded.value.width, width);
        EXPECT_EQ(decoded.value.height, height);
        EXPECT_EQ(size.value.width, width);
        EXPECT_EQ(size.value.height, height);
        ASSERT_EQ(decoded.value.pixels.size(), expected.size());
        if (file.extension() == ".png") {
            EXPECT_TRUE(decoded.value.pixels == expected);
            continue;
        }
        ++jpegs;
        int largest = 0;
        double total = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            int difference = std::abs(int(decoded.value.pixels[i]) - int(expected[i]));
            largest = std::max(largest, difference);
            total += difference;
        }
        EXPECT_LE(largest, kJpegMaxDifference);
        EXPECT_LE(total / expected.size(), kJpegMeanDifference);
    }
    EXPECT_GT(jpegs, 0);
}
#endif

} // namespace
} // namespace kite::testing
