#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "render/text/GlyphSource.h"

namespace fh::render {

class FontFace;

// The glyphs of one font at one pixel size, rendered into one grey bitmap: Latin
// letters with their accents, the common punctuation and the euro sign.
class GlyphAtlas final : public GlyphSource {
public:
    // Largest size rendered as such; bigger texts scale this one up.
    static constexpr int kMaxPixelSize = 160;

    // False when the glyphs do not fit the largest bitmap (cannot happen below
    // kMaxPixelSize with the ranges above).
    bool Build(const FontFace& face, int pixelSize, std::string& error);

    const Glyph& Find(uint32_t codepoint) const override;
    float Kerning(uint32_t left, uint32_t right) const override;
    float ascent() const override { return ascent_; }
    float descent() const override { return descent_; }
    float lineGap() const override { return lineGap_; }

    int pixelSize() const { return pixelSize_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<unsigned char>& bitmap() const { return bitmap_; }

private:
    bool Pack(const FontFace& face, int width, int height);

    const FontFace* face_ = nullptr;
    int pixelSize_ = 0;
    float scale_ = 1;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> bitmap_;
    std::vector<Glyph> glyphs_;
    std::array<int32_t, 0x180> direct_{};                 // code points below 0x180 to glyph index + 1
    std::vector<std::pair<uint32_t, int32_t>> others_;  // the rest, sorted
    int32_t fallback_ = 0;
};

}  // namespace fh::render
