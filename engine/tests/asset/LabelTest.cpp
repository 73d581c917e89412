// Bitmap-font labels on a tiny hand-written font: pen widths with kerning, line breaks
// at spaces, CJK boundaries and inside long words, alignment, the quads drawn, and
// errors naming the font file, line and key.
#include "AssetFixture.h"

#include "kite/Label.h"

namespace kite::testing {
namespace {

// Advances: space 3, A B V 6, "中" 10; the pair A V kerns by -2. Lines are 10 high.
const char* const kTinyFont =
    "info face=\"Tiny Test\" size=10 bold=0 italic=0 charset=\"\" unicode=1 "
    "padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=10 base=8 scaleW=32 scaleH=32 pages=1 packed=0\n"
    "page id=0 file=\"tiny.png\"\n"
    "chars count=5\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0\n"
    "char id=65 x=0 y=0 width=5 height=7 xoffset=0 yoffset=1 xadvance=6 page=0\n"
    "char id=66 x=6 y=0 width=5 height=7 xoffset=1 yoffset=1 xadvance=6 page=0\n"
    "char id=86 x=12 y=0 width=5 height=7 xoffset=0 yoffset=1 xadvance=6 page=0\n"
    "char id=20013 x=0 y=8 width=9 height=9 xoffset=0 yoffset=0 xadvance=10 page=0\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-2\n";

// Writes the font and its page picture afresh for each test. Widths in the expectations are sums
// of the advances in `kTinyFont`, so changing a number there changes results all through this
// file.
class LabelTest : public AssetFixture {
protected:
    // The font names its page as "tiny.png" without a folder. It is found because pages are looked
    // up beside the .fnt file, which is why both files go into "fonts/".
    LabelTest() {
        writeFile("fonts/tiny.fnt", kTinyFont);
        writePng("fonts/tiny.png", 32, 32);
    }

    // A width of 0 means no wrapping: lines then end at line breaks in the text alone.
    Label* label(const std::string& text, TextHAlignment alignment = TextHAlignment::LEFT, int width = 0) {
        Label* made = Label::createWithBMFont("fonts/tiny.fnt", text, alignment, width);
        EXPECT_NE(made, nullptr);
        return made;
    }

    // The drawn characters of each line ("中" as "Z").
    static std::vector<std::string> lines(const Label* label) {
        // Sized from the line count rather than from the glyphs, so a line without glyphs still
        // shows up as an empty string. `at` throws if a glyph claims a line past that count.
        std::vector<std::string> out(static_cast<size_t>(label->getStringNumLines()));
        // Spaces make no glyph, so "AB AB" on one line reads back as "ABAB".
        for (const LabelGlyph& glyph : label->getGlyphs())
            out.at(static_cast<size_t>(glyph.line)) += glyph.codePoint == 20013 ? 'Z' : char(glyph.codePoint);
        return out;
    }
};

TEST_F(LabelTest, WidthIsThePenAdvanceWithKerningAndHeightTheLines) {
    Label* text = label("AV B");
    EXPECT_EQ(text->getContentSize(), Size(6 - 2 + 6 + 3 + 6, 10));
    ASSERT_EQ(text->getGlyphs().size(), 3u);
    // Glyph tops sit `yoffset` below the line's top; x adds `xoffset` to the pen.
    EXPECT_EQ(text->getGlyphs()[0].rect, Rect(0, 2, 5, 7));
    // V starts at 6 - 2 = 4 because of the kerning pair. The pen then moves on by V's 6 and the
    // space's 3, which puts B at 13 before its own offset of 1.
    EXPECT_EQ(text->getGlyphs()[1].rect, Rect(4, 2, 5, 7));
    EXPECT_EQ(text->getGlyphs()[2].rect, Rect(13 + 1, 2, 5, 7));
    EXPECT_EQ(text->getGlyphs()[1].source, Rect(12, 0, 5, 7));
    EXPECT_EQ(text->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);

    // The closing line break opens a third, empty line, which counts towards the height: 3 x 10 =
    // 30.
    text->setString("A\nB\n");
    EXPECT_EQ(text->getStringNumLines(), 3);
    EXPECT_EQ(text->getContentSize(), Size(6, 30));
    // y grows upwards from the bottom of the label: the second line's top is at 30 - 10 = 20, the
    // glyph's top 1 below that and its bottom another 7 down, at 12.
    EXPECT_EQ(text->getGlyphs()[1].rect.origin.y, 30 - 10 - 1 - 7);
}

TEST_F(LabelTest, BreaksLinesAtSpacesCjkBoundariesAndInsideLongWords) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        int width;
        Lines expected;
    };
    // "AB" is 12 wide and "AB AB" 12 + 3 + 12 = 27, so 27 just fits and 26 does not. In "AAAAA"
    // two letters take 12 of the 13 and a third would need 18. After "AB " one CJK character would
    // reach 25, past 20, but the pair alone fills 20 exactly.
    const Case cases[] = {
        {"AB AB AB", 0, {"ABABAB"}},
        {"AB AB AB", 27, {"ABAB", "AB"}}, // "AB AB" is exactly 27 wide.
        {"AB AB AB", 26, {"AB", "AB", "AB"}},
        {"AB  AB", 14, {"AB", "AB"}}, // Spaces hang past the end and are dropped.
        {"AAAAA", 13, {"AA", "AA", "A"}},
        {"\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad", 25, {"ZZ", "Z"}},
        {"AB \xe4\xb8\xad\xe4\xb8\xad", 20, {"AB", "ZZ"}},
        {"A\nAB AB", 15, {"A", "AB", "AB"}},
        {"A\r\nB", 0, {"A", "B"}},
    };
    for (const Case& c : cases) {
        Label* text = label(c.text, TextHAlignment::LEFT, c.width);
        EXPECT_EQ(lines(text), c.expected) << c.text << " in " << c.width;
    }
}

TEST_F(LabelTest, AlignsEachLineWithinTheWidestAndFollowsChanges) {
    struct Case {
        TextHAlignment alignment;
        float secondLineX;
    };
    // The second line is 6 wide against the widest line's 12: centred it starts at (12 - 6) / 2 =
    // 3, right-aligned at 12 - 6 = 6.
    const Case cases[] = {{TextHAlignment::LEFT, 0}, {TextHAlignment::CENTER, 3}, {TextHAlignment::RIGHT, 6}};
    for (const Case& c : cases) {
        Label* text = label("AB\nA", c.alignment);
        EXPECT_EQ(text->getContentSize(), Size(12, 20));
        ASSERT_EQ(text->getGlyphs().size(), 3u);
        EXPECT_EQ(text->getGlyphs()[2].rect.origin.x, c.secondLineX);
        EXPECT_EQ(text->getGlyphs()[0].rect.origin.x, 0);
    }
    Label* text = label("AB AB", TextHAlignment::LEFT);
    // "AB AB" needs 27, so the limit of 21 must re-break the text already set, without a new
    // `setString`.
    text->setMaxLineWidth(21);
    EXPECT_EQ(text->getStringNumLines(), 2);
    text->setAlignment(TextHAlignment::RIGHT);
    text->setString("AB AB A");
    // "AB A" is 12 + 3 + 6 = 21, an exact fit for the second line; the width limit and the
    // alignment both outlast the change of text.
    EXPECT_EQ(lines(text), (std::vector<std::string>{"AB", "ABA"}));
    EXPECT_EQ(text->getGlyphs()[0].rect.origin.x, 21 - 12);
}

TEST_F(LabelTest, DrawsOneTintedQuadPerGlyphInOneBatch) {
    Label* text = label("AB A");
    text->setPosition(100, 50);
    text->setColor(Color3B(255, 0, 0));
    text->setOpacity(128);

    Renderer renderer;
    auto recorder = std::make_unique<QuadRecorder>();
    // The renderer takes ownership of the recorder, so this plain pointer is good for as long as
    // `renderer` lives.
    QuadRecorder* draws = recorder.get();
    renderer.setBackend(std::move(recorder));
    // Visiting hands the quads to the renderer; the backend sees them once `render` runs.
    text->visit(&renderer, AffineTransform::IDENTITY, true);
    renderer.render(480, 800, Size(480, 800), Vec2());

    ASSERT_EQ(draws->draws.size(), 1u);
    EXPECT_EQ(draws->draws[0].texture, TextureCache::getInstance()->getTextureForKey("fonts/tiny.png"));
    ASSERT_EQ(draws->draws[0].quads.size(), 3u);
    const Quad& b = draws->draws[0].quads[1];
    // Anchored at its centre: the label's 21 x 10 box starts at (89.5, 45).
    EXPECT_EQ(b.corners[0].position, Vec2(89.5f + 6 + 1, 45 + 2));
    EXPECT_EQ(b.corners[3].position, Vec2(89.5f + 6 + 1 + 5, 45 + 2 + 7));
    // Corner 0 is the bottom left and corner 3 the top right. Texture v runs downwards, so B's
    // bottom edge has the larger v: 7 of 32 pixels, against 0 at its top.
    EXPECT_FLOAT_EQ(b.corners[0].u, 6.0f / 32);
    EXPECT_FLOAT_EQ(b.corners[0].v, 7.0f / 32);
    EXPECT_FLOAT_EQ(b.corners[3].u, 11.0f / 32);
    EXPECT_FLOAT_EQ(b.corners[3].v, 0);
    // Opacity goes into the alpha channel and leaves the red at 255, so the colour is not
    // premultiplied.
    EXPECT_EQ(b.corners[2].color, Color4B(255, 0, 0, 128));
}

TEST_F(LabelTest, GlyphsTheFontLacksAreSkippedAndReportedOnce) {
    Label* text = label("AxBx");
    EXPECT_EQ(lines(text), std::vector<std::string>{"AB"});
    // A skipped character moves the pen by nothing: 6 + 6 = 12.
    EXPECT_EQ(text->getContentSize().width, 12);
    text->setString("xx");
    // Four misses over two strings give one log line.
    EXPECT_EQ(m_logs.count("has no glyph for U+0078"), 1u);
}

TEST_F(LabelTest, BrokenFontsNameTheFileLineAndKey) {
    struct Case {
        std::string content;
        std::string says;
    };
    const std::string common = "common lineHeight=10 base=8\n";
    const std::string page = "page id=0 file=\"tiny.png\"\n";
    const Case cases[] = {
        {common + page + "char id=65 x=0 width=5 height=7 xoffset=0 yoffset=1 xadvance=6\n",
         "'fonts/bad.fnt' line 3 (char): missing key 'y'"},
        {"common lineHeight=ten base=8\n" + page,
         "line 1 (common): key 'lineHeight' is not a number ('ten')"},
        {page, "missing the 'common' line"},
        {common + "page id=0 file=\"absent.png\"\n", "page 0: TextureCache: cannot load picture"},
        {common + "page id=0 file=\"tiny.png\n", "line 2: unterminated quote"},
        {common + page + "char id=65 x=0 y=0 width=5 height=7 xoffset=0 yoffset=1 xadvance=6 page=1\n",
         "char 65 is on page 1"},
        {std::string("BMF\x03\x01", 5), "is a binary font"},
    };
    for (const Case& c : cases) {
        writeFile("fonts/bad.fnt", c.content);
        // The cases share one file name, so each must be judged by its own message and not by one
        // left from the case before.
        m_logs.clear();
        EXPECT_EQ(Label::createWithBMFont("fonts/bad.fnt", "A"), nullptr) << c.says;
        EXPECT_TRUE(m_logs.contains(c.says)) << (m_logs.lines().empty() ? "no log" : m_logs.lines()[0]);
    }
    m_logs.clear();
    EXPECT_EQ(Label::createWithBMFont("fonts/none.fnt", "A"), nullptr);
    EXPECT_TRUE(m_logs.contains("fonts/none.fnt"));

    // A label keeps its font when a new one fails.
    Label* text = label("AB");
    EXPECT_FALSE(text->setBMFontFilePath("fonts/none.fnt"));
    EXPECT_EQ(text->getBMFontFilePath(), "fonts/tiny.fnt");
    EXPECT_EQ(text->getContentSize().width, 12);
}

} // namespace
} // namespace kite::testing
