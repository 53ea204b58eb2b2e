#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fh::render {

// A TrueType font file in memory, read through stb_truetype.
class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // False, with a message naming the file, when it is missing or not a font.
    bool Load(const std::filesystem::path& file, std::string& error);
    bool loaded() const { return loaded_; }
    const std::filesystem::path& file() const { return file_; }
    const unsigned char* data() const { return data_.data(); }

    // Pixels per font unit for a size given as the em square in pixels.
    float ScaleForEm(float pixels) const;
    // Ascent, descent (negative) and line gap in font units.
    void VerticalMetrics(int& ascent, int& descent, int& lineGap) const;
    bool HasGlyph(uint32_t codepoint) const;
    // Kerning between two printable ASCII characters in font units, from a table
    // made at load (a lookup per pair per frame would cost more than the text);
    // other pairs have none.
    int Kerning(uint32_t left, uint32_t right) const;

private:
    struct Info;
    std::filesystem::path file_;
    std::vector<unsigned char> data_;
    std::unique_ptr<Info> info_;
    std::vector<int16_t> kerning_;  // 95 x 95 printable ASCII pairs
    bool loaded_ = false;
};

}  // namespace fh::render
