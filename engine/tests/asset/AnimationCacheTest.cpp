// Named animations: registered by code or read from a plist of frame names, all or
// nothing when a frame or key is missing.
#include "AssetFixture.h"

namespace kite::testing {
namespace {

// Builds on the empty caches the base fixture leaves and fills in the four frames the tests name.
// The loader finds frames by name in the sprite-frame cache, so they must be registered before a
// plist is read.
class AnimationCacheTest : public AssetFixture {
protected:
    AnimationCacheTest() {
        writePng("gold.png", 16, 4);
        Texture2D* texture = TextureCache::getInstance()->addImage("gold.png");
        // Cuts the 16 x 4 picture into 4 x 4 squares. Names count from 1 while the loop counts
        // from 0, so i = 2 gives Rect(8, 0, 4, 4) as "gold-3.png".
        for (int i = 0; i < 4; ++i)
            SpriteFrameCache::getInstance()->addSpriteFrame(
                SpriteFrame::create(texture, Rect(static_cast<float>(i * 4), 0, 4, 4)),
                "gold-" + std::to_string(i + 1) + ".png");
    }
    AnimationCache* cache() const { return AnimationCache::getInstance(); }
};

TEST_F(AnimationCacheTest, AddGetAndRemoveByName) {
    Vector<SpriteFrame*> frames;
    frames.pushBack(SpriteFrameCache::getInstance()->findSpriteFrame("gold-1.png"));
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f, 100);
    cache()->addAnimation(animation, "goldAnimation1");
    EXPECT_EQ(cache()->getAnimation("goldAnimation1"), animation);
    m_harness.step(); // The cache's reference keeps it past the frame.
    EXPECT_EQ(cache()->getAnimation("goldAnimation1")->getLoops(), 100u);

    cache()->removeAnimation("goldAnimation1");
    // Cleared here so that the message checked below comes from the failed lookup and not from the
    // removal.
    m_logs.clear();
    EXPECT_EQ(cache()->getAnimation("goldAnimation1"), nullptr);
    EXPECT_TRUE(m_logs.contains("no animation named 'goldAnimation1'"));
}

TEST_F(AnimationCacheTest, ReadsNamedFrameListsWithDelayAndLoops) {
    // The two entries cover the two layouts the loader takes: "spin" has `delay` and plain frame
    // names, "blink" has `delayPerUnit` and a dictionary per frame with its own `delayUnits`.
    writeFile("anims.plist", plist("<key>animations</key><dict>"
                                   "<key>spin</key><dict><key>delay</key><real>0.1</real>"
                                   "<key>loops</key><integer>3</integer><key>frames</key><array>"
                                   "<string>gold-1.png</string><string>gold-2.png</string>"
                                   "<string>gold-3.png</string></array></dict>"
                                   "<key>blink</key><dict><key>delayPerUnit</key><real>0.5</real>"
                                   "<key>frames</key><array><dict><key>spriteframe</key>"
                                   "<string>gold-4.png</string><key>delayUnits</key><integer>2</integer>"
                                   "</dict></array></dict></dict>"));
    ASSERT_TRUE(cache()->addAnimationsWithFile("anims.plist"));
    Animation* spin = cache()->getAnimation("spin");
    ASSERT_NE(spin, nullptr);
    ASSERT_EQ(spin->getFrames().size(), 3u);
    // Compares pointers: the animation must hold the very frame object the cache holds, in the
    // order of the file.
    EXPECT_EQ(spin->getFrames()[1].spriteFrame.get(),
              SpriteFrameCache::getInstance()->findSpriteFrame("gold-2.png"));
    EXPECT_FLOAT_EQ(spin->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(spin->getLoops(), 3u);
    Animation* blink = cache()->getAnimation("blink");
    ASSERT_NE(blink, nullptr);
    // One frame of 2 delay units at 0.5 s per unit lasts 1.0 s.
    EXPECT_FLOAT_EQ(blink->getDuration(), 1.0f);
    // "blink" has no `loops` key, so this is the default of one pass.
    EXPECT_EQ(blink->getLoops(), 1u);
}

TEST_F(AnimationCacheTest, AMissingFrameOrKeyAddsNoAnimationAndNamesIt) {
    struct Case {
        const char* animations;
        const char* says;
    };
    // The first case puts a sound animation beside the broken one, so the zero count below proves
    // that "good" is not kept either. Frame numbers in the messages count from 1.
    const Case cases[] = {
        {"<key>good</key><dict><key>delay</key><real>0.1</real><key>frames</key><array>"
         "<string>gold-1.png</string></array></dict>"
         "<key>spin</key><dict><key>delay</key><real>0.1</real><key>frames</key><array>"
         "<string>gold-1.png</string><string>gold-9.png</string></array></dict>",
         "'bad.plist' animation 'spin' frame 2: frame 'gold-9.png' is not in the sprite-frame cache"},
        {"<key>spin</key><dict><key>frames</key><array><string>gold-1.png</string></array></dict>",
         "'bad.plist' animation 'spin': missing key 'delay'"},
        {"<key>spin</key><dict><key>delay</key><real>0.1</real></dict>",
         "'bad.plist' animation 'spin': missing key 'frames'"},
    };
    for (const Case& c : cases) {
        // The same name is rewritten for each case, and the message has to quote that name.
        writeFile("bad.plist", plist(std::string("<key>animations</key><dict>") + c.animations + "</dict>"));
        m_logs.clear();
        EXPECT_FALSE(cache()->addAnimationsWithFile("bad.plist"));
        EXPECT_TRUE(m_logs.contains(c.says)) << (m_logs.lines().empty() ? "no log" : m_logs.lines()[0]);
        EXPECT_EQ(cache()->getAnimationCount(), 0u);
    }
}

} // namespace
} // namespace kite::testing
