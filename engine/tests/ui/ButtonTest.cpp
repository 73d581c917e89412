// Buttons driven by injected touches: the press look, a click only on a release inside,
// and the states that make a button ignore touches.
#include "kite/ui/Button.h"

#include "UiTestFiles.h"

#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kite::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Turns events into words so that whole sequences can be compared and printed in one go. There is
// no default label, which lets compilers warn about an enumerator without a case; the last return
// serves values outside the enum.
const char* eventName(Widget::TouchEventType type) {
    switch (type) {
    case Widget::TouchEventType::BEGAN:
        return "began";
    case Widget::TouchEventType::MOVED:
        return "moved";
    case Widget::TouchEventType::ENDED:
        return "ended";
    case Widget::TouchEventType::CANCELED:
        return "canceled";
    }
    return "?";
}

// Touch events and clicks go into one list, `events`, so a test checks their order against each
// other as well as their number. Buttons are added to a scene that is already running.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.picture("normal.png", 40, 20);
        files.picture("pressed.png", 40, 20);
        files.picture("disabled.png", 40, 20);
        scene = Scene::create();
        harness.run(scene);
        harness.step();
    }

    // A button centred on (100, 100), so its box is (80, 90)-(120, 110).
    Button* addButton(const std::string& pressed = "pressed.png") {
        // An empty `pressed` is passed on as it is and gives a button without a pressed picture.
        Button* button = Button::create("normal.png", pressed, "disabled.png");
        button->setPosition(100, 100);
        button->addTouchEventListener(
            [this](Ref*, Widget::TouchEventType type) { events.push_back(eventName(type)); });
        button->addClickEventListener([this](Ref*) { events.push_back("click"); });
        scene->addChild(button);
        return button;
    }

    testing::Harness harness;
    // Needs the harness's data directory, so it must come after `harness`.
    testing::UiFiles files{harness.dataDir()};
    Scene* scene = nullptr;
    std::vector<std::string> events;
};

TEST_F(ButtonTest, TakesTheSizeOfItsNormalPicture) {
    Button* button = addButton();
    EXPECT_EQ(button->getContentSize(), Size(40, 20));
    EXPECT_TRUE(button->hasPressedPicture());
    EXPECT_TRUE(button->isTouchEnabled());
}

TEST_F(ButtonTest, PressShowsThePressedPictureAndReleaseInsideClicks) {
    Button* button = addButton();
    // Inside the box but off its centre. The press alone already switches the picture and reports
    // "began"; the click waits for the release.
    harness.touchDown(Vec2(90, 95));
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getVirtualRenderer(), button->getRendererClicked());
    EXPECT_TRUE(button->getRendererClicked()->isVisible());
    EXPECT_FALSE(button->getRendererNormal()->isVisible());
    EXPECT_THAT(events, ElementsAre("began"));

    // Released at another point than the press, yet still inside the box, so it counts as a click.
    // No move was injected, and none is reported.
    harness.touchUp(Vec2(118, 108));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->getVirtualRenderer(), button->getRendererNormal());
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    // "ended" comes before "click": touch listeners hear of the release first.
    EXPECT_THAT(events, ElementsAre("began", "ended", "click"));
}

TEST_F(ButtonTest, WithoutPressedPictureThePressZoomsTheNormalOne) {
    Button* button = addButton("");
    EXPECT_FALSE(button->hasPressedPicture());
    harness.touchDown(Vec2(100, 100));
    // With nothing to swap to, the normal picture stays in use and is scaled by 1.1 until the
    // release.
    EXPECT_EQ(button->getVirtualRenderer(), button->getRendererNormal());
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleY(), 1.1f);
    // The zoom is the picture's, not the node's: the hit area stays.
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    harness.touchUp(Vec2(100, 100));
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 1.0f);
}

TEST_F(ButtonTest, ClicksOnlyWhenTheReleaseIsInside) {
    // One gesture: a press at the centre, then `moves` in order, then the release.
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        Vec2 release;
        std::vector<std::string> expected;
    };
    // What counts is where the finger is at the release. Passing through (200, 100) does no harm
    // if it comes back to (110, 105), while a release at (200, 100) cancels even with no move
    // before it. The edge belongs to the button: (120, 110) is the box's upper right corner and
    // still clicks.
    const Case cases[] = {
        {"still", {}, Vec2(100, 100), {"began", "ended", "click"}},
        {"released outside", {}, Vec2(200, 100), {"began", "canceled"}},
        {"out and back in",
         {Vec2(200, 100), Vec2(110, 105)},
         Vec2(110, 105),
         {"began", "moved", "moved", "ended", "click"}},
        {"dragged out", {Vec2(150, 100)}, Vec2(150, 100), {"began", "moved", "canceled"}},
        {"on the edge", {}, Vec2(120, 110), {"began", "ended", "click"}},
    };
    Button* button = addButton();
    for (const Case& c : cases) {
        // The cases share one button and one event list, so the list starts empty each time.
        events.clear();
        harness.touchDown(Vec2(100, 100));
        for (const Vec2& move : c.moves)
            harness.touchMove(move);
        harness.touchUp(c.release);
        EXPECT_EQ(events, c.expected) << c.name;
        // A canceled press must drop the highlight too, not just a click.
        EXPECT_FALSE(button->isHighlighted()) << c.name;
    }
}

TEST_F(ButtonTest, HighlightFollowsTheFingerInAndOut) {
    Button* button = addButton();
    harness.touchDown(Vec2(100, 100));
    // x = 150 lies beyond the right edge at 120. The touch goes on, so moving back in lights the
    // button up again.
    harness.touchMove(Vec2(150, 100));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->getVirtualRenderer(), button->getRendererNormal());
    harness.touchMove(Vec2(100, 100));
    EXPECT_TRUE(button->isHighlighted());
    harness.touchUp(Vec2(100, 100));
}

TEST_F(ButtonTest, DisabledButtonIgnoresTouchesAndLetsThemThrough) {
    // A listener behind the button sees the touches it does not claim.
    std::vector<std::string> behind;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        behind.push_back("began");
        return true;
    };
    // Tied to the scene, this listener sits behind the button, which is the scene's child. It
    // hears a touch when the button has not claimed it.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);

    Button* button = addButton();
    // Disabling also dims the button, which is why the disabled picture shows without a call to
    // setBright().
    button->setEnabled(false);
    EXPECT_FALSE(button->isBright());
    EXPECT_EQ(button->getVirtualRenderer(), button->getRendererDisabled());
    harness.tap(Vec2(100, 100));
    EXPECT_THAT(events, IsEmpty());
    EXPECT_THAT(behind, ElementsAre("began"));

    button->setEnabled(true);
    // The first tap left `events` empty, so the list checked next belongs wholly to this tap.
    // `behind` still holds the one entry from before.
    harness.tap(Vec2(100, 100));
    EXPECT_THAT(events, ElementsAre("began", "ended", "click"));
    EXPECT_THAT(behind, ElementsAre("began")) << "an enabled button swallows its touches";
}

TEST_F(ButtonTest, DimButtonShowsItsDisabledPictureAndStillClicks) {
    Button* button = addButton();
    // Unlike setEnabled(false), this changes the look and leaves touch handling alone. The
    // disabled picture must also outlast a press and release, as the last check shows.
    button->setBright(false);
    EXPECT_EQ(button->getVirtualRenderer(), button->getRendererDisabled());
    harness.tap(Vec2(100, 100));
    EXPECT_THAT(events, ElementsAre("began", "ended", "click"));
    EXPECT_EQ(button->getVirtualRenderer(), button->getRendererDisabled());
}

TEST_F(ButtonTest, HiddenAncestorOrNoTouchMeansNoPress) {
    Node* holder = Node::create();
    scene->addChild(holder);
    Button* button = Button::create("normal.png");
    button->setPosition(100, 100);
    button->addClickEventListener([this](Ref*) { events.push_back("click"); });
    holder->addChild(button);

    // Hiding the parent is enough; the button's own visible flag is not touched.
    holder->setVisible(false);
    harness.tap(Vec2(100, 100));
    // Shown again before touch is switched off, so each of the two taps has exactly one reason to
    // be ignored.
    holder->setVisible(true);
    button->setTouchEnabled(false);
    harness.tap(Vec2(100, 100));
    EXPECT_THAT(events, IsEmpty());
    // The last tap, at the same point, proves that the earlier ones would have hit.
    button->setTouchEnabled(true);
    harness.tap(Vec2(100, 100));
    EXPECT_THAT(events, ElementsAre("click"));
}

TEST_F(ButtonTest, HitTestFollowsTheTransformOfItsParents) {
    Node* holder = Node::create();
    // The button's centre maps to (10 + 2 * 50, 2 * 50) = (110, 100), and its 40 x 20 picture
    // covers 80 x 40 in the world.
    holder->setScale(2);
    holder->setPosition(10, 0);
    scene->addChild(holder);
    Button* button = Button::create("normal.png");
    button->setPosition(50, 50); // World box: (70, 80)-(150, 120).
    button->addClickEventListener([this](Ref*) { events.push_back("click"); });
    holder->addChild(button);
    // (145, 115) would miss an unscaled button, which would reach just to (130, 110). (155, 100)
    // is past the scaled edge at 150, so one click is expected from two taps.
    harness.tap(Vec2(145, 115));
    harness.tap(Vec2(155, 100));
    EXPECT_THAT(events, ElementsAre("click"));
}

TEST_F(ButtonTest, ClickMayRemoveTheButton) {
    Button* button = addButton();
    // The button leaves the scene while its own click is still being delivered, so delivery has to
    // survive losing the scene's reference. The step afterwards runs a frame without the button.
    button->addClickEventListener([button](Ref*) { button->removeFromParent(); });
    harness.tap(Vec2(100, 100));
    harness.step();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ButtonTest, RemovedAndAddedAgainStillTakesTouches) {
    Button* button = addButton();
    // Without this reference the removal could free the button before it is added again. It is
    // released once the scene holds the button.
    button->retain();
    button->removeFromParent();
    scene->addChild(button);
    button->release();
    harness.tap(Vec2(100, 100));
    EXPECT_THAT(events, ElementsAre("began", "ended", "click"));
}

TEST_F(ButtonTest, MissingPictureIsLoggedAndLeavesAnEmptyButton) {
    // A missing picture is no reason for create() to fail: the button exists with size 0 x 0,
    // while loading a picture later reports failure through its result and the log.
    Button* button = Button::create("nothing.png");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->loadTexturePressed("missing/pressed.png"));
    EXPECT_TRUE(harness.logs().contains("missing/pressed.png"));
    EXPECT_EQ(button->getContentSize(), Size(0, 0));
}

} // namespace
} // namespace kite::ui
