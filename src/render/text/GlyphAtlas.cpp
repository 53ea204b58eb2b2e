/*
 * Renders a fixed set of code points with stb_truetype into one grey bitmap and answers glyph and
 * kerning queries for text layout. Build picks a width and tries growing heights through Pack,
 * which fills the bitmap and, once everything fits, the tables that Find reads. A table entry
 * holds the glyph's index plus one, so zero can mean absent. Build has to succeed before Find can
 * return real glyphs.
 */
#include "render/text/GlyphAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "render/text/FontFace.h"

namespace fh::render {

namespace {

struct Range {
    uint32_t first;
    uint32_t count;
};
// Printable ASCII, Latin-1, Latin Extended-A, general punctuation, the euro sign
// and the replacement character.
constexpr std::array<Range, 6> kRanges{{{0x20, 95}, {0xA0, 96}, {0x100, 128}, {0x2010, 24}, {0x20AC, 1}, {0xFFFD, 1}}};
constexpr int kMaxBitmap = 4096;

}  // namespace

bool GlyphAtlas::Build(const FontFace& face, int pixelSize, std::string& error) {
    // Kerning reads the face later through this pointer, so the face must outlive the atlas and
    // stay at its address.
    face_ = &face;
    pixelSize_ = std::clamp(pixelSize, 1, kMaxPixelSize);
    scale_ = face.ScaleForEm(static_cast<float>(pixelSize_));
    int a = 0, d = 0, g = 0;
    face.VerticalMetrics(a, d, g);
    ascent_ = std::round(static_cast<float>(a) * scale_);
    descent_ = std::round(static_cast<float>(d) * scale_);
    lineGap_ = std::round(static_cast<float>(g) * scale_);

    // A first guess from the glyphs' count and size, grown until they fit.
    size_t glyphCount = 0;
    for (const Range& r : kRanges) glyphCount += r.count;
    // Estimated pixels per glyph. At 16 px a cell is 18 * 22 * 0.62, about 246 pixels; the 345
    // glyphs need about 84,700, so w doubles from 64 to 512 and the first height tried is 256.
    const double cell = (pixelSize_ + 2.0) * (pixelSize_ * 1.25 + 2.0) * 0.62;
    int w = 64;
    while (static_cast<double>(w) * w < cell * static_cast<double>(glyphCount) && w < kMaxBitmap) w *= 2;
    for (int h = w / 2 < 64 ? 64 : w / 2; h <= kMaxBitmap; h *= 2)
        if (Pack(face, w, h)) return true;
    error = "the glyphs of " + face.file().string() + " at " + std::to_string(pixelSize_) + " px do not fit a " +
            std::to_string(kMaxBitmap) + " px atlas";
    return false;
}

bool GlyphAtlas::Pack(const FontFace& face, int width, int height) {
    bitmap_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    std::vector<stbtt_packedchar> packed;
    size_t total = 0;
    for (const Range& r : kRanges) total += r.count;
    packed.resize(total);
    std::array<stbtt_pack_range, kRanges.size()> ranges{};
    size_t at = 0;
    for (size_t i = 0; i < kRanges.size(); ++i) {
        // STBTT_POINT_SIZE makes stb_truetype scale by the em square instead of the height from
        // ascent to descent.
        ranges[i].font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize_));
        ranges[i].first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
        ranges[i].num_chars = static_cast<int>(kRanges[i].count);
        ranges[i].chardata_for_range = packed.data() + at;
        at += kRanges[i].count;
    }
    stbtt_pack_context pc{};
    if (!stbtt_PackBegin(&pc, bitmap_.data(), width, height, 0, 1, nullptr)) return false;
    int ok = stbtt_PackFontRanges(&pc, face.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    // Ends before the result is tested, so the packer's memory is freed after a failed try too.
    stbtt_PackEnd(&pc);
    if (!ok) return false;
    width_ = width;
    height_ = height;

    glyphs_.clear();
    others_.clear();
    direct_.fill(0);
    size_t index = 0;
    for (const Range& r : kRanges)
        for (uint32_t k = 0; k < r.count; ++k, ++index) {
            float x = 0, y = 0;
            stbtt_aligned_quad q{};
            // x starts at zero for each glyph, so it comes back as the advance alone; the last
            // argument snaps the box to whole pixels.
            stbtt_GetPackedQuad(packed.data(), width, height, static_cast<int>(index), &x, &y, &q, 1);
            // stb_truetype measures y down from the baseline; layout works y up.
            glyphs_.push_back({x, q.x0, -q.y1, q.x1, -q.y0, q.s0, q.t0, q.s1, q.t1});
            uint32_t cp = r.first + k;
            auto slot = static_cast<int32_t>(index + 1);
            if (cp < direct_.size())
                direct_[cp] = slot;
            else
                others_.emplace_back(cp, slot);
        }
    std::sort(others_.begin(), others_.end());
    auto replacement = std::lower_bound(others_.begin(), others_.end(), std::pair<uint32_t, int32_t>{0xFFFD, 0});
    // Packing yields a picture for U+FFFD even when the face lacks it, so the face itself is
    // asked; otherwise '?' stands in.
    bool hasReplacement = face.HasGlyph(0xFFFD) && replacement != others_.end() && replacement->first == 0xFFFD;
    fallback_ = hasReplacement ? replacement->second : direct_['?'];
    return true;
}

const Glyph& GlyphAtlas::Find(uint32_t cp) const {
    static const Glyph kNone{};
    if (glyphs_.empty()) return kNone;
    int32_t slot = 0;
    if (cp < direct_.size()) {
        slot = direct_[cp];
    } else {
        auto it = std::lower_bound(others_.begin(), others_.end(), std::pair<uint32_t, int32_t>{cp, 0});
        if (it != others_.end() && it->first == cp) slot = it->second;
    }
    // Reached by code points outside the ranges, such as 0x7F or 0x4E00.
    if (slot == 0) slot = fallback_;
    if (slot <= 0 || static_cast<size_t>(slot) > glyphs_.size()) return kNone;
    return glyphs_[static_cast<size_t>(slot - 1)];
}

float GlyphAtlas::Kerning(uint32_t left, uint32_t right) const {
    return face_ ? static_cast<float>(face_->Kerning(left, right)) * scale_ : 0.0f;
}

}  // namespace fh::render
