// The game's frame in a window: the whole drawable when it is narrow enough, else a centred
// column of the design's shape.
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
        EXPECT_EQ(frame.origin, c.frame.origin) << c.name;
        EXPECT_EQ(frame.size, c.frame.size) << c.name;
    }
}

} // namespace
