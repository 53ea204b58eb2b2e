#pragma once
#include <cstddef>
#include <string>

namespace fh {

// Checks one Detour tile buffer read from disk before Detour sees it. Detour
// trusts a tile's counts and indices completely (it points into the buffer by
// them and follows polygon, link and tree indices unchecked), so a damaged tile
// would read out of bounds. This walks every count and index it will use.
class NavTileValidator {
public:
    // True when `data` (`size` bytes, 4-byte aligned) is a tile Detour can use
    // safely with at most `maxPolys` polygons; otherwise `error` says what is wrong.
    static bool Validate(const unsigned char* data, size_t size, int maxPolys, std::string& error);

    // Bytes a tile with these header counts occupies, or 0 when the counts are
    // negative or absurd.
    static size_t ExpectedSize(const unsigned char* data, size_t size);

private:
    static bool CheckPolys(const unsigned char* data, std::string& error);
    static bool CheckDetail(const unsigned char* data, std::string& error);
    static bool CheckTree(const unsigned char* data, std::string& error);
    static bool CheckOffMesh(const unsigned char* data, std::string& error);
    static bool CheckFloats(const unsigned char* data, std::string& error);
    static bool CheckBounds(const unsigned char* data, std::string& error);
};

}  // namespace fh
