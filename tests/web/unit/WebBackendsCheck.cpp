// Checks of the browser build's own backends, run under node: each table row is one case.
// Usage: node kite_web_checks.js ASSETS_DIR. Ends with "N passed, N failed".
#include "asset/Inflate.h"
#include "kite/FileUtils.h"
#include "kite/ImageDecoder.h"
#include "storage/NumberText.h"
#include "storage/PlistReader.h"
#include "storage/web/BrowserStore.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs the backends on fixed inputs with known results, and on the real asset files, counting the
// outcomes in two globals that check() updates. main calls one function per backend, then prints
// the totals and turns the failure count into the exit status. A failed check is printed and the
// run goes on, so code that needs an earlier success tests for it first. The check functions share
// nothing but the counters, so their order does not matter.
int g_passed = 0, g_failed = 0;

// The caller builds the message before the outcome is known, so its parts must be valid to read on
// success as well as on failure.
void check(bool ok, const std::string& what) {
    if (ok) {
        ++g_passed;
        return;
    }
    ++g_failed;
    std::printf("FAILED: %s\n", what.c_str());
}

void checkPlistReader() {
    const std::string kHeader =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    auto read = [&](const std::string& body) {
        return kite::PlistReader::readDictionary(kHeader + body, "t.plist");
    };

    // One document holds all the accepted forms. The decimal reference &#65; gives A and the
    // hexadecimal &#x42; gives B, so the name reads "a & b <AB>". The integer has spaces around
    // it, which must be ignored.
    kite::FileResult<kite::ValueMap> good =
        read("<plist version=\"1.0\"><!-- a comment --><dict>\n"
             "<key>name</key><string>a &amp; b &lt;&#65;&#x42;&gt;</string>\n"
             "<key>raw</key><string><![CDATA[<not a tag>]]></string>\n"
             "<key>n</key><integer> 42 </integer><key>r</key><real>-1.5e2</real>\n"
             "<key>yes</key><true/><key>empty</key><string></string>\n"
             "<key>list</key><array><integer>1</integer><dict><key>k</key><string>v</string></dict></array>\n"
             "</dict></plist>\n");
    check(good.ok(), "a plist with entities, CDATA and nesting reads: " + good.error);
    // The lookups below use at(), which throws on a missing key, so they run only when the
    // document was read.
    if (good.ok()) {
        check(good.value.at("name").asString() == "a & b <AB>", "entities are replaced");
        check(good.value.at("raw").asString() == "<not a tag>", "CDATA is kept as it is");
        // -1.5e2 is exactly -150 in a double, so comparing with == is sound here.
        check(good.value.at("n").asInt() == 42 && good.value.at("r").asDouble() == -150, "numbers read");
        check(good.value.at("yes").asBool() && good.value.at("empty").asString().empty(),
              "true and empty string");
        check(good.value.at("list").asValueVector().size() == 2, "an array of two");
    }

    struct Bad {
        const char* body;
        const char* expected; // In the error, with the line.
    };
    const Bad kBad[] = {
        {"<plist><dict>\n<key>a</key><string>x</string>\n</plist>", "line 5"},
        {"<plist><dict><key>a</key><string>x &nbsp; y</string></dict></plist>", "unknown entity"},
        {"<plist><dict><key>a</key><string>x</strin></dict></plist>", "closed by </strin>"},
        {"<plist><dict></dict></plist><extra/>", "after the root element"},
        {"<plist><dict><key>a</key><string>x", "is not closed"},
        {"<plist><dict><key>a</key></dict></plist>", "has no value"},
        {"<plist><dict><key>a</key><string a=b>x</string></dict></plist>", "without quotes"},
        {"", "no root element"},
    };
    for (const Bad& bad : kBad) {
        kite::FileResult<kite::ValueMap> result = read(bad.body);
        // An error has to give both the cause and the name passed to the reader, so that a bad
        // file can be found from the message.
        check(!result.ok() && result.error.find(bad.expected) != std::string::npos &&
                  result.error.find("t.plist") != std::string::npos,
              std::string("'") + bad.body + "' fails with '" + bad.expected + "', got: " + result.error);
    }
    std::string deep = "<plist><dict><key>a</key>";
    for (int i = 0; i < 600; ++i)
        deep += "<array>";
    check(!read(deep).ok(), "nesting beyond the limit is refused, not recursed into");
}

void checkAssetPlists(const std::string& assets) {
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".plist")
            continue;
        // Binary mode hands the reader the bytes exactly as they are stored.
        std::ifstream file(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        kite::FileResult<kite::ValueMap> result =
            kite::PlistReader::readDictionary(text, entry.path().string());
        // An empty dictionary counts as a failure too, since an asset list without entries would
        // be of no use.
        check(result.ok() && !result.value.empty(),
              "asset " + entry.path().string() + " reads: " + result.error);
        ++count;
    }
    // Without this, a folder that holds no property lists would pass with nothing checked.
    check(count > 0, "the assets hold property lists");
}

void checkBrowserStoreFormat() {
    using Store = kite::BrowserStore;
    // The rows hold the characters that an encoding by tabs and lines has to escape: a tab in a
    // key, a line break in a value and a backslash. The value that starts with a backslash and a t
    // must come back as those two characters, not as a tab.
    const std::map<std::string, std::string> rows = {
        {"plain", "1"}, {"tab\tkey", "line\nbreak"}, {"back\\slash", "\\t is not a tab"}, {"empty", ""}};
    std::map<std::string, std::string> back;
    std::string text = Store::encode(rows);
    check(Store::decode(text, back).status == Store::Status::OK && back == rows,
          "rows survive encode and decode");
    // The map still holds the four rows of the decode above, so finding it empty shows that decode
    // clears its output first.
    check(Store::decode(Store::encode({}), back).status == Store::Status::OK && back.empty(),
          "an empty store");

    struct Damage {
        const char* what;
        std::string text;
    };
    std::string flipped = text;
    // Flips one bit near the end. The length stays the same, so the damage can be noticed only
    // from the content.
    flipped[flipped.size() - 3] ^= 1;
    const Damage kDamage[] = {
        {"no header", "plain\t1\n"},
        {"a changed byte", flipped},
        {"cut short", text.substr(0, text.size() - 4)},
        {"empty text", ""},
        {"a stray escape", "kite-store 1 0000000000000000\n"},
    };
    for (const Damage& damage : kDamage) {
        Store::OpenResult result = Store::decode(damage.text, back);
        // A refused text must also leave the map empty, so that no half-read rows reach the
        // caller.
        check(result.status == Store::Status::DAMAGED && back.empty(),
              std::string(damage.what) + " is damaged: " + result.reason);
    }
}

void checkNumberText() {
    namespace nt = kite::numbertext;
    // For a text that must be refused, value is not compared and its 0 means nothing.
    struct Parse {
        const char* text;
        bool ok;
        double value;
    };
    // A single leading plus is accepted. Spaces on either side, hexadecimal, trailing letters and
    // a double sign are refused, and so is 1e400, which lies beyond the largest double of about
    // 1.8e308.
    const Parse kParses[] = {{"1.5", true, 1.5},   {"+2", true, 2},     {"-0.25", true, -0.25},
                             {"1e3", true, 1000},  {" 1", false, 0},    {"1 ", false, 0},
                             {"0x10", false, 0},   {"1e400", false, 0}, {"", false, 0},
                             {"1.5abc", false, 0}, {"+-1", false, 0}};
    for (const Parse& parse : kParses) {
        std::optional<double> value = nt::parseDouble(parse.text);
        // The accepted values are exact in binary, so they can be compared with ==.
        check(value.has_value() == parse.ok && (!value || *value == parse.value),
              std::string("parseDouble('") + parse.text + "')");
    }
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the range test must be
    // made for float itself.
    check(!nt::parseFloat("1e39").has_value(), "a float out of range is refused");
    struct Format {
        double value;
        const char* text;
    };
    // The rows expect the fewest digits that read back as the same value, in the shorter of the
    // two notations: 100000 becomes 1e+05, while 123456 stays plain because its exponent form is
    // longer. On a tie the plain form wins, as with 0.001 against 1e-03. Exponents have at least
    // two digits.
    const Format kFormats[] = {{0.1, "0.1"},
                               {1e100, "1e+100"},
                               {-2.5, "-2.5"},
                               {100, "100"},
                               {1.0 / 3, "0.3333333333333333"},
                               {1e5, "1e+05"},
                               {123456, "123456"},
                               {1.5e-7, "1.5e-07"},
                               {0.001, "0.001"},
                               {0, "0"}};
    for (const Format& format : kFormats)
        check(nt::formatDouble(format.value) == format.text,
              std::string("formatDouble gives ") + format.text + ", got " + nt::formatDouble(format.value));
    // Widened to double, 0.1f would print as 0.10000000149011612, so the digits must be chosen at
    // float precision.
    check(nt::formatFloat(0.1f) == "0.1", "formatFloat(0.1f) is 0.1, got " + nt::formatFloat(0.1f));
}

void checkInflate() {
    // Both arrays below must inflate to this same text, one for each container that inflateStream
    // accepts.
    const std::string kText = "kite inflates this line twice. kite inflates this line twice.";
    const std::vector<uint8_t> kGzip = {0x1f, 0x8b, 0x8,  0x0,  0x0,  0x0,  0x0,  0x0,  0x2,  0x3,  0xcb,
                                        0xce, 0x2c, 0x49, 0x55, 0xc8, 0xcc, 0x4b, 0xcb, 0x49, 0x2c, 0x49,
                                        0x2d, 0x56, 0x28, 0xc9, 0xc8, 0x2c, 0x56, 0xc8, 0xc9, 0xcc, 0x4b,
                                        0x55, 0x28, 0x29, 0xcf, 0x4c, 0x4e, 0xd5, 0x53, 0xc8, 0xc6, 0x2b,
                                        0xd,  0x0,  0x82, 0x46, 0x85, 0xb0, 0x3d, 0x0,  0x0,  0x0};
    const std::vector<uint8_t> kZlib = {0x78, 0x9c, 0xcb, 0xce, 0x2c, 0x49, 0x55, 0xc8, 0xcc, 0x4b, 0xcb,
                                        0x49, 0x2c, 0x49, 0x2d, 0x56, 0x28, 0xc9, 0xc8, 0x2c, 0x56, 0xc8,
                                        0xc9, 0xcc, 0x4b, 0x55, 0x28, 0x29, 0xcf, 0x4c, 0x4e, 0xd5, 0x53,
                                        0xc8, 0xc6, 0x2b, 0xd,  0x0,  0xbf, 0xf6, 0x16, 0x7b};
    for (const auto* stream : {&kGzip, &kZlib}) {
        kite::FileResult<std::vector<uint8_t>> result = kite::inflateStream(*stream);
        check(result.ok() && std::string(result.value.begin(), result.value.end()) == kText,
              "a " + std::string(stream == &kGzip ? "gzip" : "zlib") + " stream inflates: " + result.error);
        // Twenty bytes is less than the length of either array, so both streams break off before
        // their end.
        std::vector<uint8_t> cut(stream->begin(), stream->begin() + 20);
        check(!kite::inflateStream(cut).ok(), "a cut-short stream is an error");
    }
    check(!kite::inflateStream({0x1f, 0x8b, 0x8, 0x8, 0, 0, 0, 0, 0, 3, 'n', 'o'}).ok(),
          "a gzip header whose name never ends is an error");
}

void checkImageDecoder(const std::string& assets) {
    std::string path;
    // Keeps the first picture met. The order of directory entries is not specified, so which one
    // it is may differ between machines.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets))
        if (path.empty() && entry.path().extension() == ".png")
            path = entry.path().string();
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The size read from the header alone must agree with the full decode, whose pixels take four
    // bytes each.
    kite::FileResult<kite::DecodedImage> size =
        kite::ImageDecoder::readSize(bytes.data(), bytes.size(), path);
    kite::FileResult<kite::DecodedImage> image = kite::ImageDecoder::decode(bytes.data(), bytes.size(), path);
    check(size.ok() && image.ok() && image.value.width == size.value.width &&
              image.value.height == size.value.height &&
              image.value.pixels.size() == static_cast<size_t>(image.value.width) * image.value.height * 4,
          "an asset picture decodes to its header's size: " + path + " " + image.error);
    // Half the file keeps the start of the picture but loses the rest, so decode has to notice
    // missing data and not just a bad beginning.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    kite::FileResult<kite::DecodedImage> damaged =
        kite::ImageDecoder::decode(cut.data(), cut.size(), "cut.png");
    check(!damaged.ok() && damaged.error.find("cut.png") != std::string::npos, "a cut picture fails by name");
    const uint8_t kText[] = {'h', 'e', 'l', 'l', 'o'};
    check(!kite::ImageDecoder::decode(kText, sizeof(kText), "x").ok(), "text is not a picture");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: kite_web_checks ASSETS_DIR\n");
        // Status 2 marks wrong usage, apart from 1 for failed checks.
        return 2;
    }
    checkPlistReader();
    checkAssetPlists(argv[1]);
    checkBrowserStoreFormat();
    checkNumberText();
    checkInflate();
    checkImageDecoder(argv[1]);
    std::printf("web checks: %d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}
