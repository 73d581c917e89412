// Flag parsing: each flag is a row of one table.
#include "HostOptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Reads the whole of `text` as a decimal number no lower than `min`. `out` is written only on
// success, so a refused number leaves the option as it was: "12a" stops at the 'a' and fails, and
// "-1" fails when `min` is 0.
bool parseInteger(const std::string& text, long long min, long long& out) {
    if (text.empty())
        return false;
    // strtoll reports an overflow through errno but does not clear it on success, so an old error
    // left there would refuse a good number.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < min)
        return false;
    out = value;
    return true;
}

// "WxH" with both sides from 16 to 8192 pixels.
bool parseSize(const std::string& text, int& width, int& height) {
    // "480x800" splits into 480 and 800. In "480x800x2" the second part is "800x2", which
    // parseInteger refuses at its 'x'; a missing side is empty text and is refused too.
    const size_t cross = text.find('x');
    long long w = 0, h = 0;
    constexpr long long kMin = 16, kMax = 8192;
    if (cross == std::string::npos || !parseInteger(text.substr(0, cross), kMin, w) ||
        !parseInteger(text.substr(cross + 1), kMin, h) || w > kMax || h > kMax)
        return false;
    // Both sides are written together after every check, and the 8192 limit keeps the narrowing to
    // int exact.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// One row of the table. A non-null `value` is also what makes the parser take the next argument;
// without it `apply` gets an empty string.
struct Flag {
    const char* name;
    const char* value; // What follows the flag in the usage ("N"), or nullptr for none.
    const char* meaning;
    // Returns false when the value is not acceptable.
    std::function<bool(HostOptions&, const std::string&)> apply;
};

// Parsing and the usage text both walk this table, so a new row serves both, and the rows' order
// is the order of the help. The lambdas return the value of their assignment: `o.hasSeed =
// parseInteger(...)` marks the seed as given and also tells whether it was readable. The file and
// folder flags refuse an empty text.
const std::vector<Flag>& flags() {
    static const std::vector<Flag> table = {
        {"--headless", nullptr, "no window: frames are computed as fast as possible",
         [](HostOptions& o, const std::string&) { return o.headless = true; }},
        {"--frames", "N", "stop after N frames (a headless run without it is a 600-frame demo)",
         [](HostOptions& o, const std::string& v) { return parseInteger(v, 0, o.frames); }},
        {"--seed", "N", "seed of the game's random stream (default: the clock)",
         [](HostOptions& o, const std::string& v) { return o.hasSeed = parseInteger(v, 0, o.seed); }},
        {"--data-dir", "DIR", "where the profile and F12 screenshots go (default $XDG_DATA_HOME/skyraid)",
         [](HostOptions& o, const std::string& v) { return !(o.dataDir = v).empty(); }},
        {"--report", "FILE", "write a JSON report of the run at exit",
         [](HostOptions& o, const std::string& v) { return !(o.reportPath = v).empty(); }},
        {"--screenshot", "FILE", "write the last frame as PNG",
         [](HostOptions& o, const std::string& v) { return !(o.screenshotPath = v).empty(); }},
        {"--scene", "NAME", "start at another screen than the menu (the names are below)",
         [](HostOptions& o, const std::string& v) { return !(o.sceneName = v).empty(); }},
        {"--assets", "DIR", "the assets folder (default: the build's)",
         [](HostOptions& o, const std::string& v) { return !(o.assetsDir = v).empty(); }},
        {"--autoplay", nullptr, "the built-in pilot flies the hero",
         [](HostOptions& o, const std::string&) { return o.autoplay = true; }},
        {"--mute", nullptr, "no sound", [](HostOptions& o, const std::string&) { return o.mute = true; }},
        {"--size", "WxH", "the headless frame in pixels (default 480x800)",
         [](HostOptions& o, const std::string& v) { return parseSize(v, o.frameWidth, o.frameHeight); }},
        {"--live-every", "N", "log the live object counts every N frames",
         [](HostOptions& o, const std::string& v) { return parseInteger(v, 1, o.liveEvery); }},
        {"--verbose", nullptr, "also log the frequent lines (captures, vibrations, audio devices)",
         [](HostOptions& o, const std::string&) { return o.verbose = true; }},
        {"--record", "FILE", "record the run (its start and every input) as a replay",
         [](HostOptions& o, const std::string& v) { return !(o.recordPath = v).empty(); }},
        {"--replay", "FILE", "play a replay back, stopping at the first frame whose state differs",
         [](HostOptions& o, const std::string& v) { return !(o.replayPath = v).empty(); }},
        {"--trace", "FILE", "write every frame's hero, enemies, bullets and pickups (docs/trace.md)",
         [](HostOptions& o, const std::string& v) { return !(o.tracePath = v).empty(); }},
        {"--stop-after-play", "N", "end the run N frames after the battle is won or lost (tools/balance)",
         [](HostOptions& o, const std::string& v) { return parseInteger(v, 0, o.stopAfterPlay); }},
        {"--version", nullptr, "the game's version",
         [](HostOptions& o, const std::string&) { return o.version = true; }},
        {"--help", nullptr, "this text", [](HostOptions& o, const std::string&) { return o.help = true; }},
    };
    return table;
}

} // namespace

// Flags apply from left to right, so a repeated one overwrites the earlier value. On failure the
// flags before the bad one have already changed `options`.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const Flag* flag = nullptr;
        // A name must match in full: "--seed=5" finds no row.
        for (const Flag& f : flags())
            if (arg == f.name)
                flag = &f;
        if (!flag) {
            error = "unknown flag '" + arg + "'";
            return false;
        }
        std::string value;
        // The next argument is taken whatever it looks like: `--frames -1` gets as far as `apply`,
        // which refuses it as below 0.
        if (flag->value) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (!flag->apply(options, value)) {
            error = "bad value '" + value + "' for " + arg;
            return false;
        }
    }
    return true;
}

std::string hostUsage() {
    std::string text = "usage: skyraid [FLAG...]\n";
    for (const Flag& flag : flags()) {
        std::string left = std::string("  ") + flag.name + (flag.value ? std::string(" ") + flag.value : "");
        // Pads the left column to 22 characters, or to one more than the text when that is longer,
        // so a space stays before the meaning: "  --stop-after-play N" has 21 characters and gets
        // exactly one.
        left.resize(std::max<size_t>(left.size() + 1, 22), ' ');
        text += left + flag.meaning + "\n";
    }
    return text;
}
