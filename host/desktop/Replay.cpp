// The replay's text: one record a line, a keyword first; numbers in decimal, touch locations
// with nine significant digits (a float reads back exactly), profile texts percent-encoded.
#include "Replay.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// formatReplay writes this line and parseReplay wants exactly it, so even a trailing carriage
// return makes a file "not a replay".
const char kMagic[] = "skyraid-replay 1";

using Kind = kite::InputRecord::Kind;

// The table serves both ways: formatInput looks up the name by kind, LineReader the kind by name.
// A kind without a row would be written with no name and could not be read back.
struct KindName {
    Kind kind;
    const char* name;
};
const KindName kKindNames[] = {{Kind::TouchBegan, "began"},
                               {Kind::TouchMoved, "moved"},
                               {Kind::TouchEnded, "ended"},
                               {Kind::TouchCancelled, "cancelled"},
                               {Kind::Key, "key"}};

// Bytes outside printable ASCII, and '%' itself, as %XX; "%" alone is the empty text.
std::string encode(const std::string& text) {
    // Lines are split at spaces, so an empty text would vanish. The mark cannot be confused with a
    // real "%", which is written as "%25".
    if (text.empty())
        return "%";
    std::string out;
    for (unsigned char c : text) {
        // The space is left out of the plain characters too: "a b" becomes "a%20b" and stays one
        // word. The unsigned type keeps bytes from 0x80 up at two hex digits, which fit `hex` with
        // the '%' and the terminator.
        if (c > ' ' && c < 0x7f && c != '%') {
            out += static_cast<char>(c);
            continue;
        }
        char hex[4];
        std::snprintf(hex, sizeof(hex), "%%%02X", c);
        out += hex;
    }
    return out;
}

// The reverse of encode. On a broken escape it returns false, with `out` holding what was decoded
// so far.
bool decode(const std::string& text, std::string& out) {
    out.clear();
    if (text == "%")
        return true;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two characters must follow the '%': in "a%2" it stands at index 1 of 3, and 1 + 2
        // reaches the size, so the text is refused.
        if (i + 2 >= text.size())
            return false;
        char* end = nullptr;
        const std::string hex = text.substr(i + 1, 2);
        long value = std::strtol(hex.c_str(), &end, 16);
        // strtol takes a sign, so without these tests "%+5" would pass as the byte 5.
        if (*end != '\0' || hex[0] == '-' || hex[0] == '+')
            return false;
        out += static_cast<char>(value);
        // Skips the two digits; the loop's own step passes the '%'.
        i += 2;
    }
    return true;
}

// The whole text must be a number that fits. `out` is written even when the result is false, so
// callers must look at the result first.
bool toInteger(const std::string& text, long long& out) {
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

// As toInteger, for a float: a text such as "1e50", too large for the type, is refused through
// errno.
bool toFloat(const std::string& text, float& out) {
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return errno == 0 && *end == '\0';
}

// 0.1f is written as "0.100000001", which reads back as the same float. The longest finite
// results, like "-1.23456789e-38", are well within the buffer.
std::string formatFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}

// The first that applies wins: quit, then tap, then the engine's record. A touch gives "input 12
// began 0 100 200.5", a key "input 30 key 4 up". The tap's text is written as it is and read back
// as one word, so it must hold no spaces.
std::string formatInput(const Replay::Input& input) {
    std::string line = "input " + std::to_string(input.frame) + " ";
    if (input.quit)
        return line + "quit";
    if (!input.tap.empty())
        return line + "tap " + input.tap;
    const kite::InputRecord& r = input.record;
    for (const KindName& k : kKindNames)
        if (k.kind == r.kind)
            line += k.name;
    line += " " + std::to_string(r.id);
    if (r.kind == Kind::Key)
        return line + (r.pressed ? " down" : " up");
    return line + " " + formatFloat(r.location.x) + " " + formatFloat(r.location.y);
}

// Any run of white space separates words, so a blank line gives an empty list.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// One line's reader: sets `why` on a bad line.
class LineReader {
public:
    explicit LineReader(Replay& replay) : m_replay(replay) {}

    // Needs at least one word. The word count is part of each match, so a known keyword with too
    // many or too few words falls through to the error at the end. A repeated header line
    // overwrites the earlier one.
    bool read(const std::vector<std::string>& w, std::string& why) {
        const std::string& key = w[0];
        if (key == "version" && w.size() == 2)
            return (m_replay.version = w[1], true);
        if (key == "seed" && w.size() == 2)
            return integer(w[1], m_replay.seed, why);
        if (key == "size" && w.size() == 2)
            return size(w[1], why);
        if (key == "scene" && w.size() == 2)
            return (m_replay.scene = w[1], true);
        if (key == "autoplay" && w.size() == 1)
            return (m_replay.autoplay = true);
        if (key == "mute" && w.size() == 1)
            return (m_replay.mute = true);
        if (key == "frames" && w.size() == 2)
            return integer(w[1], m_replay.frames, why) && nonNegative(m_replay.frames, why);
        if (key == "clock" && w.size() == 3)
            return clock(w[1], w[2], why);
        if (key == "profile" && (w.size() == 3 || w.size() == 2))
            return profile(w, why);
        if (key == "input" && w.size() >= 3)
            return input(w, why);
        if (key == "hash" && w.size() == 3)
            return hash(w, why);
        why = "unknown or malformed line";
        return false;
    }

private:
    static bool integer(const std::string& text, long long& out, std::string& why) {
        if (toInteger(text, out))
            return true;
        why = "'" + text + "' is not an integer";
        return false;
    }
    static bool nonNegative(long long value, std::string& why) {
        if (value >= 0)
            return true;
        why = "a negative frame";
        return false;
    }
    bool size(const std::string& text, std::string& why) {
        long long w = 0, h = 0;
        const size_t cross = text.find('x');
        // The same limits as `--size`. The replay's two fields are set only when both sides pass.
        if (cross == std::string::npos || !toInteger(text.substr(0, cross), w) ||
            !toInteger(text.substr(cross + 1), h) || w < 16 || h < 16 || w > 8192 || h > 8192) {
            why = "size '" + text + "' is not WxH (16 to 8192 each)";
            return false;
        }
        m_replay.frameWidth = static_cast<int>(w);
        m_replay.frameHeight = static_cast<int>(h);
        return true;
    }
    bool clock(const std::string& date, const std::string& time, std::string& why) {
        kite::LocalTime& t = m_replay.clock;
        char tail = 0;
        // The extra %c catches text after the last number: "12:30:15x" converts four fields, not
        // three. A second of 60 is let through, as the C library's time allows it for a leap
        // second.
        if (std::sscanf(date.c_str(), "%d-%d-%d%c", &t.year, &t.month, &t.day, &tail) != 3 ||
            std::sscanf(time.c_str(), "%d:%d:%d%c", &t.hour, &t.minute, &t.second, &tail) != 3 ||
            t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 ||
            t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 60) {
            why = "clock is not YYYY-MM-DD hh:mm:ss";
            return false;
        }
        m_replay.hasClock = true;
        return true;
    }
    bool profile(const std::vector<std::string>& w, std::string& why) {
        std::string key, value;
        // A line without a value means the empty text, as "%" does; a key must not be empty.
        if (!decode(w[1], key) || key.empty() || !decode(w.size() == 3 ? w[2] : "%", value)) {
            why = "bad percent-encoding";
            return false;
        }
        m_replay.profile[key] = value;
        return true;
    }
    bool input(const std::vector<std::string>& w, std::string& why) {
        Replay::Input in;
        if (!integer(w[1], in.frame, why) || !nonNegative(in.frame, why))
            return false;
        // Several inputs may share a frame, but none may go back: frames 5, 5, 7 are read, and a 4
        // after them is refused.
        if (in.frame < m_lastFrame) {
            why = "inputs out of frame order";
            return false;
        }
        m_lastFrame = in.frame;
        // These two forms carry no engine record. The third word alone is not enough: with a wrong
        // word count the line goes on to the table below, which has neither name.
        if ((w[2] == "quit" && w.size() == 3) || (w[2] == "tap" && w.size() == 4)) {
            in.quit = w[2] == "quit";
            in.tap = in.quit ? "" : w[3];
            m_replay.inputs.push_back(in);
            return true;
        }
        const KindName* kind = nullptr;
        for (const KindName& k : kKindNames)
            if (w[2] == k.name)
                kind = &k;
        long long id = 0;
        // The order of the tests matters: the count is checked before the fourth word is read.
        // integer() sets `why` itself on a bad number; the other cases leave it empty and get the
        // text below.
        if (!kind || w.size() < 4 || !integer(w[3], id, why) || id < INT32_MIN || id > INT32_MAX) {
            if (why.empty())
                why = "unknown input '" + w[2] + "'";
            return false;
        }
        in.record.kind = kind->kind;
        in.record.id = static_cast<int>(id);
        const bool isKey = kind->kind == Kind::Key;
        // Here too the word count is tested before the words it guards.
        if (isKey ? (w.size() != 5 || (w[4] != "down" && w[4] != "up"))
                  : (w.size() != 6 || !toFloat(w[4], in.record.location.x) ||
                     !toFloat(w[5], in.record.location.y))) {
            why = isKey ? "a key input is 'key CODE down|up'" : "a touch input is 'KIND ID X Y'";
            return false;
        }
        in.record.pressed = isKey && w[4] == "down";
        m_replay.inputs.push_back(in);
        return true;
    }
    // Hashes are numbered by ticks already run, so the lowest is 1, while an input's frame may be
    // 0.
    bool hash(const std::vector<std::string>& w, std::string& why) {
        long long frame = 0;
        if (!integer(w[1], frame, why) || frame < 1) {
            why = "a hash needs a frame from 1";
            return false;
        }
        char* end = nullptr;
        errno = 0;
        const unsigned long long value = std::strtoull(w[2].c_str(), &end, 16);
        // strtoull would take a shorter text; the length test holds it to the writer's padded
        // form, where 255 is "00000000000000ff".
        if (w[2].size() != 16 || errno != 0 || *end != '\0') {
            why = "a hash is sixteen hex digits";
            return false;
        }
        m_replay.hashes[frame] = value;
        return true;
    }

    Replay& m_replay;
    long long m_lastFrame = 0;
};

} // namespace

// Lines whose field is empty or off are left out. parseReplay starts from a fresh Replay, so a
// missing line reads back as that field's default.
std::string formatReplay(const Replay& replay) {
    std::ostringstream out;
    out << kMagic << "\n";
    if (!replay.version.empty())
        out << "version " << replay.version << "\n";
    out << "seed " << replay.seed << "\nsize " << replay.frameWidth << "x" << replay.frameHeight << "\n";
    if (!replay.scene.empty())
        out << "scene " << replay.scene << "\n";
    if (replay.autoplay)
        out << "autoplay\n";
    if (replay.mute)
        out << "mute\n";
    if (replay.frames > 0)
        out << "frames " << replay.frames << "\n";
    if (replay.hasClock) {
        const kite::LocalTime& t = replay.clock;
        char line[64];
        std::snprintf(line, sizeof(line), "clock %04d-%02d-%02d %02d:%02d:%02d\n", t.year, t.month, t.day,
                      t.hour, t.minute, t.second);
        out << line;
    }
    for (const auto& [key, value] : replay.profile)
        out << "profile " << encode(key) << " " << encode(value) << "\n";
    // Inputs and hashes in frame order; a hash after tick N comes before the inputs of frame N.
    auto hash = replay.hashes.begin();
    // The iterator lives outside the lambda and only moves forward, so each hash is written once.
    // With hashes 1, 2, 3 and one input on frame 2, the order is hash 1, hash 2, the input, hash
    // 3. After two ticks the next one is frame 2, which is why hash 2 comes first.
    auto writeHashesUpTo = [&](long long frame) {
        for (; hash != replay.hashes.end() && hash->first <= frame; ++hash) {
            char line[64];
            std::snprintf(line, sizeof(line), "hash %lld %016" PRIx64 "\n", hash->first, hash->second);
            out << line;
        }
    };
    // The inputs must already be in frame order; they are written as they stand, and the reader
    // refuses a step back.
    for (const Replay::Input& input : replay.inputs) {
        writeHashesUpTo(input.frame);
        out << formatInput(input) << "\n";
    }
    // Writes the hashes later than the last input, or all of them when there was no input.
    writeHashesUpTo(INT64_MAX);
    return out.str();
}

// `replay` is reset first and filled line by line, so after a failure it holds only the part
// before the bad line. `name` is used for the error text alone.
bool parseReplay(const std::string& text, const std::string& name, Replay& replay, std::string& error) {
    replay = Replay();
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kMagic) {
        error = name + ": not a replay (the first line is not '" + kMagic + "')";
        return false;
    }
    // One reader for the whole file, because it remembers the last input's frame between lines.
    LineReader reader(replay);
    // The first line was taken above, so counting starts at 2 and an error reads like "name:7:
    // reason: line".
    for (int number = 2; std::getline(in, line); ++number) {
        const std::vector<std::string> w = words(line);
        // Skips blank lines and those starting with '#'. A '#' further along a line is an ordinary
        // word.
        if (w.empty() || w[0][0] == '#')
            continue;
        std::string why;
        if (!reader.read(w, why)) {
            error = name + ":" + std::to_string(number) + ": " + why + ": " + line;
            return false;
        }
    }
    return true;
}

bool readReplay(const std::string& path, Replay& replay, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "--replay " + path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    // Reads the file whole. An empty one gives an empty text, which then fails parseReplay's test
    // of the first line.
    text << file.rdbuf();
    return parseReplay(text.str(), path, replay, error);
}

bool writeReplay(const std::string& path, const Replay& replay, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << formatReplay(replay);
    // Buffered text may reach the disk only at the close, so the stream is tested after it: a
    // failed open, write or close all show there.
    file.close();
    if (!file) {
        error = "--record " + path + ": cannot be written";
        return false;
    }
    return true;
}
