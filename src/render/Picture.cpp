/*
 * Turns over, checks, saves and loads four-channel pictures held in memory. The blank check and
 * the writer both refuse a picture whose buffer is shorter than its size calls for, before
 * touching a pixel. Failures in reading and writing come back as false with a message.
 */
#include "render/Picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace fh::render {

void Picture::FlipRows() {
    const size_t row = static_cast<size_t>(width) * 4;
    // The two rows meet in the middle: a height of 5 swaps 0 with 4 and 1 with 3, and leaves row 2
    // alone.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(top * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
}

std::optional<std::string> BlankReason(const Picture& p, int tolerance) {
    if (p.width <= 0 || p.height <= 0 || p.rgba.size() < static_cast<size_t>(p.width) * p.height * 4)
        return "the picture is empty";
    const uint8_t* first = p.rgba.data();
    // Alpha is not compared. With a tolerance of 2 and a first red of 10, a red of 12 still counts
    // as the same, while 13 ends the search.
    for (size_t i = 0; i < p.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(static_cast<int>(p.rgba[i + static_cast<size_t>(c)]) - first[c]) > tolerance)
                return std::nullopt;
    return "every pixel is the same colour (" + std::to_string(first[0]) + ", " + std::to_string(first[1]) + ", " +
           std::to_string(first[2]) + "): nothing was drawn";
}

bool WritePng(const std::filesystem::path& file, const Picture& p, std::string& error) {
    if (p.width <= 0 || p.height <= 0 || p.rgba.size() < static_cast<size_t>(p.width) * p.height * 4) {
        error = "no picture to write";
        return false;
    }
    std::filesystem::path temp = file;
    // The temporary file sits beside the target, so the rename stays within one directory.
    temp += ".part";
    if (!stbi_write_png(temp.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4)) {
        error = "cannot write " + temp.string();
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = "cannot put the picture at " + file.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool ReadPng(const std::filesystem::path& file, Picture& p, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = "cannot read " + file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    p.width = w;
    p.height = h;
    p.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace fh::render
