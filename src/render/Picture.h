#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fh::render {

// An RGBA picture, 8 bits a channel, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // Rows read from OpenGL start at the bottom; this turns them over.
    void FlipRows();
    const uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// Why a picture is not worth saving: empty, or every pixel within `tolerance` of
// the first one (a frame that drew nothing, or only a clear colour). Nothing
// when it shows something.
std::optional<std::string> BlankReason(const Picture& picture, int tolerance = 2);

// Writes a PNG through a temporary file renamed into place, so a reader never
// sees half a picture; false with a message when it cannot.
bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string& error);
// Reads a PNG (tests and tools); false with a message when it cannot.
bool ReadPng(const std::filesystem::path& file, Picture& picture, std::string& error);

}  // namespace fh::render
