// `chars = ascii` stands for the printable ASCII range; anything else is the characters
// themselves.
#include "FontRecipe.h"

#include <algorithm>
#include <cstdlib>

#include <sys/stat.h>

namespace pipeline {

namespace {

// Returns -1 for anything but a hex digit, since 0 is a valid value.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The space is added whether or not the recipe names it, and sorting before unique() is what
// removes every repeat, as unique() drops only neighbours. 'BAB' becomes 0x20, 0x41, 0x42.
bool readCharacters(Recipe& recipe, FontRecipe& font) {
    std::string text = recipe.required("chars");
    std::vector<uint32_t> codes;
    if (text == "ascii") {
        // Runs from the space to '~', 95 characters; 0x7f is a control character.
        for (uint32_t c = 0x20; c < 0x7f; ++c)
            codes.push_back(c);
    } else if (!decodeUtf8(text, codes)) {
        recipe.fail(recipe.single("chars")->line, "'chars' is not valid UTF-8");
        return false;
    }
    codes.push_back(' ');
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    font.chars = codes;
    return true;
}

void readFill(Recipe& recipe, FontRecipe& font) {
    const RecipeLine* line = recipe.single("fill");
    if (!line)
        return;
    std::vector<std::string> words = splitWords(line->value);
    bool good = (words.size() == 1 || words.size() == 2) && parseColour(words[0], font.fillTop);
    // Copies the top colour so that a single colour gives a flat fill; a second word overwrites
    // the bottom.
    font.fillBottom = font.fillTop;
    if (good && words.size() == 2)
        good = parseColour(words[1], font.fillBottom);
    if (!good)
        recipe.fail(line->line, "'fill' must be one colour or two (top, bottom) like #ffd040");
}

void readOutline(Recipe& recipe, FontRecipe& font) {
    const RecipeLine* line = recipe.single("outline");
    if (!line)
        return;
    std::vector<std::string> words = splitWords(line->value);
    // The word count is tested first because the later tests index into words.
    if (words.size() != 2 || !parseInteger(words[0], font.outline) || font.outline < 0 || font.outline > 16 ||
        !parseColour(words[1], font.outlineColour))
        recipe.fail(line->line, "'outline' must be a width of 0 to 16 pixels and a colour, like '2 #202040'");
}

void readShadow(Recipe& recipe, FontRecipe& font) {
    const RecipeLine* line = recipe.single("shadow");
    if (!line)
        return;
    std::vector<std::string> words = splitWords(line->value);
    if (words.size() != 3 || !parseInteger(words[0], font.shadowX) || !parseInteger(words[1], font.shadowY) ||
        std::abs(font.shadowX) > 16 || std::abs(font.shadowY) > 16 ||
        !parseColour(words[2], font.shadowColour))
        recipe.fail(line->line, "'shadow' must be an offset x y (pixels, down is positive) and a colour");
}

// An absent key passes and keeps the default already in value, so a key that must be present needs
// its own check by the caller.
void readInteger(Recipe& recipe, const std::string& key, int low, int high, int& value) {
    const RecipeLine* line = recipe.single(key);
    if (line && (!parseInteger(line->value, value) || value < low || value > high))
        recipe.fail(line->line, "'" + key + "' must be a whole number from " + std::to_string(low) + " to " +
                                    std::to_string(high));
}

} // namespace

bool FontRecipe::read(Recipe& recipe, FontRecipe& font) {
    recipe.allowOnly({"font", "size", "chars", "fill", "outline", "shadow", "spacing"});
    font.fontFile = recipe.required("font");
    // The size defaults to 0 and readInteger accepts an absent key, so its absence has to be
    // reported here.
    if (!recipe.single("size"))
        recipe.fail("missing key 'size'");
    readInteger(recipe, "size", 4, 256, font.size);
    readInteger(recipe, "spacing", 0, 16, font.spacing);
    if (recipe.ok())
        readCharacters(recipe, font);
    readFill(recipe, font);
    readOutline(recipe, font);
    readShadow(recipe, font);
    return recipe.ok();
}

// The colour is written only on success, so a failed parse keeps the caller's default. Without
// alpha digits the colour is opaque: '#ffd040' gives 255, 208, 64, 255.
bool parseColour(const std::string& text, Rgba& colour) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    uint8_t parts[4] = {0, 0, 0, 255};
    for (size_t i = 1; i < text.size(); i += 2) {
        int high = hexDigit(text[i]);
        int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        // The pairs start at 1, 3, 5 and 7, which map to parts 0 to 3.
        parts[(i - 1) / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    colour = Rgba{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// Appends to codes, and on failure leaves there what was decoded before the bad sequence.
bool decodeUtf8(const std::string& text, std::vector<uint32_t>& codes) {
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The leading bits give the number of bytes that follow. A continuation byte in first
        // place, or a lead of 0xf8 and up, gives -1.
        int extra = byte < 0x80           ? 0
                    : (byte >> 5) == 0x6  ? 1
                    : (byte >> 4) == 0xe  ? 2
                    : (byte >> 3) == 0x1e ? 3
                                          : -1;
        // Also refuses a sequence cut off by the end of the text, which keeps the reads of text[i
        // + k] below in bounds.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size())
            return false;
        // The mask keeps the lead byte's payload bits. For the bytes C3 A9, 0x3f >> 1 is 0x1f,
        // leaving 3; then 3 << 6 | 0x29 gives 0xE9.
        uint32_t code = extra == 0 ? byte : byte & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        codes.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

namespace {
// False for a folder as well as for a missing path.
bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
} // namespace

// An absolute name skips the folders; otherwise the first folder holding the file wins, so the
// order of dirs matters.
std::string findFontFile(const std::string& name, const std::vector<std::string>& dirs) {
    if (!name.empty() && name[0] == '/')
        return isFile(name) ? name : std::string();
    for (const std::string& dir : dirs)
        if (isFile(dir + "/" + name))
            return dir + "/" + name;
    return std::string();
}

std::string describeFontDirs(const std::vector<std::string>& dirs) {
    std::string text;
    for (const std::string& dir : dirs)
        text += (text.empty() ? "" : ", ") + dir;
    return text.empty() ? "no font folders" : text;
}

} // namespace pipeline
