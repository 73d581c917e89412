// The packed atlases, read back the way the game reads them (SpriteFrameCache): every
// picture an atlas list names is a frame whose rectangle holds exactly that picture's
// pixels, edges are extruded, frames keep their padding apart, and the atlases the game
// loads at launch hold the crystal frames.
#include "PipelineTestFiles.h"

#include "kite/FileUtils.h"
#include "kite/SpriteFrameCache.h"
#include "kite/TextureCache.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

namespace skyraid::pipelinetest {
namespace {

using kite::SpriteFrame;
using kite::SpriteFrameCache;

// What the packer promises (tools/pipeline/src/AtlasPacker.h defaults).
constexpr int kExtrude = 1;
// With one extruded pixel around each frame, two neighbours are at least 1 + 2 + 1 = 4 pixels
// apart.
constexpr int kPadding = 2;

struct ListedFrame {
    std::string svg;
    std::string name;
};

// An atlas list: `picture.svg` or `picture.svg as frame.png` per line.
std::vector<ListedFrame> readAtlasList(const std::string& list) {
    std::vector<ListedFrame> frames;
    for (const std::string& raw : readLines(artFile("atlases/" + list))) {
        std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        ListedFrame frame;
        std::string as;
        // With a single word on the line the second and third reads fail and leave `name` empty,
        // which selects the default. The folder is dropped there: `units/plane.svg` becomes
        // `plane.png`, while `plane.svg as hero.png` gives `hero.png`. The middle word is read but
        // not compared with `as`.
        words >> frame.svg >> as >> frame.name;
        if (frame.name.empty())
            frame.name = stem(frame.svg) + ".png";
        frames.push_back(frame);
    }
    return frames;
}

// Cuts the four characters of `.txt` and keeps the folder, so `bullet/shuijing1.txt` gives
// `bullet/shuijing1.plist`. The name must end in a four-character extension, as the names from
// `artFiles` with ".txt" do.
std::string plistOf(const std::string& list) {
    return list.substr(0, list.size() - 4) + ".plist";
}

std::string pageOf(const std::string& list) {
    return list.substr(0, list.size() - 4) + ".png";
}

// `n & (n - 1)` clears the lowest set bit, so nothing is left of a power of two: 64 & 63 is 0, but
// 96 & 95 is 64. Zero would pass that test too, hence `n > 0`.
bool isPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

struct PixelRect {
    int x, y, w, h;
};

// The casts cut off fractions, which loses nothing as long as frames lie on whole pixels.
PixelRect pixelRect(const SpriteFrame* frame) {
    const kite::Rect& rect = frame->getRect();
    return PixelRect{int(rect.origin.x), int(rect.origin.y), int(rect.size.width), int(rect.size.height)};
}

class AtlasPackerTest : public ::testing::Test {
protected:
    // The harness member is built before this body runs, so the root set here is the one in force
    // during the test.
    AtlasPackerTest() {
        kite::FileUtils::getInstance()->setAssetsRoot(SKYRAID_BUILT_ASSETS_DIR "/");
        resetCaches();
    }
    ~AtlasPackerTest() override { resetCaches(); }

    // Frames and textures cached by an earlier test would hide what the atlas files hold now, so
    // both caches are dropped before and after each test.
    static void resetCaches() {
        SpriteFrameCache::destroyInstance();
        kite::TextureCache::destroyInstance();
    }

    // Asks for the instance on each call, since `resetCaches` destroys it and a kept pointer would
    // dangle.
    SpriteFrameCache* cache() const { return SpriteFrameCache::getInstance(); }

    kite::testing::Harness m_harness;
};

TEST_F(AtlasPackerTest, EveryListedPictureIsAFrameHoldingItsPixels) {
    std::vector<std::string> lists = artFiles("atlases", ".txt");
    // Without lists the loop below would check nothing and still pass.
    ASSERT_FALSE(lists.empty()) << "no atlas lists under " << artFile("atlases");
    for (const std::string& list : lists) {
        SCOPED_TRACE(list);
        std::vector<ListedFrame> listed = readAtlasList(list);
        auto loaded = cache()->loadSpriteFramesWithFile(plistOf(list));
        ASSERT_TRUE(loaded.error.empty()) << loaded.error;
        // The lookups below find a listed picture that is missing; the count also notices a frame
        // in the plist that the list does not name.
        EXPECT_EQ(loaded.value, listed.size());
        kite::FrameCapture page = readPicture(builtAsset(pageOf(list)));
        ASSERT_TRUE(page.isValid());
        EXPECT_TRUE(isPowerOfTwo(page.width) && isPowerOfTwo(page.height))
            << page.width << "x" << page.height;
        for (const ListedFrame& entry : listed) {
            SCOPED_TRACE(entry.name);
            SpriteFrame* frame = cache()->findSpriteFrame(entry.name);
            ASSERT_NE(frame, nullptr);
            // No rotation, no offset and an untrimmed size are what let the pixel loop below map
            // picture pixel (x, y) straight to page pixel (rect.x + x, rect.y + y).
            EXPECT_FALSE(frame->isRotated());
            EXPECT_EQ(frame->getOffset(), kite::Vec2(0, 0));
            EXPECT_EQ(frame->getOriginalSize(), frame->getRect().size);
            kite::FrameCapture picture = readPicture(atlasPicture(entry.svg));
            ASSERT_TRUE(picture.isValid());
            PixelRect rect = pixelRect(frame);
            // The sizes are asserted, not just expected, because the loop runs over the frame's
            // size and would otherwise read outside a smaller picture.
            ASSERT_EQ(rect.w, picture.width);
            ASSERT_EQ(rect.h, picture.height);
            // Differences are counted, each comparison adding 0 or 1, so a bad frame gives one
            // failure and not one per pixel.
            int wrong = 0;
            for (int y = 0; y < rect.h; ++y)
                for (int x = 0; x < rect.w; ++x)
                    wrong += page.pixelAt(rect.x + x, rect.y + y) != picture.pixelAt(x, y);
            EXPECT_EQ(wrong, 0) << "pixels of the frame differ from its picture";
        }
    }
}

// Filtering at a frame's edge reads one pixel beyond it: that pixel must repeat the edge,
// and the next frame's pixels must lie beyond the padding.
TEST_F(AtlasPackerTest, FramesAreExtrudedAndKeptApart) {
    for (const std::string& list : artFiles("atlases", ".txt")) {
        SCOPED_TRACE(list);
        ASSERT_TRUE(cache()->addSpriteFramesWithFile(plistOf(list)));
        kite::FrameCapture page = readPicture(builtAsset(pageOf(list)));
        std::vector<PixelRect> rects;
        for (const ListedFrame& entry : readAtlasList(list)) {
            SpriteFrame* frame = cache()->findSpriteFrame(entry.name);
            ASSERT_NE(frame, nullptr) << entry.name;
            PixelRect r = pixelRect(frame);
            // A frame starts at 3 or more: two pixels of padding, then the extruded one. This also
            // keeps the reads at `r.x - 1` and `r.y - 1` below on the page.
            EXPECT_GE(r.x, kPadding + kExtrude) << entry.name;
            EXPECT_GE(r.y, kPadding + kExtrude) << entry.name;
            int wrong = 0;
            // The row just above the frame must equal its first row, and the row just below its
            // last. For y = 10 and h = 20, row 9 is compared with row 10, and row 30 with row 29.
            for (int x = 0; x < r.w; ++x) {
                wrong += page.pixelAt(r.x + x, r.y - 1) != page.pixelAt(r.x + x, r.y);
                wrong += page.pixelAt(r.x + x, r.y + r.h) != page.pixelAt(r.x + x, r.y + r.h - 1);
            }
            // The same for the columns left and right of the frame. The four diagonal corner
            // pixels are not compared.
            for (int y = 0; y < r.h; ++y) {
                wrong += page.pixelAt(r.x - 1, r.y + y) != page.pixelAt(r.x, r.y + y);
                wrong += page.pixelAt(r.x + r.w, r.y + y) != page.pixelAt(r.x + r.w - 1, r.y + y);
            }
            EXPECT_EQ(wrong, 0) << entry.name << ": the edge is not extruded";
            rects.push_back(r);
        }
        for (size_t i = 0; i < rects.size(); ++i) {
            // Starting at `i + 1` takes each pair once and never compares a frame with itself.
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const PixelRect& a = rects[i];
                const PixelRect& b = rects[j];
                // Each of the four values is the distance on one side and is negative where the
                // frames overlap along that axis. The largest is taken because being apart along
                // one axis is enough. For two frames in one row, a at x = 3 with width 10 and b at
                // x = 17, it is 17 - 13 = 4, just the gap required.
                int gap =
                    std::max({b.x - (a.x + a.w), a.x - (b.x + b.w), b.y - (a.y + a.h), a.y - (b.y + b.h)});
                EXPECT_GE(gap, 2 * kExtrude + kPadding) << "frames " << i << " and " << j << " are too close";
            }
        }
    }
}

// Loaded at launch: the gold crystals' spin animations use these frames.
TEST_F(AtlasPackerTest, CrystalAtlasesHoldTheirSpinFrames) {
    for (const char* crystal : {"shuijing1", "shuijing3"}) {
        std::string plist = std::string("bullet/") + crystal + ".plist";
        ASSERT_TRUE(cache()->addSpriteFramesWithFile(plist)) << plist;
        for (int frame = 1; frame <= 4; ++frame) {
            // Gives `shuijing1-1.png` to `shuijing1-4.png`, and the same for `shuijing3`. A
            // missing name does not stop the loop, so one run reports all the gaps of an atlas.
            std::string name = std::string(crystal) + "-" + std::to_string(frame) + ".png";
            EXPECT_NE(cache()->findSpriteFrame(name), nullptr) << plist << " lacks " << name;
        }
    }
}

} // namespace
} // namespace skyraid::pipelinetest
