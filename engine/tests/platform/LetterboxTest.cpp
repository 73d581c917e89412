// The game's frame in a window: the whole drawable when it is narrow enough, else a centred
// column of the design's shape; once a shape is kept, a centred column or band of it.
#include "kite/Letterbox.h"

#include <gtest/gtest.h>

namespace {

TEST(LetterboxTest, WideWindowsShowACentredColumnOfTheDesignShape) {
    struct Case {
        const char* name;
        kite::Size drawable;
        kite::Rect frame;
    };
    const kite::Size design(480, 800);
    // The column's width is the height times 480/800: for 1080 that is 648, and (1920 - 648) / 2
    // puts it at 636. At 1001 wide the margin of 260.5 becomes 260. The phone's 1080/1920 is
    // narrower than 0.6, so nothing is cut. A height of 0 would give a width of 0, which is raised
    // to 1 as long as the drawable has some width.
    const Case cases[] = {
        {"the design's own shape", {480, 800}, {0, 0, 480, 800}},
        {"a tall phone shows more height", {1080, 1920}, {0, 0, 1080, 1920}},
        {"a landscape screen", {1920, 1080}, {636, 0, 648, 1080}},
        {"an odd width rounds down, the column stays left of centre", {1001, 800}, {260, 0, 480, 800}},
        {"a square window", {400, 400}, {80, 0, 240, 400}},
        {"no height leaves a column of one pixel", {300, 0}, {149, 0, 1, 0}},
        {"nothing to draw in", {0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const kite::Rect frame = kite::letterboxFrame(c.drawable, design);
        // Origin and size are compared apart, so a failure tells a wrong offset from a wrong
        // scale.
        EXPECT_EQ(frame.origin, c.frame.origin) << c.name;
        EXPECT_EQ(frame.size, c.frame.size) << c.name;
    }
}

TEST(LetterboxTest, AKeptShapeIsACentredColumnOrBandThatShowsAllOfIt) {
    struct Case {
        const char* name;
        kite::Size drawable;
        kite::Size shape;
        kite::Rect frame;
    };
    const kite::Size design(480, 800);
    // Here a drawable taller than the shape gets a band instead of its full height. At 301 wide
    // the height is 301 x 800 / 480 = 501.67, rounded up to 502, and (1000 - 502) / 2 = 249 is the
    // bar below. The tall launch shape gives 800 x 480 / 1000 = 384 wide with bars of 48. A shape
    // of zero size has no ratio to keep and yields the whole drawable.
    const Case cases[] = {
        {"the shape's own size", {480, 800}, design, {0, 0, 480, 800}},
        {"a taller window, bars above and below", {480, 1000}, design, {0, 100, 480, 800}},
        {"taller and twice as large", {960, 2000}, design, {0, 200, 960, 1600}},
        {"an odd height rounds down, the band stays below centre", {480, 1001}, design, {0, 100, 480, 800}},
        {"a band's height rounds up, never cutting the top off", {301, 1000}, design, {0, 249, 301, 502}},
        {"a wider window, the design's column", {1920, 1080}, design, {636, 0, 648, 1080}},
        {"a tall launch shape in a window of the design's", {480, 800}, {480, 1000}, {48, 0, 384, 800}},
        {"no width leaves a band of one pixel", {0, 500}, design, {0, 249, 0, 1}},
        {"no shape, the whole drawable", {640, 480}, {0, 0}, {0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        const kite::Rect frame = kite::keepShapeFrame(c.drawable, c.shape);
        EXPECT_EQ(frame.origin, c.frame.origin) << c.name;
        EXPECT_EQ(frame.size, c.frame.size) << c.name;
    }
}

} // namespace
