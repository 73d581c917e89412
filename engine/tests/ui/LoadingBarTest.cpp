// Loading bars: the percent cuts the picture's frame rectangle, from the left or from
// the right, for plain and rotated atlas frames; the widget keeps the full size.
#include "kite/ui/LoadingBar.h"

#include "UiTestFiles.h"

#include <gtest/gtest.h>

namespace kite::ui {
namespace {

class LoadingBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Texture2D* atlas = Texture2D::create();
        atlas->initWithSize(256, 256);
        // A 100 x 10 bar at (20, 30), stored as is and stored turned.
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(atlas, Rect(20, 30, 100, 10)),
                                                        "bar.png");
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::create(atlas, Rect(20, 30, 100, 10), true, Vec2::ZERO, Size(100, 10)), "turned.png");
    }

    testing::Harness harness;
    testing::UiFiles files{harness.dataDir()};
};

TEST_F(LoadingBarTest, PercentCutsTheTextureRect) {
    struct Case {
        const char* frame;
        LoadingBar::Direction direction;
        float percent;
        Rect expected;
    };
    using D = LoadingBar::Direction;
    const Case cases[] = {
        {"bar.png", D::LEFT, 100, Rect(20, 30, 100, 10)},
        {"bar.png", D::LEFT, 25, Rect(20, 30, 25, 10)},
        {"bar.png", D::LEFT, 0, Rect(20, 30, 0, 10)},
        {"bar.png", D::RIGHT, 25, Rect(95, 30, 25, 10)},
        {"bar.png", D::LEFT, 140, Rect(20, 30, 100, 10)},
        {"bar.png", D::LEFT, -5, Rect(20, 30, 0, 10)},
        // A turned frame runs down the atlas: the right part starts lower, not further right.
        {"turned.png", D::LEFT, 40, Rect(20, 30, 40, 10)},
        {"turned.png", D::RIGHT, 40, Rect(20, 90, 40, 10)},
    };
    for (const Case& c : cases) {
        LoadingBar* bar = LoadingBar::create(c.frame, Widget::TextureResType::PLIST, 100);
        bar->setDirection(c.direction);
        bar->setPercent(c.percent);
        Sprite* renderer = bar->getBarRenderer();
        EXPECT_EQ(renderer->getTextureRect(), c.expected) << c.frame << " at " << c.percent;
        EXPECT_EQ(renderer->isTextureRectRotated(), std::string(c.frame) == "turned.png");
        EXPECT_EQ(renderer->getContentSize(), c.expected.size);
        EXPECT_EQ(bar->getContentSize(), Size(100, 10)) << "the widget keeps the picture's size";
    }
}

TEST_F(LoadingBarTest, BarHugsTheEdgeItGrowsFrom) {
    LoadingBar* bar = LoadingBar::create("bar.png", Widget::TextureResType::PLIST, 30);
    Sprite* renderer = bar->getBarRenderer();
    EXPECT_EQ(renderer->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(renderer->getPosition(), Vec2(0, 0));
    bar->setDirection(LoadingBar::Direction::RIGHT);
    EXPECT_EQ(renderer->getAnchorPoint(), Vec2(1, 0));
    EXPECT_EQ(renderer->getPosition(), Vec2(100, 0));
    // A stretched bar scales the part it shows instead of showing more of it.
    bar->setContentSize(Size(200, 10));
    EXPECT_EQ(renderer->getTextureRect().size, Size(30, 10));
    EXPECT_FLOAT_EQ(renderer->getScaleX(), 2);
    EXPECT_EQ(renderer->getPosition(), Vec2(200, 0));
}

TEST_F(LoadingBarTest, PictureFromAFileAndMissingPictures) {
    files.picture("bars/hp.png", 64, 8);
    LoadingBar* bar = LoadingBar::create("bars/hp.png", 50);
    EXPECT_EQ(bar->getContentSize(), Size(64, 8));
    EXPECT_EQ(bar->getBarRenderer()->getTextureRect(), Rect(0, 0, 32, 8));
    EXPECT_FALSE(bar->loadTexture("bars/none.png"));
    EXPECT_TRUE(harness.logs().contains("bars/none.png"));
    EXPECT_EQ(bar->getBarRenderer()->getTextureRect(), Rect(0, 0, 32, 8)) << "the old picture stays";
}

} // namespace
} // namespace kite::ui
