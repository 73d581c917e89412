// Flag parsing: each flag is a row of one table.
#include "HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

bool parseInteger(const std::string& text, long long min, long long& out) {
    if (text.empty())
        return false;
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
    const size_t cross = text.find('x');
    long long w = 0, h = 0;
    constexpr long long kMin = 16, kMax = 8192;
    if (cross == std::string::npos || !parseInteger(text.substr(0, cross), kMin, w) ||
        !parseInteger(text.substr(cross + 1), kMin, h) || w > kMax || h > kMax)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

struct Flag {
    const char* name;
    bool takesValue;
    // Returns false when the value is not acceptable.
    std::function<bool(HostOptions&, const std::string&)> apply;
};

const std::vector<Flag>& flags() {
    static const std::vector<Flag> table = {
        {"--headless", false, [](HostOptions& o, const std::string&) { return o.headless = true; }},
        {"--frames", true, [](HostOptions& o, const std::string& v) { return parseInteger(v, 0, o.frames); }},
        {"--seed", true,
         [](HostOptions& o, const std::string& v) { return o.hasSeed = parseInteger(v, 0, o.seed); }},
        {"--data-dir", true, [](HostOptions& o, const std::string& v) { return !(o.dataDir = v).empty(); }},
        {"--report", true, [](HostOptions& o, const std::string& v) { return !(o.reportPath = v).empty(); }},
        {"--screenshot", true,
         [](HostOptions& o, const std::string& v) { return !(o.screenshotPath = v).empty(); }},
        {"--scene", true, [](HostOptions& o, const std::string& v) { return !(o.sceneName = v).empty(); }},
        {"--assets", true, [](HostOptions& o, const std::string& v) { return !(o.assetsDir = v).empty(); }},
        {"--autoplay", false, [](HostOptions& o, const std::string&) { return o.autoplay = true; }},
        {"--mute", false, [](HostOptions& o, const std::string&) { return o.mute = true; }},
        {"--size", true,
         [](HostOptions& o, const std::string& v) { return parseSize(v, o.frameWidth, o.frameHeight); }},
        {"--live-every", true,
         [](HostOptions& o, const std::string& v) { return parseInteger(v, 1, o.liveEvery); }},
        {"--help", false, [](HostOptions& o, const std::string&) { return o.help = true; }},
    };
    return table;
}

} // namespace

bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const Flag* flag = nullptr;
        for (const Flag& f : flags())
            if (arg == f.name)
                flag = &f;
        if (!flag) {
            error = "unknown flag '" + arg + "'";
            return false;
        }
        std::string value;
        if (flag->takesValue) {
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

const char* hostUsage() {
    return "usage: skyraid [--headless] [--frames N] [--seed N] [--data-dir DIR] [--report FILE]\n"
           "               [--screenshot FILE] [--scene NAME] [--assets DIR] [--autoplay] [--mute]\n"
           "               [--size WxH] [--live-every N]\n";
}
