// Caption pictures: words wrap at word boundaries to the recipe's width, a broken recipe
// names its file and line, the outline and shadow are drawn whole, and every built
// caption keeps its ink inside its picture and its size.
#include "PipelineTestFiles.h"

#include "CaptionMaker.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace skyraid::pipelinetest {
namespace {

using pipeline::Caption;
using pipeline::CaptionMaker;

const std::vector<std::string> kFontDirs{"/usr/share/fonts/truetype"};

// Every letter of DejaVu Sans Mono Bold at 20 pixels advances 12, so a caption `12 k + 4`
// wide (its transparent edge included) holds lines of at most k letters.
std::string monoRecipe(int letters, const std::string& texts) {
    return "font = dejavu/DejaVuSansMono-Bold.ttf\nsize = 20\nwidth = " + std::to_string(12 * letters + 4) +
           "\naccent = #ffc531\n" + texts;
}

struct Ink {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

Ink inkOf(const pipeline::Picture& picture) {
    Ink ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.at(x, y).a > 0) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return ink;
}

TEST(CaptionMakerTest, WrapsAtWordBoundariesToTheWidth) {
    struct Case {
        int letters;
        std::string texts;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {40, "text = Drag anywhere to steer\n", {"Drag anywhere to steer"}},
        {13, "text = Drag anywhere to steer your plane\n", {"Drag anywhere", "to steer your", "plane"}},
        {12, "text = Drag anywhere to steer your plane\n", {"Drag", "anywhere to", "steer your", "plane"}},
        // Each `text` starts a line; an indented line continues the one above.
        {40,
         "text = Clear 3\ntext = campaign levels\n    to unlock it\n",
         {"Clear 3", "campaign levels to unlock it"}},
        {40, "text = one\ntext =\ntext = three\n", {"one", "", "three"}},
        {40, "text = {TIP:}   Drag   anywhere\n", {"TIP: Drag anywhere"}},
        {9, "text = {TIP:} Drag anywhere\n", {"TIP: Drag", "anywhere"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts);
        Caption caption;
        std::string error;
        ASSERT_TRUE(
            CaptionMaker::render(monoRecipe(c.letters, c.texts), "wrap.txt", kFontDirs, caption, error))
            << error;
        EXPECT_EQ(caption.lines, c.lines);
        EXPECT_LE(caption.picture.width(), 12 * c.letters + 4);
    }
}

TEST(CaptionMakerTest, BrokenRecipesNameTheFileAndTheLine) {
    const std::string font = "font = dejavu/DejaVuSans-Bold.ttf\nsize = 20\n";
    struct Case {
        std::string recipe;
        std::string message;
    };
    const Case cases[] = {
        {font + "colour = #ffffff\ntext = Hello\nwidth = 200\n",
         "art/captions/x.txt:3: unknown key 'colour'"},
        {font + "width = 200\n", "art/captions/x.txt: missing key 'text'"},
        {font + "text = Hello\n", "art/captions/x.txt: missing key 'width'"},
        // The look is read by the font recipe's reader, at the caption's own line numbers.
        {"text = Hello\nwidth = 200\n" + font + "fill = white\n",
         "art/captions/x.txt:5: 'fill' must be one colour or two (top, bottom) like #ffd040"},
        {font + "text = {TIP:} Hello\nwidth = 200\n",
         "art/captions/x.txt:3: 'text' has words in braces but the recipe gives no 'accent'"},
        {font + "accent = #ffc531\ntext = {TIP: Hello\nwidth = 200\n",
         "art/captions/x.txt:4: 'text' opens a '{' that is not closed"},
        {font + "text = Hello\nwidth = 200\nalign = middle\n",
         "art/captions/x.txt:5: 'align' is left, centre or right"},
        {font + "text = Hello\nwidth = 200\ncrop = none\n",
         "art/captions/x.txt:5: 'crop = none' needs a 'height'"},
        {font + "text = Hello 漢\nwidth = 200\n", "art/captions/x.txt:3: the font has no glyph for U+6F22"},
        {"font = nowhere.ttf\nsize = 20\ntext = Hello\nwidth = 200\n",
         "art/captions/x.txt: font 'nowhere.ttf' is not in /usr/share/fonts/truetype"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        Caption caption;
        std::string error;
        EXPECT_FALSE(CaptionMaker::render(c.recipe, "art/captions/x.txt", kFontDirs, caption, error));
        EXPECT_EQ(error, c.message);
    }
}

// Sizes depend on the font, so these name the line and the limit only.
TEST(CaptionMakerTest, WordsThatDoNotFitAreReported) {
    Caption caption;
    std::string error;
    EXPECT_FALSE(
        CaptionMaker::render(monoRecipe(5, "text = Tap unbelievable\n"), "x.txt", kFontDirs, caption, error));
    EXPECT_EQ(error.rfind("x.txt:5: 'unbelievable' is ", 0), 0u) << error;
    EXPECT_NE(error.find("a line may be 62 within the 'width'"), std::string::npos) << error;

    EXPECT_FALSE(CaptionMaker::render(monoRecipe(5, "text = one two three\nheight = 50\n"), "x.txt",
                                      kFontDirs, caption, error));
    EXPECT_EQ(error.rfind("x.txt:6: the words take 3 lines, ", 0), 0u) << error;
}

// The shadow is the outlined letters moved by its offset, and the outline reaches its
// width beyond the letters: if either were cut at the picture's edge, the ink would not
// grow by exactly that much. The ink keeps one transparent pixel around it.
TEST(CaptionMakerTest, OutlineAndShadowAreDrawnWhole) {
    const std::string base = "font = dejavu/DejaVuSans-Bold.ttf\nsize = 24\nwidth = 400\n"
                             "text = Jumpy quiz, gold {TIP}\naccent = #ffc531\n";
    struct Case {
        std::string look;
        int wider;
        int taller;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"outline = 3 #10173a\n", 6, 6},
        {"shadow = 4 5 #00000080\n", 4, 5},
        {"shadow = -4 -5 #00000080\n", 4, 5},
        {"outline = 3 #10173a\nshadow = 0 3 #000000\n", 6, 9},
    };
    Ink plain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        Caption caption;
        std::string error;
        ASSERT_TRUE(CaptionMaker::render(base + c.look, "look.txt", kFontDirs, caption, error)) << error;
        Ink ink = inkOf(caption.picture);
        EXPECT_EQ(ink.left, 1);
        EXPECT_EQ(ink.top, 1);
        EXPECT_EQ(ink.right, caption.picture.width() - 1);
        EXPECT_EQ(ink.bottom, caption.picture.height() - 1);
        if (c.look.empty()) {
            plain = ink;
            continue;
        }
        // An antialiased stroke may end a pixel short of its width.
        EXPECT_NEAR(ink.width() - plain.width(), c.wider, 1);
        EXPECT_NEAR(ink.height() - plain.height(), c.taller, 1);
    }
}

TEST(CaptionMakerTest, BuiltCaptionsKeepTheirInkInsideTheirSize) {
    std::vector<std::string> recipes = artFiles("captions", ".txt");
    ASSERT_FALSE(recipes.empty());
    for (const std::string& recipe : recipes) {
        SCOPED_TRACE(recipe);
        std::map<std::string, std::string> keys = recipeKeys(artFile("captions/" + recipe));
        kite::FrameCapture picture = readPicture(builtAsset(recipe.substr(0, recipe.size() - 4) + ".png"));
        ASSERT_TRUE(picture.isValid());
        EXPECT_LE(picture.width, std::atoi(keys["width"].c_str()));
        if (keys.count("height")) {
            EXPECT_LE(picture.height, std::atoi(keys["height"].c_str()));
        }
        int ink = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                bool edge = x == 0 || y == 0 || x == picture.width - 1 || y == picture.height - 1;
                int alpha = picture.pixelAt(x, y).a;
                if (edge) {
                    ASSERT_EQ(alpha, 0) << "ink at the edge, " << x << "," << y;
                }
                ink += alpha > 128;
            }
        EXPECT_GT(ink, picture.width * picture.height / 20) << "hardly any letters";
    }
}

} // namespace
} // namespace skyraid::pipelinetest
