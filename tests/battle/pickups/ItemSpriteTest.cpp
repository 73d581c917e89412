// Items: the diagonal start bands, whole-unit bounces off the edges (one per frame), the pull
// of a living hero, collection with the event of each type, and the tutorial's "guide".
#include "battle/pickups/ItemSprite.h"

#include "battle/PickupFixture.h"

#include <cmath>

namespace {

// Drops items into a bare scene and checks how they bounce, get pulled in by the hero and turn
// into events. An item moves by its own velocity until a living hero is near enough; from then on
// it closes in on the hero, and it sends its type's event when collected. Most tests overwrite the
// randomly drawn velocity so that positions can be worked out by hand. Recorded events pile up
// within a test, so checks over several items count from the last total. Listening to the full
// list also exposes an event that belongs to another type.
const std::vector<std::string> kItemEvents = {"power_up",   "bomb_up",    "laser_up",
                                              "laser_down", "laser_left", "laser_right"};

class ItemSpriteTest : public PickupTest {
protected:
    // An item at `position`, in the scene, moving by `velocity` units per second.
    ItemSprite* drop(const kite::Vec2& position, int vx, int vy, ItemType type = kItemPowerUp) {
        // The factory draws a heading of its own at this speed; setVelocity then replaces it,
        // which makes the flight predictable.
        ItemSprite* item = ItemSprite::createItem(position, type, 300);
        EXPECT_NE(item, nullptr);
        item->setVelocity(vx, vy);
        scene()->addChild(item);
        return item;
    }
};

TEST_F(ItemSpriteTest, StartBandsExcludeTwentyDegreesAroundEachAxis) {
    struct Case {
        float degrees;
        bool accepted;
    };
    // Both ends of a band belong to it: 20 and 70 are accepted, 19.9 and 70.1 are not. The other
    // three bands repeat this 90, 180 and 270 degrees further on.
    const Case cases[] = {
        {0, false},      {19.9f, false},  {20, true},      {45, true},   {70, true},      {70.1f, false},
        {90, false},     {109.9f, false}, {110, true},     {160, true},  {160.1f, false}, {180, false},
        {200, true},     {250, true},     {250.1f, false}, {270, false}, {290, true},     {340, true},
        {340.1f, false}, {359.9f, false}, {360, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemSprite::isStartDirection(c.degrees), c.accepted) << c.degrees << " degrees";
}

TEST_F(ItemSpriteTest, DrawnHeadingsLieInTheBandsAndCoverAllFour) {
    const int speed = 10000; // Large, so that truncating the components hardly moves the heading.
    bool quadrants[4] = {};
    for (int i = 0; i < 400; ++i) {
        ItemSprite* item = ItemSprite::createItem(kite::Vec2(240, 400), kItemPowerUp, speed);
        ASSERT_NE(item, nullptr);
        int vx = item->getVelocityX();
        int vy = item->getVelocityY();
        double speedNow = std::sqrt(double(vx) * vx + double(vy) * vy);
        // Truncation takes less than 1 off each component, so the speed drops by less than the
        // square root of 2.
        EXPECT_NEAR(speedNow, speed, 2.0);
        // Clockwise from straight up.
        double degrees = std::atan2(vx, vy) * 180 / M_PI;
        // atan2 answers from -180 to 180, while the bands run from 0 to 360: a heading straight
        // left comes out as -90 and becomes 270.
        if (degrees < 0)
            degrees += 360;
        // Truncation can tilt a heading by about 0.008 degrees at this speed, enough to push one
        // drawn at a band's end just outside it; the 0.02 either way absorbs that.
        EXPECT_TRUE(ItemSprite::isStartDirection(static_cast<float>(degrees)) ||
                    ItemSprite::isStartDirection(static_cast<float>(degrees + 0.02)) ||
                    ItemSprite::isStartDirection(static_cast<float>(degrees - 0.02)))
            << degrees << " degrees from (" << vx << ", " << vy << ")";
        // Index 0 is right and up, 1 right and down, 2 left and up, 3 left and down.
        quadrants[(vx < 0 ? 2 : 0) + (vy < 0 ? 1 : 0)] = true;
    }
    for (bool seen : quadrants)
        EXPECT_TRUE(seen);
}

TEST_F(ItemSpriteTest, EdgesBounceOnWholeUnits) {
    // At 60 frames per second: 150 units per second is 2.5 units per frame, 330 is 5.5.
    struct Case {
        const char* name;
        kite::Vec2 start;
        int vx, vy;
        kite::Vec2 end;
        int endVx, endVy;
    };
    // At the right edge x = 479 + 2.5 = 481.5 passes 480, so it is set to 480 and vx turns round,
    // while y = 405.5 is cut to 405. In the corner y = 801.5 is cut to 801 and stays beyond the
    // top for that frame, with vy unchanged.
    const Case cases[] = {
        {"inside: truncated", {100, 100}, 150, -150, {102, 97}, 150, -150},
        {"right edge", {479, 400}, 150, 330, {480, 405}, -150, 330},
        {"left edge", {1, 400}, -150, 330, {0, 405}, 150, 330},
        {"top edge", {240, 799}, 150, 150, {242, 800}, 150, -150},
        {"bottom edge", {240, 1}, 150, -150, {242, 0}, 150, 150},
        // A corner bounces sideways only; the top waits for the next frame.
        {"top right corner", {479, 799}, 150, 150, {480, 801}, -150, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemSprite* item = drop(c.start, c.vx, c.vy);
        harness().step();
        EXPECT_EQ(item->getPosition(), c.end);
        EXPECT_EQ(item->getVelocityX(), c.endVx);
        EXPECT_EQ(item->getVelocityY(), c.endVy);
        item->removeFromParent();
    }
}

TEST_F(ItemSpriteTest, CornerBouncesTheOtherWayOnTheNextFrame) {
    ItemSprite* item = drop(kite::Vec2(479, 799), 150, 150);
    // The second frame starts from (480, 801) with vx already reversed: x = 477.5 is cut to 477,
    // and y is now set back to 800 with vy reversed.
    harness().step(2);
    EXPECT_EQ(item->getPosition(), kite::Vec2(477, 800));
    EXPECT_EQ(item->getVelocityX(), -150);
    EXPECT_EQ(item->getVelocityY(), -150);
}

TEST_F(ItemSpriteTest, TallScreenBouncesAtItsOwnTop) {
    start(kite::Size(1080, 1920), 1); // 480 x 853.33 design units.
    kite::Scene* tall = runBareScene();
    ItemSprite* item = ItemSprite::createItem(kite::Vec2(240, 851), kItemPowerUp, 300);
    item->setVelocity(0, 150);
    tall->addChild(item);
    harness().step();
    // 851 + 2.5 = 853.5 is past the top of 853.33, yet there is no bounce: the position is cut to
    // 853 before it is compared with the edge.
    EXPECT_EQ(item->getPosition(), kite::Vec2(240, 853));
    EXPECT_EQ(item->getVelocityY(), 150) << "853 is still inside 853.33";
    harness().step();
    // The next move reaches 855, beyond the edge; the item is put back at 853, the edge without
    // its fraction, and turns round.
    EXPECT_EQ(item->getPosition(), kite::Vec2(240, 853)) << "back on a whole unit";
    EXPECT_EQ(item->getVelocityY(), -150);
}

TEST_F(ItemSpriteTest, LivingHeroPullsFromStrictlyWithinTwoHundredUnits) {
    ItemSprite* item = drop(kite::Vec2(100, 100), 0, 0);
    placeHero(kite::Vec2(300, 100)); // Exactly 200 away: squared 40000 is not below 40000.
    harness().step(3);
    EXPECT_FALSE(item->isAttracted());
    EXPECT_EQ(item->getPosition(), kite::Vec2(100, 100));
    // 199.5 squared is 39800.25, just under the limit of 40000.
    placeHero(kite::Vec2(299.5f, 100));
    // This frame just switches the item to attracted; the pull itself starts on the next one, so
    // two steps move it by a single tenth.
    harness().step();
    EXPECT_TRUE(item->isAttracted());
    harness().step();
    EXPECT_FLOAT_EQ(item->getPositionX(), 100 + 199.5f * 0.1f) << "a tenth of the way per frame";
}

TEST_F(ItemSpriteTest, DeadHeroPullsNothingUntilItLivesAgain) {
    ItemSprite* item = drop(kite::Vec2(100, 100), 150, 150);
    // The hero is about 28 units away, well within reach, so its death is the one thing that holds
    // the pull back.
    placeHero(kite::Vec2(120, 120));
    hero()->setDead(true);
    harness().step(30);
    EXPECT_FALSE(item->isAttracted());
    EXPECT_EQ(item->getParent(), scene());
    EXPECT_NE(item->getPosition(), kite::Vec2(100, 100)) << "still bouncing";
    hero()->setDead(false);
    placeHero(item->getPosition());
    harness().step();
    EXPECT_TRUE(item->isAttracted());
}

TEST_F(ItemSpriteTest, AttractedItemFollowsTheHeroWhileItIsDead) {
    ItemSprite* item = drop(kite::Vec2(100, 100), 0, 0);
    placeHero(kite::Vec2(250, 100));
    harness().step();
    ASSERT_TRUE(item->isAttracted());
    hero()->setDead(true);
    recordEvents({"power_up"});
    // The distance shrinks by a tenth per frame: 150 falls to about 47 after 11 pulls, and the
    // item is collected on the next frame, far inside the limit of 120.
    stepUntil([&] { return !events().empty(); }, 120);
    EXPECT_EQ(events().size(), 1u) << "attraction has no way back";
}

TEST_F(ItemSpriteTest, CollectedOnTheFrameAfterItComesWithinFiftyUnits) {
    recordEvents(kItemEvents);
    // The extra reference keeps the item readable after collection removes it from the scene.
    kite::RefPtr<ItemSprite> item(drop(kite::Vec2(100, 100), 0, 0));
    placeHero(kite::Vec2(155, 100)); // 55 away: attracted, not yet collectable.
    harness().step();
    ASSERT_TRUE(item->isAttracted());
    harness().step(); // Measured at 55, moves to 49.5.
    EXPECT_TRUE(events().empty());
    EXPECT_FLOAT_EQ(item->getPositionX(), 105.5f);
    harness().step(); // Measured at 49.5: collected, after one last move.
    EXPECT_EQ(events(), std::vector<std::string>{"power_up"});
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_FLOAT_EQ(item->getPositionX(), 105.5f + 49.5f * 0.1f);
    harness().step(5);
    EXPECT_EQ(events().size(), 1u) << "removed with clean-up: no second message";
}

TEST_F(ItemSpriteTest, EachTypeSendsItsEventAndOnlyTheBombAddsABomb) {
    struct Case {
        ItemType type;
        const char* event;
        int bombs;
    };
    const Case cases[] = {
        {kItemPowerUp, "power_up", 0},     {kItemBomb, "bomb_up", 1},
        {kItemLaserUp, "laser_up", 0},     {kItemLaserDown, "laser_down", 0},
        {kItemLaserLeft, "laser_left", 0}, {kItemLaserRight, "laser_right", 0},
    };
    recordEvents(kItemEvents);
    placeHero(kite::Vec2(240, 400));
    size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        int bombsBefore = data()->getBomb();
        // Only 10 units from the hero, the item is attracted on its first frame and collected soon
        // after, well within the 30 frames allowed.
        ItemSprite* item = drop(kite::Vec2(250, 400), 0, 0, c.type);
        EXPECT_EQ(item->getType(), c.type);
        EXPECT_STREQ(ItemSprite::eventName(c.type), c.event);
        stepUntil([&] { return events().size() > seen; }, 30);
        // Exactly one new event per item; a second one of another type would fail here too.
        ASSERT_EQ(events().size(), seen + 1);
        EXPECT_EQ(events().back(), c.event);
        EXPECT_EQ(data()->getBomb() - bombsBefore, c.bombs);
        seen = events().size();
    }
}

TEST_F(ItemSpriteTest, UnknownTypesAreRefused) {
    for (int type : {0, 3, 4, 5, 10, -1}) {
        // Clears the log on each pass, so the message found below comes from this type's refusal.
        logs().clear();
        EXPECT_EQ(ItemSprite::createItem(kite::Vec2(240, 400), static_cast<ItemType>(type), 300), nullptr)
            << type;
        EXPECT_TRUE(logs().contains("no item of type " + std::to_string(type))) << type;
        EXPECT_EQ(ItemSprite::eventName(type), nullptr);
    }
}

TEST_F(ItemSpriteTest, MissingPictureSceneLeavesAWorkingItem) {
    ItemSprite* item = drop(kite::Vec2(240, 400), 0, 0, kItemLaserLeft);
    EXPECT_EQ(item->getChildrenCount(), 0u);
    harness().step();
    EXPECT_EQ(item->getPosition(), kite::Vec2(240, 400));
    item->setVelocity(150, 150);
    harness().step();
    // Whole-unit movement applies here as well: 2.5 units per frame is cut to 2 on both axes.
    EXPECT_EQ(item->getPosition(), kite::Vec2(242, 402)) << "moves without a picture";
}

TEST_F(ItemSpriteTest, PictureSceneLoopsAsTheItemsChild) {
    // The picture scene must exist before the item is dropped, since the child is looked for
    // straight away, with no frame run in between.
    writeScene("effect/Node_6.csb", 10);
    ItemSprite* item = drop(kite::Vec2(240, 400), 0, 0, kItemLaserUp);
    ASSERT_EQ(item->getChildrenCount(), 1u);
    kite::Node* look = item->getChildren().at(0)->getChildByName("look");
    ASSERT_NE(look, nullptr);
    harness().step(5);
    EXPECT_LT(look->getOpacity(), 255);
    harness().step(10);
    EXPECT_LT(look->getOpacity(), 255) << "looping: back near the start, not stuck at the end";
    EXPECT_GT(look->getOpacity(), 0);
}

TEST_F(ItemSpriteTest, GuideStepRecordsThePointBeforeSendingGuide) {
    std::vector<kite::Vec2> pointsAtGuide;
    // The listener reads the point at the moment the event arrives. Reading it after creation
    // could not show that it was stored before the event was sent.
    auto* listener = kite::EventListenerCustom::create(
        "guide", [&](kite::EventCustom*) { pointsAtGuide.push_back(data()->getItemPt()); });
    scene()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene());
    for (int step : {4, 6}) {
        data()->setGuideIndex(step);
        ASSERT_NE(ItemSprite::createItem(kite::Vec2(10, 20), kItemPowerUp, 300), nullptr);
    }
    EXPECT_TRUE(pointsAtGuide.empty());
    data()->setGuideIndex(ItemSprite::kGuideStep);
    // The item is not added to a scene, so creating it is enough to store the point and send the
    // event.
    ASSERT_NE(ItemSprite::createItem(kite::Vec2(123, 456), kItemBomb, 300), nullptr);
    ASSERT_EQ(pointsAtGuide.size(), 1u);
    EXPECT_EQ(pointsAtGuide[0], kite::Vec2(123, 456));
}

} // namespace
