/*
 * Turns UTF-8 text into positioned glyph quads, with y up. Layout runs three steps over shared
 * vectors: Decode fills the code points, BreakLines cuts them into spans with measured widths, and
 * a last loop walks each span to place its glyphs. The measuring in Advance and the placing in
 * that loop apply the same space and kerning rules; change one without the other and aligned lines
 * drift from their widths.
 */
#include "render/text/TextLayout.h"

#include <cmath>

namespace fh::render {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;
constexpr float kSlack = 0.01f;  // a line exactly as wide as the rectangle still fits

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t'; }

enum class Column { Left, Centre, Right };
enum class Row { Upper, Middle, Lower };

Column ColumnOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return Column::Left;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return Column::Right;
        default: return Column::Centre;
    }
}

Row RowOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return Row::Upper;
        case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return Row::Lower;
        default: return Row::Middle;
    }
}

}  // namespace

void TextLayout::Decode(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        auto byte = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of continuation bytes, or -1 for a byte that
        // cannot start a sequence. 0xC3 0xA9 gives 1, then 3 << 6 | 0x29 = 0xE9.
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? byte : byte & (0x3Fu >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = cp << 6 | (next & 0x3Fu);
        }
        if (!ok) {
            out.push_back(kReplacement);
            // Skips one byte, not the whole sequence, so a good character after the break
            // survives: E2 82 41 reads as two U+FFFD and 'A'.
            ++i;
            continue;
        }
        if (cp != '\r') out.push_back(cp);  // a line break is its '\n'
        i += static_cast<size_t>(extra) + 1;
    }
}

float TextLayout::Advance(const GlyphSource& font, size_t i, size_t lineBegin, float scale) const {
    uint32_t cp = IsSpace(codepoints_[i]) ? ' ' : codepoints_[i];
    float a = font.Find(cp).advance;
    // The first glyph of a line has no left neighbour, so kerning across a break is left out.
    if (i > lineBegin) a += font.Kerning(codepoints_[i - 1], cp);
    return a * scale;
}

void TextLayout::BreakLines(const GlyphSource& font, float maxWidth, float scale) {
    spans_.clear();
    const size_t n = codepoints_.size();
    const bool wraps = maxWidth > 0;
    size_t begin = 0;
    float width = 0;   // pen position after the glyphs so far, spaces included
    float ink = 0;     // the same up to the last glyph that is not a space
    size_t gap = SIZE_MAX;  // the first space of the last run of spaces in this line
    float inkAtGap = 0;
    for (size_t i = 0; i < n; ++i) {
        uint32_t cp = codepoints_[i];
        if (cp == '\n') {
            spans_.push_back({begin, i, ink});
            begin = i + 1;
            width = ink = 0;
            gap = SIZE_MAX;
            continue;
        }
        float adv = Advance(font, i, begin, scale);
        if (IsSpace(cp)) {
            // A run of spaces is one break point, remembered at its first space with the ink width
            // before it, so trailing spaces do not shift the alignment.
            if (i == begin || !IsSpace(codepoints_[i - 1])) {
                gap = i;
                inkAtGap = ink;
            }
            width += adv;
            continue;
        }
        if (wraps && width + adv > maxWidth + kSlack && i > begin) {
            // With 10 px glyphs and no kerning, "aa bb" in 40 px overflows at the last b: the span
            // is [0, 2) with width 20, and the next line starts at index 3. A gap at the line's
            // own start is ignored, since breaking there would give an empty line.
            if (gap != SIZE_MAX && gap > begin) {
                spans_.push_back({begin, gap, inkAtGap});
                size_t next = gap;
                while (next < n && IsSpace(codepoints_[next])) ++next;
                begin = next;
            } else {
                spans_.push_back({begin, i, ink});  // one word wider than the line: break inside it
                begin = i;
            }
            gap = SIZE_MAX;
            // The glyphs from begin to i now belong to the new line; they are measured again
            // because the first of them lost its kerning.
            width = 0;
            for (size_t k = begin; k < i; ++k) width += Advance(font, k, begin, scale);
            adv = Advance(font, i, begin, scale);
        }
        width += adv;
        ink = width;
    }
    // Added even when empty, so text ending in '\n' gets a blank last line and Layout can subtract
    // one from the span count.
    spans_.push_back({begin, n, ink});
}

void TextLayout::Layout(const GlyphSource& font, std::string_view utf8, Rect rect, TextAnchor anchor, float scale) {
    glyphs_.clear();
    lines_.clear();
    Decode(utf8, codepoints_);
    if (codepoints_.empty()) return;
    BreakLines(font, rect.width, scale);

    const float lineHeight = font.lineHeight() * scale;
    const float ascent = font.ascent() * scale;
    // Runs from the first line's ascent to the last line's descent. With ascent 12, descent -4 and
    // gap 2, two lines take 16 + 18 = 34; centred in a height of 100 from y 0, top is 67 and the
    // baselines are 55 and 37.
    const float block = ascent - font.descent() * scale + lineHeight * static_cast<float>(spans_.size() - 1);
    float top = 0;
    switch (RowOf(anchor)) {
        case Row::Upper: top = rect.y + rect.height; break;
        case Row::Middle: top = rect.y + (rect.height + block) * 0.5f; break;
        case Row::Lower: top = rect.y + block; break;
    }
    const Column column = ColumnOf(anchor);
    for (size_t li = 0; li < spans_.size(); ++li) {
        const Span& span = spans_[li];
        float baseline = std::round(top - ascent - lineHeight * static_cast<float>(li));
        float x = column == Column::Left    ? rect.x
                  : column == Column::Right ? rect.x + rect.width - span.width
                                            : rect.x + (rect.width - span.width) * 0.5f;
        float pen = std::round(x);
        TextLine line{static_cast<uint32_t>(glyphs_.size()), 0, span.width, baseline};
        for (size_t i = span.begin; i < span.end; ++i) {
            uint32_t cp = IsSpace(codepoints_[i]) ? ' ' : codepoints_[i];
            if (i > span.begin) pen += font.Kerning(codepoints_[i - 1], cp) * scale;
            const Glyph& g = font.Find(cp);
            // A glyph with an empty box moves the pen but adds no quad.
            if (g.x1 > g.x0 && g.y1 > g.y0)
                glyphs_.push_back({pen + g.x0 * scale, baseline + g.y0 * scale, pen + g.x1 * scale,
                                   baseline + g.y1 * scale, g.s0, g.t0, g.s1, g.t1});
            pen += g.advance * scale;
        }
        line.glyphCount = static_cast<uint32_t>(glyphs_.size()) - line.firstGlyph;
        lines_.push_back(line);
    }
}

}  // namespace fh::render
