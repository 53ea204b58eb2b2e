/*
 * Loads a TrueType file into memory and answers metric, glyph and kerning queries from it. Load
 * must succeed before the metric and glyph queries are used, as they read the parsed font
 * directly.
 */
#include "render/text/FontFace.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fh::render {

namespace {
constexpr uint32_t kFirstAscii = 32, kLastAscii = 126;
constexpr size_t kAsciiCount = kLastAscii - kFirstAscii + 1;
// Beyond this a "font" is not one we would load.
constexpr std::uintmax_t kMaxFontBytes = 64u << 20;
}  // namespace

// Defined here so that the header need not include stb_truetype.
struct FontFace::Info {
    stbtt_fontinfo font{};
};

FontFace::FontFace() : info_(std::make_unique<Info>()) {}
FontFace::~FontFace() = default;

bool FontFace::Load(const std::filesystem::path& file, std::string& error) {
    // Cleared first, so a failed reload leaves the face marked as not loaded.
    loaded_ = false;
    file_ = file;
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "font " + file.string() + " cannot be read: " + ec.message();
        return false;
    }
    if (size == 0 || size > kMaxFontBytes) {
        error = "font " + file.string() + " is not a font (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    // stb_truetype keeps a pointer into these bytes instead of a copy, so data_ must stay
    // unchanged for as long as info_ is used.
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = "font " + file.string() + " cannot be read";
        return false;
    }
    // Index 0 picks the first font of a collection; a negative offset means the bytes are not a
    // font.
    int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_->font, data_.data(), offset)) {
        error = "font " + file.string() + " is not a TrueType font";
        return false;
    }
    kerning_.assign(kAsciiCount * kAsciiCount, 0);
    for (uint32_t a = kFirstAscii; a <= kLastAscii; ++a)
        for (uint32_t b = kFirstAscii; b <= kLastAscii; ++b)
            kerning_[(a - kFirstAscii) * kAsciiCount + (b - kFirstAscii)] = static_cast<int16_t>(
                std::clamp(stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b)), -32768,
                           32767));
    loaded_ = true;
    return true;
}

float FontFace::ScaleForEm(float pixels) const { return stbtt_ScaleForMappingEmToPixels(&info_->font, pixels); }

void FontFace::VerticalMetrics(int& ascent, int& descent, int& lineGap) const {
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &lineGap);
}

// Glyph index 0 is the font's missing-character glyph, so it counts as absent.
bool FontFace::HasGlyph(uint32_t codepoint) const {
    return stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint)) != 0;
}

int FontFace::Kerning(uint32_t left, uint32_t right) const {
    if (left < kFirstAscii || left > kLastAscii || right < kFirstAscii || right > kLastAscii || kerning_.empty())
        return 0;
    // For A (65) before V (86) the index is 33 * 95 + 54 = 3189.
    return kerning_[(left - kFirstAscii) * kAsciiCount + (right - kFirstAscii)];
}

}  // namespace fh::render
