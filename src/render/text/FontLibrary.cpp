/*
 * Keeps a regular and an optional bold face and builds glyph atlases from them on demand, cached
 * by weight and pixel size. When the cache is full, the least recently used atlas makes way.
 */
#include "render/text/FontLibrary.h"

#include <algorithm>

namespace fh::render {

std::filesystem::path FontLibrary::DefaultRegular() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }
std::filesystem::path FontLibrary::DefaultBold() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

bool FontLibrary::Load(const std::filesystem::path& regular, const std::filesystem::path& bold, std::string& error) {
    entries_.clear();
    if (!regular_.Load(regular, error)) return false;
    std::string ignored;
    // A bold face that fails to load is no error; Atlas then serves the regular one.
    haveBold_ = !bold.empty() && bold_.Load(bold, ignored);
    return true;
}

const FontLibrary::Entry* FontLibrary::Atlas(bool bold, int pixelSize, std::string& error) {
    if (!regular_.loaded()) {
        error = "no font is loaded";
        return nullptr;
    }
    // Weight and size are settled before the search, so requests that end up the same share one
    // atlas.
    bold = bold && haveBold_;
    pixelSize = std::clamp(pixelSize, 1, GlyphAtlas::kMaxPixelSize);
    for (auto& e : entries_)
        if (e->bold == bold && e->pixelSize == pixelSize) {
            e->lastUsed = frame_;
            return e.get();
        }
    auto entry = std::make_unique<Entry>();
    if (!entry->atlas.Build(bold ? bold_ : regular_, pixelSize, error)) return nullptr;
    entry->id = nextId_++;
    entry->bold = bold;
    entry->pixelSize = pixelSize;
    entry->lastUsed = frame_;
    if (entries_.size() >= kMaxAtlases) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const auto& a, const auto& b) { return a->lastUsed < b->lastUsed; });
        // One used this frame stays: what was laid out with it is still to be drawn.
        if ((*oldest)->lastUsed != frame_) {
            dropped_.push_back((*oldest)->id);
            entries_.erase(oldest);
        }
    }
    entries_.push_back(std::move(entry));
    // Entries are held by pointer, so this address survives growth of the list, until the entry is
    // dropped or Load clears it.
    return entries_.back().get();
}

}  // namespace fh::render
