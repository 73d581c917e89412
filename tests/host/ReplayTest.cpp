// The replay's text: everything a recording holds reads back as written, and a damaged line is
// refused with the file and line named.
#include "Replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the text form of a replay in both directions. sampleReplay() builds a recording whose
// values are awkward to write as text; the first test formats it, parses it and compares the two.
// The other tests parse handwritten text: a short script that taps a control by name, and damaged
// lines whose error must begin with the expected place and reason.
Replay sampleReplay() {
    Replay r;
    r.version = "0.1";
    r.seed = 99;
    r.frameWidth = 480;
    r.frameHeight = 853;
    r.scene = "battle:3";
    r.autoplay = true;
    r.mute = true;
    r.frames = 300;
    r.hasClock = true;
    r.clock.year = 2026;
    r.clock.month = 2;
    r.clock.day = 28;
    r.clock.hour = 23;
    r.clock.minute = 59;
    r.clock.second = 30;
    // Spaces, a percent sign, bytes outside ASCII and an empty value would each upset a line split
    // at spaces unless the value is encoded.
    r.profile = {{"gold", "120"}, {"userName", "Ace 100% \xE2\x9C\x88"}, {"empty", ""}};
    using Kind = kite::InputRecord::Kind;
    auto input = [](long long frame, kite::InputRecord record) {
        Replay::Input in;
        in.frame = frame;
        in.record = record;
        return in;
    };
    // 0.1f and a third have no exact decimal form, and the tiny negative number would vanish with
    // a fixed count of decimals. Two inputs share frame 61: equal frames are allowed and keep
    // their order.
    r.inputs = {input(0, kite::InputRecord::touch(Kind::TouchBegan, 0, kite::Vec2(0.1f, 799.99f))),
                input(61, kite::InputRecord::touch(Kind::TouchMoved, 0, kite::Vec2(-3.0e-7f, 1.0f / 3))),
                input(61, kite::InputRecord::touch(Kind::TouchCancelled, 0, kite::Vec2(5, 6))),
                input(130, kite::InputRecord::key(kite::EventKeyboard::KeyCode::KEY_BACK, false))};
    Replay::Input quit;
    quit.frame = 200;
    quit.quit = true;
    r.inputs.push_back(quit);
    // The leading zero and the hash of 0 need padding to sixteen digits; the one with every bit
    // set needs the full unsigned range.
    r.hashes = {{60, 0x0123456789abcdefull}, {120, 0xffffffffffffffffull}, {180, 0}};
    return r;
}

TEST(ReplayTest, ReadsBackWhatItWrote) {
    const Replay written = sampleReplay();
    Replay read;
    std::string error;
    ASSERT_TRUE(parseReplay(formatReplay(written), "r", read, error)) << error;
    EXPECT_EQ(read.version, written.version);
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.frameHeight, 853);
    EXPECT_EQ(read.scene, written.scene);
    EXPECT_TRUE(read.autoplay && read.mute && read.hasClock);
    EXPECT_EQ(read.frames, 300);
    EXPECT_EQ(read.clock.minute, 59);
    EXPECT_EQ(read.profile, written.profile);
    // Fatal, because the loop below indexes both lists by the same position.
    ASSERT_EQ(read.inputs.size(), written.inputs.size());
    for (size_t i = 0; i < read.inputs.size(); ++i) {
        EXPECT_EQ(read.inputs[i].frame, written.inputs[i].frame) << i;
        EXPECT_EQ(read.inputs[i].quit, written.inputs[i].quit) << i;
        EXPECT_EQ(read.inputs[i].record, written.inputs[i].record) << "bit for bit, input " << i;
    }
    EXPECT_EQ(read.hashes, written.hashes);
    // Formatting again also covers written fields not compared above, such as the frame width and
    // the date of the clock.
    EXPECT_EQ(formatReplay(read), formatReplay(written));
}

TEST(ReplayTest, AScriptNamesControlsAndNeedsNoVersion) {
    Replay read;
    std::string error;
    // The header comes first and the comment line is skipped. With no version line the version
    // stays empty instead of failing the parse.
    ASSERT_TRUE(
        parseReplay("skyraid-replay 1\n# a comment\nseed 4\ninput 30 tap Button_story\n", "s", read, error))
        << error;
    EXPECT_TRUE(read.version.empty());
    ASSERT_EQ(read.inputs.size(), 1u);
    EXPECT_EQ(read.inputs[0].tap, "Button_story");
}

TEST(ReplayTest, RefusesDamagedLinesNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"skyraid-replay 2\n", "f: not a replay"},
        {"skyraid-replay 1\nseed x\n", "f:2: 'x' is not an integer"},
        {"skyraid-replay 1\nsize 480\n", "f:2: size '480' is not WxH"},
        {"skyraid-replay 1\nsize 10x800\n", "f:2: size '10x800' is not WxH"},
        {"skyraid-replay 1\nclock 2026-13-01 00:00:00\n", "f:2: clock is not"},
        {"skyraid-replay 1\n\nprofile gold %G1\n", "f:3: bad percent-encoding"},
        {"skyraid-replay 1\ninput 5 began 0 1\n", "f:2: a touch input is"},
        {"skyraid-replay 1\ninput 5 key 6 sideways\n", "f:2: a key input is"},
        {"skyraid-replay 1\ninput 5 hover 0 1 2\n", "f:2: unknown input 'hover'"},
        {"skyraid-replay 1\ninput 9 key 6 up\ninput 8 key 6 down\n", "f:3: inputs out of frame order"},
        {"skyraid-replay 1\nhash 60 12ab\n", "f:2: a hash is sixteen hex digits"},
        {"skyraid-replay 1\nhash 0 0123456789abcdef\n", "f:2: a hash needs a frame from 1"},
        {"skyraid-replay 1\nframes -1\n", "f:2: a negative frame"},
        {"skyraid-replay 1\nturbo\n", "f:2: unknown or malformed line"},
    };
    for (const Case& c : cases) {
        Replay read;
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, "f", read, error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so each case fixes the
        // beginning of the message and leaves the rest free.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

} // namespace
