#pragma once
#include <cstdint>

namespace fh::render {

// One glyph of a font at one pixel size: its box around the pen on the baseline
// (pixels, y up) and where it sits in its atlas (0..1, t down the bitmap).
struct Glyph {
    float advance = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
};

// What text layout needs of a font at one pixel size.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // The glyph of a code point, or of the replacement mark when the font has none.
    virtual const Glyph& Find(uint32_t codepoint) const = 0;
    // Extra advance between two code points (negative pulls them together).
    virtual float Kerning(uint32_t left, uint32_t right) const = 0;
    virtual float ascent() const = 0;   // above the baseline, positive
    virtual float descent() const = 0;  // below the baseline, negative
    virtual float lineGap() const = 0;
    float lineHeight() const { return ascent() - descent() + lineGap(); }
};

}  // namespace fh::render
