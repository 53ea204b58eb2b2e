// Text layout: wrapping, breaks, anchors and UTF-8; and the real font's atlases.
#include <gtest/gtest.h>

#include <string>

#include "render/text/FontFace.h"
#include "render/text/FontLibrary.h"
#include "render/text/GlyphAtlas.h"
#include "render/text/TextLayout.h"

namespace fh::render {
namespace {

// Every glyph 10 px wide and 10 px of ink, ascent 8, descent -2: easy sums.
class MonoFont final : public GlyphSource {
public:
    MonoFont() : glyph_{10, 0, -2, 10, 8, 0, 0, 1, 1}, space_{10, 0, 0, 0, 0, 0, 0, 0, 0} {}
    const Glyph& Find(uint32_t cp) const override { return cp == ' ' ? space_ : glyph_; }
    float Kerning(uint32_t, uint32_t) const override { return 0; }
    float ascent() const override { return 8; }
    float descent() const override { return -2; }
    float lineGap() const override { return 2; }

private:
    Glyph glyph_, space_;
};

struct WrapCase {
    const char* text;
    float width;
    std::vector<float> lineWidths;
};

TEST(TextLayoutTest, WrapsBetweenWordsBreaksLongWordsAndHonoursNewlines) {
    const WrapCase cases[] = {
        {"aaa bbb", 70, {70}},          // exactly as wide as the rectangle: one line
        {"aaa bbb", 69, {30, 30}},      // a pixel short: the second word wraps
        {"aaa  bbb ccc", 75, {30, 70}}, // spaces at a break go; the rest keeps its spaces
        {"abcdefghij", 40, {40, 40, 20}},  // one word wider than the line breaks inside
        {"ab\ncd\n\nx", 500, {20, 20, 0, 10}},
        {"trailing   ", 500, {80}},     // trailing spaces are not counted
        {"", 100, {}},
    };
    MonoFont font;
    TextLayout layout;
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.text);
        layout.Layout(font, c.text, {0, 0, c.width, 100}, TextAnchor::UpperLeft);
        ASSERT_EQ(layout.lines().size(), c.lineWidths.size());
        for (size_t i = 0; i < c.lineWidths.size(); ++i) EXPECT_FLOAT_EQ(layout.lines()[i].width, c.lineWidths[i]);
    }
}

TEST(TextLayoutTest, TheAnchorPlacesTheBlockInItsRectangle) {
    MonoFont font;
    TextLayout layout;
    const Rect r{100, 200, 100, 50};  // "ab" is 20 wide, one line 8 + 2 high
    struct Case {
        TextAnchor anchor;
        float left, baseline;
    } cases[] = {
        {TextAnchor::UpperLeft, 100, 242},   {TextAnchor::UpperCenter, 140, 242}, {TextAnchor::UpperRight, 180, 242},
        {TextAnchor::MiddleLeft, 100, 222},  {TextAnchor::MiddleCenter, 140, 222}, {TextAnchor::LowerRight, 180, 202},
    };
    for (const Case& c : cases) {
        layout.Layout(font, "ab", r, c.anchor);
        ASSERT_EQ(layout.glyphs().size(), 2u);
        EXPECT_FLOAT_EQ(layout.glyphs()[0].x0, c.left) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(layout.lines()[0].baseline, c.baseline) << static_cast<int>(c.anchor);
    }
    // Two lines: 12 px apart (8 + 2 + the gap of 2), centred as a block.
    layout.Layout(font, "a\nb", r, TextAnchor::MiddleCenter);
    ASSERT_EQ(layout.lines().size(), 2u);
    EXPECT_FLOAT_EQ(layout.lines()[0].baseline - layout.lines()[1].baseline, 12);
    EXPECT_FLOAT_EQ(layout.lines()[0].baseline, 228);
}

TEST(TextLayoutTest, DecodesUtf8AndReplacesBrokenSequences) {
    std::vector<uint32_t> cps;
    TextLayout::Decode("é€a", cps);
    EXPECT_EQ(cps, (std::vector<uint32_t>{0xE9, 0x20AC, 'a'}));
    TextLayout::Decode(std::string("a\xC3") + "b\r\n\xE2\x82", cps);  // cut and bad continuation, a CR
    EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xFFFD, 'b', '\n', 0xFFFD, 0xFFFD}));
}

TEST(GlyphAtlasTest, TheSystemFontBakesAtEachSizeAndFallsBackForMissingGlyphs) {
    FontFace face;
    std::string error;
    ASSERT_TRUE(face.Load(FontLibrary::DefaultRegular(), error)) << error;
    GlyphAtlas small, large;
    ASSERT_TRUE(small.Build(face, 14, error)) << error;
    ASSERT_TRUE(large.Build(face, 64, error)) << error;
    const Glyph& a14 = small.Find('A');
    const Glyph& a64 = large.Find('A');
    EXPECT_GT(a14.x1, a14.x0);
    EXPECT_NEAR(a64.advance / a14.advance, 64.0f / 14.0f, 0.3f);
    EXPECT_GT(large.width() * large.height(), small.width() * small.height());
    EXPECT_GT(small.ascent(), 0);
    EXPECT_LT(small.descent(), 0);
    // Outside every range: the replacement glyph, not an empty one.
    const Glyph& unknown = small.Find(0x4E2D);
    EXPECT_GT(unknown.advance, 0);
    EXPECT_NE(&unknown, &a14);
    EXPECT_EQ(&small.Find(0xE9), &small.Find(0xE9));
    EXPECT_GT(small.Find(0xE9).x1, small.Find(0xE9).x0);  // é is in the font and the atlas
}

TEST(GlyphAtlasTest, AMissingOrBrokenFontFileIsRefusedWithItsName) {
    FontFace face;
    std::string error;
    EXPECT_FALSE(face.Load("/nonexistent/font.ttf", error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    FontLibrary fonts;
    EXPECT_FALSE(fonts.Load("/proc/self/status", "", error));  // not a font
    EXPECT_EQ(fonts.Atlas(false, 12, error), nullptr);
}

TEST(GlyphAtlasTest, TheLibraryKeepsOneAtlasPerFaceAndSizeAndDropsTheOldest) {
    FontLibrary fonts;
    std::string error;
    ASSERT_TRUE(fonts.Load(FontLibrary::DefaultRegular(), FontLibrary::DefaultBold(), error)) << error;
    const auto* a = fonts.Atlas(false, 20, error);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(fonts.Atlas(false, 20, error), a);
    EXPECT_NE(fonts.Atlas(true, 20, error), a);
    const uint64_t first = a->id;
    for (int size = 8; fonts.atlasCount() < FontLibrary::kMaxAtlases; ++size) {
        fonts.NextFrame();
        ASSERT_NE(fonts.Atlas(false, size == 20 ? 99 : size, error), nullptr);
    }
    fonts.NextFrame();
    ASSERT_NE(fonts.Atlas(false, 90, error), nullptr);
    EXPECT_EQ(fonts.atlasCount(), FontLibrary::kMaxAtlases);
    ASSERT_EQ(fonts.dropped().size(), 1u);
    EXPECT_EQ(fonts.dropped()[0], first);
}

}  // namespace
}  // namespace fh::render
