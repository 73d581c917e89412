// The host's flags: each accepted form, and the clear refusals.
#include "HostOptions.h"

#include "ui/StartScenes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds flag lists to the host's command line parser and checks the options it fills in or the
// reason it gives for a refusal. The helper parse() puts a program name in front, since the parser
// expects the argument layout of main(); it works on its own copy of the list. The later tests
// look at the texts a user reads: the usage, and the scene list given for an unknown scene name.
bool parse(std::vector<const char*> args, HostOptions& options, std::string& error) {
    args.insert(args.begin(), "skyraid");
    return parseHostOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(HostOptionsTest, ParsesEveryFlag) {
    HostOptions o;
    std::string error;
    // Flags with and without values are mixed, so a flag that took one argument too many or too
    // few would upset those after it. The assertion is fatal because the fields mean nothing after
    // a failed parse.
    ASSERT_TRUE(parse({"--headless", "--frames",   "120",      "--seed",       "7",       "--data-dir",
                       "/tmp/d",     "--report",   "r.json",   "--screenshot", "s.png",   "--scene",
                       "battle:1",   "--autoplay", "--mute",   "--size",       "480x853", "--record",
                       "r.replay",   "--replay",   "p.replay", "--trace",      "t.trace"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless && o.autoplay && o.mute && o.hasSeed);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.seed, 7);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.reportPath, "r.json");
    EXPECT_EQ(o.screenshotPath, "s.png");
    EXPECT_EQ(o.sceneName, "battle:1");
    EXPECT_EQ(o.frameWidth, 480);
    EXPECT_EQ(o.frameHeight, 853);
    EXPECT_EQ(o.recordPath, "r.replay");
    EXPECT_EQ(o.replayPath, "p.replay");
    EXPECT_EQ(o.tracePath, "t.trace");
}

TEST(HostOptionsTest, RefusesBadInputWithAReason) {
    struct Case {
        std::vector<const char*> args;
        const char* reason;
    };
    // A number must use up its whole text, so 12x is refused instead of read as 12. The argument
    // after --frames is its value even when it starts with a dash, hence the complaint about -3
    // and not about an unknown flag. A size needs both sides, neither zero, and 9000 is over the
    // accepted width.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "12x"}, "bad value '12x' for --frames"},
        {{"--frames", "-3"}, "bad value '-3' for --frames"},
        {{"--seed", ""}, "bad value '' for --seed"},
        {{"--fast"}, "unknown flag '--fast'"},
        {{"--size", "480"}, "bad value '480' for --size"},
        {{"--size", "480x0"}, "bad value '480x0' for --size"},
        {{"--size", "x800"}, "bad value 'x800' for --size"},
        {{"--size", "9000x800"}, "bad value '9000x800' for --size"},
    };
    for (const Case& c : cases) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error));
        EXPECT_EQ(error, c.reason);
    }
}

TEST(HostOptionsTest, TheUsageNamesEveryFlagWithItsMeaning) {
    const std::string usage = hostUsage();
    // The two spaces in front and the one behind pin the whole entry: a longer flag that merely
    // starts with the same letters would not match.
    for (const char* line : {"--headless ", "--frames N ", "--seed N ", "--data-dir DIR ", "--report FILE ",
                             "--screenshot FILE ", "--scene NAME ", "--assets DIR ", "--autoplay ", "--mute ",
                             "--size WxH ", "--live-every N ", "--verbose ", "--help "})
        EXPECT_NE(usage.find(std::string("  ") + line), std::string::npos) << line;
    EXPECT_NE(usage.find("where the profile and F12 screenshots go"), std::string::npos);
}

TEST(HostOptionsTest, AnUnknownSceneListsTheScenes) {
    std::string error;
    EXPECT_EQ(createStartScene("nowhere", error), nullptr);
    for (const char* name : {"'nowhere'", "battle:N", "endless", "bossrush", "menu", "map", "gallery:N",
                             "guide:N", "hero", "win"})
        EXPECT_NE(error.find(name), std::string::npos) << name;
    // Two separators in a row would mean a scene with an empty description in the joined list.
    EXPECT_EQ(describeStartScenes().find(", , "), std::string::npos);
}

} // namespace
