// Rectangles and transforms as the battle code uses them for hit boxes.
#include "kite/AffineTransform.h"
#include "kite/Rect.h"

#include <gtest/gtest.h>

namespace {

TEST(GeometryTest, RectEdgesCountAsInside) {
    kite::Rect r(10, 20, 30, 40);
    EXPECT_FLOAT_EQ(r.getMidX(), 25);
    EXPECT_FLOAT_EQ(r.getMaxY(), 60);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.01f, 30}));
    EXPECT_TRUE(r.intersectsRect({40, 60, 5, 5}));  // Touching corners.
    EXPECT_FALSE(r.intersectsRect({41, 20, 5, 5})); // A gap of one unit.
    EXPECT_EQ(r.unionWithRect({0, 0, 1, 1}), kite::Rect(0, 0, 40, 60));
}

TEST(GeometryTest, TransformInverseAndConcatRoundTrip) {
    kite::AffineTransform t{0, -2, 2, 0, 5, 7}; // Scale 2, quarter turn, moved.
    kite::Vec2 p(3, 4);
    kite::Vec2 back = t.inverse().apply(t.apply(p));
    EXPECT_NEAR(back.x, 3, 1e-5);
    EXPECT_NEAR(back.y, 4, 1e-5);
    kite::AffineTransform shift{1, 0, 0, 1, 10, 0};
    kite::Vec2 q = shift.concat(t).apply(p);
    EXPECT_NEAR(q.x, t.apply(p).x + 10, 1e-5);
    kite::Rect box = t.apply(kite::Rect(0, 0, 1, 2));
    EXPECT_NEAR(box.size.width, 4, 1e-5);
    EXPECT_NEAR(box.size.height, 2, 1e-5);
}

} // namespace
