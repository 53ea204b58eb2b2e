#pragma once
#include <cstddef>
#include <string>

namespace fh {

// Checks one Detour tile buffer read from disk before Detour sees it. Detour
// trusts a tile completely: it points into the buffer by its counts, follows
// polygon, link and tree indices unchecked, assumes every ground polygon has
// height detail, and walks polygons edge by edge in raycasts and local
// boundaries expecting convex polygons that meet their neighbours edge to edge.
// A tile that breaks any of that reads out of bounds, overflows a fixed buffer
// or loops for ever, so each of those properties is checked here.
class NavTileValidator {
public:
    // World coordinates beyond this are damage: float steps there are coarser
    // than a cell, and products of two of them stay far from overflowing.
    static constexpr float kMaxCoordinate = 1.0e6f;
    // The tile sizes a bake can produce (16..1024 cells of 0.05..5 m), with room.
    static constexpr float kMinTileWorld = 0.5f;
    static constexpr float kMaxTileWorld = 10000.0f;

    // True when `data` (`size` bytes, 4-byte aligned) is a tile Detour can use
    // safely with at most `maxPolys` polygons; otherwise `error` says what is wrong.
    static bool Validate(const unsigned char* data, size_t size, int maxPolys, std::string& error);

    // True when a validated tile lies inside its own cell of the mesh grid
    // (`origin`, cells of `tileWidth` x `tileHeight`), where Detour's tile
    // lookup expects it.
    static bool FitsCell(const unsigned char* data, const float origin[3], float tileWidth, float tileHeight,
                         std::string& error);

    // Bytes a tile with these header counts occupies, or 0 when the counts are
    // negative or absurd.
    static size_t ExpectedSize(const unsigned char* data, size_t size);

private:
    static bool CheckPolys(const unsigned char* data, std::string& error);
    static bool CheckShapes(const unsigned char* data, std::string& error);
    static bool CheckNeighbours(const unsigned char* data, std::string& error);
    static bool CheckPortals(const unsigned char* data, std::string& error);
    static bool CheckDetail(const unsigned char* data, std::string& error);
    static bool CheckTree(const unsigned char* data, std::string& error);
    static bool CheckOffMesh(const unsigned char* data, std::string& error);
    static bool CheckFloats(const unsigned char* data, std::string& error);
    static bool CheckBounds(const unsigned char* data, std::string& error);
    static bool CheckVertsInBounds(const unsigned char* data, std::string& error);
};

}  // namespace fh
