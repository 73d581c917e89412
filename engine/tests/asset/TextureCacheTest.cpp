// Pictures from files: decoded pixels top row first, the size-only mode of logic runs,
// clear errors for missing and damaged files, and which textures survive a purge.
#include "AssetFixture.h"

#include "kite/Sprite.h"

namespace kite::testing {
namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class TextureCacheTest : public AssetFixture {};

TEST_F(TextureCacheTest, DecodesPngPixelsTopRowFirstAndCachesByPath) {
    writePng("pictures/hero.png", 3, 2);
    Texture2D* texture = TextureCache::getInstance()->addImage("pictures/hero.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getContentSize(), Size(3, 2));
    // Compares the whole buffer with the gradient that was written, so flipped rows would fail
    // even though the sizes match.
    EXPECT_EQ(texture->getPixels(), gradient(3, 2));
    // The same file by another name of it is the same texture.
    EXPECT_EQ(TextureCache::getInstance()->addImage(path("pictures/hero.png")), texture);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("pictures/hero.png"), texture);
    // One entry after two addImage calls: the relative and the full path lead to the same cached
    // texture and not to two copies.
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, FindsPicturesAlongTheSearchPaths) {
    writePng("menu/logo.png", 4, 4);
    // The picture is asked for without its directory, so it is found through this search path.
    FileUtils::getInstance()->addSearchPath("menu");
    Texture2D* texture = TextureCache::getInstance()->addImage("logo.png");
    ASSERT_NE(texture, nullptr);
    // The texture reports where the file was found, not the name it was asked for by.
    EXPECT_EQ(texture->getPath(), path("menu/logo.png"));
}

TEST_F(TextureCacheTest, DecodesJpeg) {
    writeJpeg("photo.jpg", 8, 4);
    Texture2D* texture = TextureCache::getInstance()->addImage("photo.jpg");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 8);
    EXPECT_EQ(texture->getPixelsHigh(), 4);
    // Four bytes for each of the 8 by 4 pixels, 128 in all: JPEG has no alpha channel, so the
    // decoder adds one. It is asserted because the lines below index the buffer.
    ASSERT_EQ(texture->getPixels().size(), 8u * 4 * 4);
    // Lossy, but near the written blue channel and fully opaque.
    EXPECT_NEAR(texture->getPixels()[2], 100, 12);
    EXPECT_EQ(texture->getPixels()[3], 255);
}

TEST_F(TextureCacheTest, SizeOnlyModeReadsTheHeaderAndKeepsNoPixels) {
    writePng("big.png", 40, 30);
    writeJpeg("big.jpg", 24, 16);
    // The mode belongs to the shared cache and is read when a picture is loaded, so it has to be
    // set before the addImage calls.
    TextureCache::getInstance()->setDecodePixels(false);
    Texture2D* png = TextureCache::getInstance()->addImage("big.png");
    Texture2D* jpeg = TextureCache::getInstance()->addImage("big.jpg");
    ASSERT_NE(png, nullptr);
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(png->getContentSize(), Size(40, 30));
    EXPECT_EQ(jpeg->getContentSize(), Size(24, 16));
    EXPECT_TRUE(png->getPixels().empty());
    EXPECT_TRUE(jpeg->getPixels().empty());
}

TEST_F(TextureCacheTest, MissingOrDamagedPicturesLogTheirPathAndGiveNull) {
    writePng("whole.png", 16, 16);
    std::ifstream in(path("whole.png"), std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Forty bytes hold the 8-byte PNG signature, the 25-byte header chunk and 7 bytes of what
    // follows. The file is thus recognised as a PNG with a valid size, and fails later, when its
    // pixels are decoded.
    writeFile("cut.png", png.substr(0, 40));
    writeFile("text.png", "not a picture at all");
    writeFile("empty.png", "");
    struct Case {
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"absent.png", "cannot open"},
        {"cut.png", "cannot be decoded"},
        {"text.png", "not a PNG or JPEG"},
        {"empty.png", "is empty"},
    };
    for (const Case& c : cases) {
        m_logs.clear();
        EXPECT_EQ(TextureCache::getInstance()->addImage(c.file), nullptr) << c.file;
        // Exactly one line for each failure, and an assertion because the checks below read
        // lines()[0].
        ASSERT_EQ(m_logs.lines().size(), 1u) << c.file;
        EXPECT_NE(m_logs.lines()[0].find(c.file), std::string::npos) << m_logs.lines()[0];
        EXPECT_NE(m_logs.lines()[0].find(c.says), std::string::npos) << m_logs.lines()[0];
    }
    // A failed load leaves no entry behind.
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemoveUnusedTexturesKeepsTexturesInUse) {
    writePng("used.png", 2, 2);
    writePng("unused.png", 2, 2);
    TextureCache* cache = TextureCache::getInstance();
    Sprite* sprite = Sprite::create("used.png");
    ASSERT_NE(sprite, nullptr);
    // The sprite comes from the factory autoreleased. Without this reference the step below would
    // free it, and its texture would count as unused.
    sprite->retain();
    ASSERT_NE(cache->addImage("unused.png"), nullptr);
    m_harness.step(); // Drains the autorelease pool: only real owners remain.

    cache->removeUnusedTextures();
    // used.png is still held by the sprite; unused.png had no owner left but the cache.
    EXPECT_EQ(cache->getTextureForKey("used.png"), sprite->getTexture());
    EXPECT_EQ(cache->getTextureForKey("unused.png"), nullptr);

    // Removed from the cache, a texture lives on in its users.
    EXPECT_TRUE(cache->removeTexture(sprite->getTexture()));
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 2);
    // Balances the retain above.
    sprite->release();
}

} // namespace
} // namespace kite::testing
