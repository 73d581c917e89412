// Plist atlases, formats 2 and 3: each frame's rectangle, rotation, offset and untrimmed
// size, the texture found beside the plist, sprites made from frames, unloading by
// file, and errors naming the file, the frame and the key.
#include "AssetFixture.h"

#include "kite/Sprite.h"

namespace kite::testing {
namespace {

// Gives one plist entry, a key with its string value. Entries are joined with + because a plist
// dict is a flat run of alternating keys and values. Nothing is escaped, so neither argument may
// hold XML characters such as & or <.
std::string str(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>";
}

// A plist boolean is an empty element and not text, so it can't go through str().
std::string flag(const std::string& key, bool value) {
    return "<key>" + key + "</key>" + (value ? "<true/>" : "<false/>");
}

// Nests `body` under a key. The body must already be whole key and value pairs, as str(), flag()
// and dict() itself return them, so calls can be stacked to any depth.
std::string dict(const std::string& key, const std::string& body) {
    return "<key>" + key + "</key><dict>" + body + "</dict>";
}

// The format number is a parameter so that the failure cases can ask for an unsupported one. The
// texture is named without its directory, since it is looked for beside the plist.
std::string metadata(int format, const std::string& texture) {
    return dict("metadata", "<key>format</key><integer>" + std::to_string(format) + "</integer>" +
                                str("textureFileName", texture));
}

// A trimmed frame: 20 by 10 pixels are stored out of an original 24 by 16. The two sizes differ so
// that a test can tell the rectangle's size from the untrimmed one.
const std::string kHero2 =
    dict("hero.png", str("frame", "{{2,4},{20,10}}") + str("offset", "{1,-2}") + flag("rotated", false) +
                         str("sourceColorRect", "{{3,1},{20,10}}") + str("sourceSize", "{24,16}"));
// A turned frame. Its rectangle gives the upright size, 8 by 20, while the atlas area it covers is
// 20 across and 8 down. It has no sourceColorRect and still loads, so that key is optional.
const std::string kWing2 = dict("wing.png", str("frame", "{{30,2},{8,20}}") + str("offset", "{0,0}") +
                                                flag("rotated", true) + str("sourceSize", "{8,20}"));

class SpriteFrameCacheTest : public AssetFixture {
protected:
    // The picture has to exist before a plist naming it is loaded. Its 64 by 32 size is what the
    // texture coordinates are divided by and what the frame bounds are checked against.
    SpriteFrameCacheTest() { writePng("atlas/ships.png", 64, 32); }
    SpriteFrameCache* cache() const { return SpriteFrameCache::getInstance(); }
};

TEST_F(SpriteFrameCacheTest, FormatTwoGivesRectRotationOffsetAndOriginalSize) {
    writeFile("atlas/ships.plist", plist(dict("frames", kHero2 + kWing2) + metadata(2, "ships.png")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("atlas/ships.plist"));
    // The metadata says just "ships.png"; the key carries the plist's directory, which shows that
    // the name was resolved against the plist and not against the assets root.
    Texture2D* texture = TextureCache::getInstance()->getTextureForKey("atlas/ships.png");
    ASSERT_NE(texture, nullptr);

    SpriteFrame* hero = cache()->getSpriteFrameByName("hero.png");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getTexture(), texture);
    EXPECT_EQ(hero->getRect(), Rect(2, 4, 20, 10));
    EXPECT_FALSE(hero->isRotated());
    EXPECT_EQ(hero->getOffset(), Vec2(1, -2));
    EXPECT_EQ(hero->getOriginalSize(), Size(24, 16));

    SpriteFrame* wing = cache()->getSpriteFrameByName("wing.png");
    ASSERT_NE(wing, nullptr);
    // Rotation does not swap the sides here: the rectangle keeps the 8 by 20 of the plist, and
    // whoever draws the frame has to turn it.
    EXPECT_EQ(wing->getRect(), Rect(30, 2, 8, 20));
    EXPECT_TRUE(wing->isRotated());
    EXPECT_EQ(wing->getOriginalSize(), Size(8, 20));
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("atlas/ships.plist"));
}

TEST_F(SpriteFrameCacheTest, FormatThreeWithRotationAndAliases) {
    // Format 3 uses other key names for the same facts. The metadata is written out by hand
    // because it needs realTextureFileName as well: textureFileName is "ships" without an
    // extension, while the picture on disk is ships.png.
    writeFile(
        "atlas/bullets.plist",
        plist(dict("frames",
                   dict("shot.png", str("textureRect", "{{1,1},{6,12}}") + str("spriteOffset", "{0,1}") +
                                        flag("textureRotated", true) + str("spriteSourceSize", "{8,14}") +
                                        str("spriteSize", "{6,12}") +
                                        "<key>aliases</key><array><string>shot_alias.png</string>"
                                        "</array>")) +
              dict("metadata", "<key>format</key><integer>3</integer>" + str("textureFileName", "ships") +
                                   str("realTextureFileName", "ships.png"))));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("atlas/bullets.plist"));
    SpriteFrame* shot = cache()->getSpriteFrameByName("shot.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getRect(), Rect(1, 1, 6, 12));
    EXPECT_TRUE(shot->isRotated());
    EXPECT_EQ(shot->getOffset(), Vec2(0, 1));
    // The untrimmed size comes from spriteSourceSize, 8 by 14, and not from spriteSize, which
    // repeats the trimmed 6 by 12.
    EXPECT_EQ(shot->getOriginalSize(), Size(8, 14));
    // Compares pointers: an alias leads to the same frame object, not to an equal copy.
    EXPECT_EQ(cache()->getSpriteFrameByName("shot_alias.png"), shot);
}

TEST_F(SpriteFrameCacheTest, SpriteFromARotatedFrameTakesTheUntrimmedSizeAndTurnedCoordinates) {
    writeFile("atlas/ships.plist", plist(dict("frames", kHero2 + kWing2) + metadata(2, "ships.png")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("atlas/ships.plist"));
    Sprite* wing = Sprite::createWithSpriteFrameName("wing.png");
    ASSERT_NE(wing, nullptr);
    // The sprite stands upright at 8 by 20 although its pixels lie on their side in the atlas.
    EXPECT_EQ(wing->getContentSize(), Size(8, 20));
    EXPECT_TRUE(wing->isTextureRectRotated());

    Renderer renderer;
    auto recorder = std::make_unique<QuadRecorder>();
    // The raw pointer is taken before the move, because the renderer then owns the recorder. It
    // may be used just as long as the renderer keeps that backend.
    QuadRecorder* draws = recorder.get();
    renderer.setBackend(std::move(recorder));
    wing->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    wing->visit(&renderer, AffineTransform::IDENTITY, true);
    renderer.render(64, 64, Size(64, 64), Vec2());
    // An assertion and not an expectation, since the next line indexes the first draw.
    ASSERT_EQ(draws->draws.size(), 1u);
    const Quad& quad = draws->draws[0].quads[0];
    // Stored turned in the atlas: 20 across and 8 down from (30, 2).
    EXPECT_FLOAT_EQ(quad.corners[0].u, 30.0f / 64);
    EXPECT_FLOAT_EQ(quad.corners[0].v, 2.0f / 32);
    // The far corner shows the swapped sides: u is (30 + 20) / 64 and v is (2 + 8) / 32. Without
    // the turn they would be 38 / 64 and 22 / 32.
    EXPECT_FLOAT_EQ(quad.corners[3].u, 50.0f / 64);
    EXPECT_FLOAT_EQ(quad.corners[3].v, 10.0f / 32);

    // The second way in: a sprite that starts without a picture takes a frame by name, and with it
    // the untrimmed size and the offset.
    Sprite* hero = Sprite::create();
    hero->setSpriteFrame("hero.png");
    EXPECT_EQ(hero->getContentSize(), Size(24, 16));
    EXPECT_EQ(hero->getOffsetPosition(), Vec2(1, -2));
    EXPECT_EQ(hero->getSpriteFrame()->getRect(), Rect(2, 4, 20, 10));
}

TEST_F(SpriteFrameCacheTest, RemovingAFileDropsOnlyItsFrames) {
    writeFile("atlas/ships.plist", plist(dict("frames", kHero2 + kWing2) + metadata(2, "ships.png")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("atlas/ships.plist"));
    Texture2D* texture = TextureCache::getInstance()->getTextureForKey("atlas/ships.png");
    // This frame uses the file's texture but was not added by the file, so unloading the file must
    // leave it alone.
    cache()->addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 4, 4)), "byHand.png");
    // A frame loaded again from elsewhere belongs to whoever added it last.
    cache()->addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 2, 2)), "wing.png");

    // hero.png still belongs to the file and goes. wing.png was replaced by hand after the load,
    // so it stays even though the plist lists that name.
    cache()->removeSpriteFramesFromFile("atlas/ships.plist");
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("atlas/ships.plist"));
    EXPECT_EQ(cache()->findSpriteFrame("hero.png"), nullptr);
    EXPECT_NE(cache()->findSpriteFrame("wing.png"), nullptr);
    EXPECT_NE(cache()->findSpriteFrame("byHand.png"), nullptr);

    // Unloading cleared the loaded mark, so the file is read again. The last one to add a name
    // wins here too: wing.png goes from the 2 by 2 rectangle back to the plist's 8 by 20.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("atlas/ships.plist"));
    EXPECT_EQ(cache()->findSpriteFrame("wing.png")->getRect(), Rect(30, 2, 8, 20));
}

TEST_F(SpriteFrameCacheTest, BrokenAtlasesNameTheFileFrameAndKeyAndAddNothing) {
    struct Case {
        std::string body;
        std::string says;
    };
    // Complete for format 3 except for textureRotated, so that key is the one the error must name.
    const std::string hero3 = str("textureRect", "{{2,4},{20,10}}") + str("spriteOffset", "{0,0}") +
                              str("spriteSourceSize", "{20,10}");
    // Each body breaks one thing. The first pairs a sound wing.png with a hero.png lacking its
    // offset, so a count of zero shows that good frames are not kept from a bad file. big.png
    // starts inside the texture, but 60 + 8 = 68 passes its width of 64.
    const Case cases[] = {
        {dict("frames", kWing2 + dict("hero.png", str("frame", "{{2,4},{20,10}}") + flag("rotated", false) +
                                                      str("sourceSize", "{24,16}"))) +
             metadata(2, "ships.png"),
         "'atlas/bad.plist' frame 'hero.png': missing key 'offset'"},
        {dict("frames", dict("hero.png", hero3)) + metadata(3, "ships.png"),
         "'atlas/bad.plist' frame 'hero.png': missing key 'textureRotated'"},
        {dict("frames", dict("hero.png", str("frame", "{{2,4},{20}}") + str("offset", "{0,0}") +
                                             flag("rotated", false) + str("sourceSize", "{24,16}"))) +
             metadata(2, "ships.png"),
         "frame 'hero.png': key 'frame' is not a rectangle"},
        {dict("frames", kWing2) + metadata(1, "ships.png"), "metadata: format 1 is not supported"},
        {dict("frames", kWing2), "'atlas/bad.plist': missing key 'metadata'"},
        {dict("frames", dict("big.png", str("frame", "{{60,2},{8,20}}") + str("offset", "{0,0}") +
                                            flag("rotated", false) + str("sourceSize", "{8,20}"))) +
             metadata(2, "ships.png"),
         "frame 'big.png': lies outside its texture"},
        {dict("frames", kWing2) + metadata(2, "missing.png"), "missing.png"},
    };
    for (const Case& c : cases) {
        // The same path is written anew for each case, which works because a failed load does not
        // mark the file as loaded.
        writeFile("atlas/bad.plist", plist(c.body));
        // Without this, a message from an earlier case could satisfy the check below.
        m_logs.clear();
        EXPECT_FALSE(cache()->addSpriteFramesWithFile("atlas/bad.plist")) << c.says;
        EXPECT_TRUE(m_logs.contains(c.says)) << (m_logs.lines().empty() ? "no log" : m_logs.lines()[0]);
        EXPECT_EQ(cache()->getSpriteFrameCount(), 0u) << c.says;
        EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("atlas/bad.plist"));
    }
    m_logs.clear();
    // No such file was written, so here the log can name just the path, with no frame or key.
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("atlas/none.plist"));
    EXPECT_TRUE(m_logs.contains("atlas/none.plist"));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nowhere.png"), nullptr);
    EXPECT_TRUE(m_logs.contains("no sprite frame named 'nowhere.png'"));
}

} // namespace
} // namespace kite::testing
