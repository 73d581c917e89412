// Sliders dragged by injected touches: the percent follows the finger, each change is
// reported, and touches off the slider leave it alone.
#include "kite/ui/Slider.h"

#include "UiTestFiles.h"

#include "kite/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kite::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives a real slider in a running scene with injected touches and checks what it reports and
// draws. SetUp writes the pictures, builds the slider and starts the scene. The listener then
// sorts events into two logs, percent values in changes and press or release in phases, which the
// tests compare with the slider's own state.
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pictures must exist before the slider is created from their names, and their sizes
        // fix the numbers the tests expect: 200 wide makes 2 pixels one percent.
        files.picture("bar.png", 200, 10);
        files.picture("progress.png", 200, 10);
        files.picture("ball.png", 20, 20);
        Scene* scene = Scene::create();
        // The bar spans x 140 to 340 at y 100.
        slider = Slider::create("bar.png", "ball.png");
        slider->loadProgressBarTexture("progress.png");
        slider->setPosition(240, 100);
        // Any event that is neither a change nor a ball press is logged as "up".
        slider->addEventListener([this](Ref*, Slider::EventType type) {
            if (type == Slider::EventType::ON_PERCENTAGE_CHANGED)
                changes.push_back(slider->getPercent());
            else
                phases.push_back(type == Slider::EventType::ON_SLIDEBALL_DOWN ? "down" : "up");
        });
        scene->addChild(slider);
        harness.run(scene);
        harness.step();
    }

    testing::Harness harness;
    // Declared after harness because it needs its data folder; destroyed first, so the caches are
    // emptied while the harness still exists.
    testing::UiFiles files{harness.dataDir()};
    Slider* slider = nullptr;
    std::vector<int> changes;
    std::vector<std::string> phases;
};

TEST_F(SliderTest, DragMovesTheBallAndReportsEachChange) {
    harness.touchDown(Vec2(140, 100));
    EXPECT_THAT(changes, IsEmpty()) << "starting at 0 changes nothing";
    harness.touchMove(Vec2(190, 103));
    harness.touchMove(Vec2(190, 120)); // Straight up: same percent, no report.
    harness.touchMove(Vec2(240, 60));  // The finger keeps the ball off the bar too.
    // Past the right end at 340, so the percent stops at 100.
    harness.touchMove(Vec2(400, 100));
    harness.touchUp(Vec2(400, 100));
    EXPECT_THAT(changes, ElementsAre(25, 50, 100));
    EXPECT_THAT(phases, ElementsAre("down", "up"));
    EXPECT_EQ(slider->getPercent(), 100);
    // Ball positions are relative to the bar's lower left corner: x is the filled width, y half
    // its height.
    EXPECT_EQ(slider->getBallRenderer()->getPosition(), Vec2(200, 5));
    EXPECT_EQ(slider->getProgressBarRenderer()->getTextureRect().size, Size(200, 10));
}

TEST_F(SliderTest, TouchDownOnTheBarJumpsThere) {
    // 290 is 150 pixels into the 200 pixel bar, hence 75.
    harness.touchDown(Vec2(290, 98));
    EXPECT_THAT(changes, ElementsAre(75));
    EXPECT_EQ(slider->getBallRenderer()->getPosition(), Vec2(150, 5));
    EXPECT_EQ(slider->getProgressBarRenderer()->getTextureRect().size, Size(150, 10));
    harness.touchUp(Vec2(290, 98));
}

TEST_F(SliderTest, TouchesOffTheSliderAreLeftAlone) {
    slider->setPercent(40);
    harness.touchDown(Vec2(240, 140));
    // This move crosses the bar, but the touch began off it, so it must not count.
    harness.touchMove(Vec2(300, 100));
    harness.touchUp(Vec2(300, 100));
    EXPECT_THAT(changes, IsEmpty());
    EXPECT_EQ(slider->getPercent(), 40);
    // The ball stands out of the bar's box and still takes touches.
    harness.touchDown(Vec2(220, 108));
    // At 40 percent the ball's centre is (220, 100) and it reaches up to y 110, while the bar ends
    // at 105.
    EXPECT_THAT(phases, ElementsAre("down"));
    harness.touchUp(Vec2(220, 108));
}

TEST_F(SliderTest, PercentSetByCodeIsClampedAndNotReported) {
    slider->setPercent(150);
    EXPECT_EQ(slider->getPercent(), 100);
    slider->setPercent(-3);
    EXPECT_EQ(slider->getPercent(), 0);
    EXPECT_THAT(changes, IsEmpty());
    slider->setMaxPercent(50);
    slider->setPercent(25);
    // 25 of a maximum of 50 is half the bar, so x is 100.
    EXPECT_EQ(slider->getBallRenderer()->getPosition(), Vec2(100, 5));
}

TEST_F(SliderTest, DisabledSliderIgnoresTouches) {
    slider->setEnabled(false);
    // The same x moves an enabled slider to 75.
    harness.touchDown(Vec2(290, 100));
    harness.touchUp(Vec2(290, 100));
    EXPECT_THAT(changes, IsEmpty());
    EXPECT_THAT(phases, IsEmpty());
}

} // namespace
} // namespace kite::ui
