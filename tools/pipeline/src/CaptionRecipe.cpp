// The look's keys are read by the font recipe's own reader, so they mean exactly what
// they mean in a font recipe; the rest are the caption's.
#include "CaptionRecipe.h"

#include <algorithm>

namespace pipeline {

namespace {

// Serves twice: it filters the lines copied in readLook and extends the keys a caption may hold.
// The font recipe's 'chars' and 'spacing' are not in it, so a caption that gives either is
// refused.
const std::vector<std::string> kLookKeys{"font", "size", "fill", "outline", "shadow"};

// The font recipe's reader sees a copy of the file holding only the look's lines, each at
// its own line number so that its errors point into this file. A caption needs no
// character set, so the copy asks for any.
bool readLook(const Recipe& recipe, FontRecipe& look, std::string& error) {
    std::string text;
    int at = 1;
    for (const RecipeLine& line : recipe.lines()) {
        if (std::find(kLookKeys.begin(), kLookKeys.end(), line.key) == kLookKeys.end())
            continue;
        for (; at < line.line; ++at)
            text += "\n";
        text += line.key + " = " + line.value;
    }
    // The leading newline ends the last look line, which was added without one. FontRecipe::read
    // fails without a 'chars' key.
    text += "\nchars = ascii\n";
    Recipe lookOnly;
    // Failures are recorded in the copy, not in the caller's recipe, so the message has to be
    // carried over from here.
    if (!lookOnly.parse(text, recipe.name()) || !FontRecipe::read(lookOnly, look)) {
        error = lookOnly.error();
        return false;
    }
    return true;
}

// Leaves hasAccent false when the key is absent or malformed. One colour fills both ends; a second
// replaces the bottom only.
void readAccent(Recipe& recipe, CaptionRecipe& caption) {
    const RecipeLine* line = recipe.single("accent");
    if (!line)
        return;
    std::vector<std::string> words = splitWords(line->value);
    bool good = (words.size() == 1 || words.size() == 2) && parseColour(words[0], caption.accentTop);
    caption.accentBottom = caption.accentTop;
    if (good && words.size() == 2)
        good = parseColour(words[1], caption.accentBottom);
    if (!good)
        recipe.fail(line->line, "'accent' must be one colour or two (top, bottom) like #ffc531");
    caption.hasAccent = good;
}

// `{...}` marks accented words; the braces themselves are not drawn.
void readParagraph(Recipe& recipe, const RecipeLine& line, CaptionRecipe& caption) {
    std::vector<uint32_t> codes;
    if (!decodeUtf8(line.value, codes)) {
        recipe.fail(line.line, "'text' is not valid UTF-8");
        return;
    }
    CaptionParagraph paragraph;
    paragraph.line = line.line;
    bool accent = false;
    for (uint32_t code : codes) {
        if (code == '{' || code == '}') {
            // True for a '{' inside an open pair and for a '}' outside one, so braces cannot nest.
            // 'Win {big} now' yields the characters of 'Win big now' with only 'big' marked.
            if ((code == '{') == accent) {
                recipe.fail(line.line, std::string("'text' has a '") + char(code) + "' that does not pair");
                return;
            }
            accent = !accent;
            continue;
        }
        paragraph.chars.push_back(CaptionChar{code, accent});
    }
    if (accent) {
        recipe.fail(line.line, "'text' opens a '{' that is not closed");
        return;
    }
    // An empty pair '{}' marks no character, so it needs no 'accent' key.
    bool accented = std::any_of(paragraph.chars.begin(), paragraph.chars.end(),
                                [](const CaptionChar& c) { return c.accent; });
    if (accented && !caption.hasAccent)
        recipe.fail(line.line, "'text' has words in braces but the recipe gives no 'accent'");
    caption.paragraphs.push_back(paragraph);
}

// The line `key` is on, 0 when absent.
int readSize(Recipe& recipe, const std::string& key, int& value) {
    // A malformed or out-of-range value still returns its line, so a result of 0 means only that
    // the key is absent and the caller can report that separately.
    const RecipeLine* line = recipe.single(key);
    if (!line)
        return 0;
    if (!parseInteger(line->value, value) || value < 8 || value > 2048)
        recipe.fail(line->line, "'" + key + "' must be a whole number of pixels from 8 to 2048");
    return line->line;
}

// An absent key leaves the caller's default in value; `said` lists the choices for the message.
void readChoice(Recipe& recipe, const std::string& key, const std::vector<std::string>& choices,
                const std::string& said, std::string& value) {
    const RecipeLine* line = recipe.single(key);
    if (!line)
        return;
    value = line->value;
    if (std::find(choices.begin(), choices.end(), value) == choices.end())
        recipe.fail(line->line, "'" + key + "' is " + said);
}

} // namespace

// The look is read first and stops the reading if it fails. After that, problems are recorded in
// the recipe and the reading carries on, so the result is decided at the end.
bool CaptionRecipe::read(Recipe& recipe, CaptionRecipe& caption, std::string& error) {
    std::vector<std::string> known{"text", "accent", "width", "height", "align", "line-spacing", "crop"};
    known.insert(known.end(), kLookKeys.begin(), kLookKeys.end());
    recipe.allowOnly(known);
    if (!recipe.ok()) {
        error = recipe.error();
        return false;
    }
    if (!readLook(recipe, caption.look, error))
        return false;

    // Must come before the paragraphs, which check hasAccent when they find words in braces.
    readAccent(recipe, caption);
    std::vector<const RecipeLine*> texts = recipe.all("text");
    if (texts.empty())
        recipe.fail("missing key 'text'");
    for (const RecipeLine* line : texts)
        readParagraph(recipe, *line, caption);

    if (readSize(recipe, "width", caption.width) == 0)
        recipe.fail("missing key 'width'");
    caption.heightLine = readSize(recipe, "height", caption.height);

    std::string align = "centre";
    readChoice(recipe, "align", {"left", "centre", "center", "right"}, "left, centre or right", align);
    // Both spellings of centre end up in the last branch.
    caption.align = align == "left"    ? CaptionAlign::Left
                    : align == "right" ? CaptionAlign::Right
                                       : CaptionAlign::Centre;

    if (const RecipeLine* line = recipe.single("line-spacing"))
        if (!parseNumber(line->value, caption.lineSpacing) || caption.lineSpacing < 0.5 ||
            caption.lineSpacing > 3)
            recipe.fail(line->line, "'line-spacing' must be a number from 0.5 to 3 (1 is the font's own)");

    std::string crop = "text";
    readChoice(recipe, "crop", {"text", "none"}, "text (cut to the words) or none (exactly width x height)",
               crop);
    caption.crop = crop == "text";
    // The crop line exists whenever crop is false, because the default 'text' makes it true; that
    // is why single() can be dereferenced here. A height of 0 means the key was not given.
    if (!caption.crop && caption.height == 0)
        recipe.fail(recipe.single("crop")->line, "'crop = none' needs a 'height'");

    error = recipe.error();
    return recipe.ok();
}

} // namespace pipeline
