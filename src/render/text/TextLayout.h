#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"
#include "render/text/GlyphSource.h"

namespace fh::render {

// A glyph placed on the screen: pixels (origin bottom left) and atlas coordinates.
struct PlacedGlyph {
    float x0, y0, x1, y1;
    float s0, t0, s1, t1;
};

// One laid-out line: its glyphs in the output and its width in pixels.
struct TextLine {
    uint32_t firstGlyph = 0;
    uint32_t glyphCount = 0;
    float width = 0;
    float baseline = 0;
};

// Lays a text out in its rectangle as the UI shows it: lines break at '\n' and
// wrap between words at the rectangle's width (a word wider than the rectangle
// breaks between letters); the block of lines sits in the rectangle by the
// anchor. Lines that do not fit the rectangle's height are still drawn. `scale`
// enlarges the font's own size (texts larger than its atlas). The vectors are
// cleared and reused.
class TextLayout {
public:
    void Layout(const GlyphSource& font, std::string_view utf8, Rect rect, TextAnchor anchor, float scale = 1.0f);

    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
    const std::vector<TextLine>& lines() const { return lines_; }

    // Code points of UTF-8 text; a broken sequence reads as U+FFFD.
    static void Decode(std::string_view utf8, std::vector<uint32_t>& out);

private:
    struct Span {
        size_t begin, end;  // code points [begin, end), trailing spaces excluded from width
        float width;
    };
    void BreakLines(const GlyphSource& font, float maxWidth, float scale);
    float Advance(const GlyphSource& font, size_t i, size_t lineBegin, float scale) const;

    std::vector<uint32_t> codepoints_;
    std::vector<Span> spans_;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<TextLine> lines_;
};

}  // namespace fh::render
