#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/text/FontFace.h"
#include "render/text/GlyphAtlas.h"

namespace fh::render {

// The UI's fonts and their atlases, one per face and pixel size, made when a size
// is first asked for. The least recently used atlas goes once there are too many
// (a window dragged through many sizes); its id is listed for the drawing side to
// free its texture.
class FontLibrary {
public:
    static constexpr size_t kMaxAtlases = 24;
    static std::filesystem::path DefaultRegular();
    static std::filesystem::path DefaultBold();

    // False, with a message, when the regular face cannot be loaded; a missing bold
    // face falls back to the regular one.
    bool Load(const std::filesystem::path& regular, const std::filesystem::path& bold, std::string& error);

    struct Entry {
        uint64_t id = 0;  // never reused
        bool bold = false;
        int pixelSize = 0;
        uint64_t lastUsed = 0;
        GlyphAtlas atlas;
    };
    // The atlas for a face at a size (clamped to the atlas limit), or null when it
    // cannot be made (the message is logged once by the caller).
    const Entry* Atlas(bool bold, int pixelSize, std::string& error);
    // Marks the start of a frame for the least-recently-used count.
    void NextFrame() { ++frame_; }
    // Ids of atlases dropped since the last call (the list is cleared).
    std::vector<uint64_t>& dropped() { return dropped_; }
    size_t atlasCount() const { return entries_.size(); }

private:
    FontFace regular_;
    FontFace bold_;
    bool haveBold_ = false;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<uint64_t> dropped_;
    uint64_t nextId_ = 1;
    uint64_t frame_ = 0;
};

}  // namespace fh::render
