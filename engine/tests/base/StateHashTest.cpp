// The state hash tells apart what a replay must tell apart: the smallest move, another order,
// another counter; and it is the same for the same listing.
#include "kite/StateHash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace kite {
namespace {

uint64_t hashOf(const std::function<void(StateHash&)>& list) {
    StateHash hash;
    list(hash);
    return hash.value();
}

TEST(StateHashTest, SameListingSameHashAnyChangeAnother) {
    auto base = [](StateHash& h) {
        h.object('E', 10.5f, 700, 30, 17);
        h.object('e', 11, 640, 3, 0);
        h.counter("score", 100);
    };
    EXPECT_EQ(hashOf(base), hashOf(base));
    struct Case {
        const char* change;
        std::function<void(StateHash&)> list;
    };
    const Case cases[] = {
        {"a position one float step away",
         [](StateHash& h) {
             h.object('E', std::nextafter(10.5f, 11.0f), 700, 30, 17);
             h.object('e', 11, 640, 3, 0);
             h.counter("score", 100);
         }},
        {"two objects swapped",
         [](StateHash& h) {
             h.object('e', 11, 640, 3, 0);
             h.object('E', 10.5f, 700, 30, 17);
             h.counter("score", 100);
         }},
        {"another kind",
         [](StateHash& h) {
             h.object('B', 10.5f, 700, 30, 17);
             h.object('e', 11, 640, 3, 0);
             h.counter("score", 100);
         }},
        {"one hit point less",
         [](StateHash& h) {
             h.object('E', 10.5f, 700, 29, 17);
             h.object('e', 11, 640, 3, 0);
             h.counter("score", 100);
         }},
        {"a counter renamed",
         [](StateHash& h) {
             h.object('E', 10.5f, 700, 30, 17);
             h.object('e', 11, 640, 3, 0);
             h.counter("gold", 100);
         }},
        {"an object missing",
         [](StateHash& h) {
             h.object('E', 10.5f, 700, 30, 17);
             h.counter("score", 100);
         }},
    };
    for (const Case& c : cases)
        EXPECT_NE(hashOf(c.list), hashOf(base)) << c.change;
}

TEST(StateHashTest, HexIsSixteenDigits) {
    EXPECT_EQ(StateHash::toHex(0), "0000000000000000");
    EXPECT_EQ(StateHash::toHex(0x0123456789abcdefull), "0123456789abcdef");
}

} // namespace
} // namespace kite
