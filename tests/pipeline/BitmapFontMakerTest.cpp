// The generated bitmap fonts, read back the way the game reads them (BMFont): every
// character a recipe asks for has a glyph with ink on the page, glyphs never share
// pixels, they sit on one baseline, and the quest fonts cover every quest text.
#include "PipelineTestFiles.h"

#include "kite/BMFont.h"
#include "kite/FileUtils.h"
#include "kite/TextureCache.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <set>

namespace skyraid::pipelinetest {
namespace {

using kite::BMFont;
using kite::BMFontGlyph;

// The characters a recipe asks for (`ascii` is the printable range), plus the space the
// maker always adds. ASCII only: the game's texts are English.
std::set<uint32_t> recipeCharacters(const std::string& recipe) {
    std::string chars = recipeKeys(recipe)["chars"];
    std::set<uint32_t> codes{' '};
    if (chars == "ascii") {
        for (uint32_t c = 0x20; c < 0x7f; ++c)
            codes.insert(c);
        return codes;
    }
    for (unsigned char c : chars)
        codes.insert(c);
    return codes;
}

int recipeNumber(const std::string& recipe, const std::string& key, int word, int fallback) {
    std::istringstream words(recipeKeys(recipe)[key]);
    std::string value;
    for (int i = 0; i <= word && (words >> value); ++i) {
    }
    return value.empty() ? fallback : std::atoi(value.c_str());
}

class BitmapFontMakerTest : public ::testing::Test {
protected:
    BitmapFontMakerTest() {
        kite::FileUtils::getInstance()->setAssetsRoot(SKYRAID_BUILT_ASSETS_DIR "/");
        kite::TextureCache::destroyInstance();
    }
    ~BitmapFontMakerTest() override { kite::TextureCache::destroyInstance(); }

    // Loaded with its page; fails the test when the game could not load it.
    kite::RefPtr<BMFont> load(const std::string& name) {
        auto loaded = BMFont::load("fonts/" + name + ".fnt");
        EXPECT_TRUE(loaded.error.empty()) << loaded.error;
        return kite::RefPtr<BMFont>(loaded.value);
    }

    static std::vector<std::string> recipes() { return artFiles("fonts", ".txt"); }

    kite::testing::Harness m_harness;
};

TEST_F(BitmapFontMakerTest, EveryRequestedCharacterHasAGlyphWithInk) {
    ASSERT_FALSE(recipes().empty());
    for (const std::string& recipe : recipes()) {
        SCOPED_TRACE(recipe);
        kite::RefPtr<BMFont> font = load(stem(recipe));
        ASSERT_TRUE(font);
        ASSERT_EQ(font->getPageCount(), 1u);
        kite::FrameCapture page = readPicture(builtAsset("fonts/" + font->getPageFile(0)));
        ASSERT_TRUE(page.isValid());
        for (uint32_t code : recipeCharacters(artFile("fonts/" + recipe))) {
            SCOPED_TRACE("U+" + std::to_string(code));
            const BMFontGlyph* glyph = font->getGlyph(code);
            ASSERT_NE(glyph, nullptr);
            EXPECT_GT(glyph->xadvance, 0);
            if (code == ' ')
                continue;
            ASSERT_GT(glyph->width, 0);
            ASSERT_GT(glyph->height, 0);
            ASSERT_LE(glyph->x + glyph->width, page.width);
            ASSERT_LE(glyph->y + glyph->height, page.height);
            int ink = 0;
            for (int y = 0; y < int(glyph->height); ++y)
                for (int x = 0; x < int(glyph->width); ++x)
                    ink += page.pixelAt(int(glyph->x) + x, int(glyph->y) + y).a > 128;
            EXPECT_GT(ink, 0) << "the glyph's rectangle on the page is empty";
        }
    }
}

// Glyphs drawn with filtering must not pick up their neighbours.
TEST_F(BitmapFontMakerTest, GlyphsKeepTheirSpacingApart) {
    for (const std::string& recipe : recipes()) {
        SCOPED_TRACE(recipe);
        kite::RefPtr<BMFont> font = load(stem(recipe));
        ASSERT_TRUE(font);
        int spacing = recipeNumber(artFile("fonts/" + recipe), "spacing", 0, 2);
        std::vector<const BMFontGlyph*> glyphs;
        for (uint32_t code : recipeCharacters(artFile("fonts/" + recipe)))
            if (const BMFontGlyph* glyph = font->getGlyph(code); glyph && glyph->width > 0)
                glyphs.push_back(glyph);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            for (size_t j = i + 1; j < glyphs.size(); ++j) {
                const BMFontGlyph& a = *glyphs[i];
                const BMFontGlyph& b = *glyphs[j];
                float gap = std::max({b.x - (a.x + a.width), a.x - (b.x + b.width), b.y - (a.y + a.height),
                                      a.y - (b.y + b.height)});
                EXPECT_GE(gap, spacing) << "glyphs " << i << " and " << j;
            }
        }
    }
}

// A digit rests on the baseline: its bottom is the base, give or take the outline and
// the shadow drawn under it (checked in the fonts that have digits).
TEST_F(BitmapFontMakerTest, DigitsRestOnTheBaseline) {
    for (const std::string& recipe : recipes()) {
        SCOPED_TRACE(recipe);
        kite::RefPtr<BMFont> font = load(stem(recipe));
        ASSERT_TRUE(font);
        std::string path = artFile("fonts/" + recipe);
        int below = recipeNumber(path, "outline", 0, 0) + std::max(0, recipeNumber(path, "shadow", 1, 0)) + 1;
        std::set<uint32_t> chars = recipeCharacters(path);
        for (uint32_t digit : {'0', '1', '7'}) {
            if (!chars.count(digit))
                continue;
            const BMFontGlyph* glyph = font->getGlyph(digit);
            ASSERT_NE(glyph, nullptr);
            float bottom = glyph->yoffset + glyph->height;
            EXPECT_GE(bottom, font->getBase()) << char(digit);
            EXPECT_LE(bottom, font->getBase() + below) << char(digit);
            EXPECT_GT(glyph->yoffset, 0) << char(digit) << " starts above the line";
        }
    }
}

std::string missingCharacters(const BMFont& font, const std::string& text) {
    std::string missing;
    for (unsigned char c : text)
        if (!font.getGlyph(c) && missing.find(char(c)) == std::string::npos)
            missing += char(c);
    return missing;
}

// Every quest title and description, and the toast's prefix, in every font that shows
// them; and the digits of counters in the number font.
TEST_F(BitmapFontMakerTest, GameTextsAreCoveredByTheirFonts) {
    auto json = kite::FileUtils::getInstance()->readString("config/Quest.json");
    ASSERT_TRUE(json.error.empty()) << json.error;
    rapidjson::Document quests;
    quests.Parse(json.value.c_str());
    ASSERT_FALSE(quests.HasParseError());
    ASSERT_TRUE(quests.HasMember("Quest") && quests["Quest"].IsArray());
    std::string toast =
        kite::FileUtils::getInstance()->getValueMapFromFile("config/Text.xml")["quest"].asString();
    EXPECT_FALSE(toast.empty());

    struct Use {
        const char* font;
        const char* key;
    };
    const Use uses[] = {{"questTitle", "title"},
                        {"questTitle_b", "title"},
                        {"questTitle_w", "title"},
                        {"questContent_b", "content"},
                        {"questContent_w", "content"}};
    for (const Use& use : uses) {
        kite::RefPtr<BMFont> font = load(use.font);
        ASSERT_TRUE(font) << use.font;
        for (const auto& quest : quests["Quest"].GetArray()) {
            ASSERT_TRUE(quest.HasMember(use.key) && quest[use.key].IsString()) << use.key;
            std::string text = quest[use.key].GetString();
            EXPECT_EQ(missingCharacters(*font, text), "") << use.font << " for '" << text << "'";
        }
        EXPECT_EQ(missingCharacters(*font, "0123456789"), "") << use.font;
    }
    kite::RefPtr<BMFont> toastFont = load("questTitle");
    ASSERT_TRUE(toastFont);
    EXPECT_EQ(missingCharacters(*toastFont, toast), "");
    kite::RefPtr<BMFont> numbers = load("num");
    ASSERT_TRUE(numbers);
    EXPECT_EQ(missingCharacters(*numbers, "0123456789"), "");
}

} // namespace
} // namespace skyraid::pipelinetest
