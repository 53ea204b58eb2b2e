#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fh {

class NavMeshData;

// The baked-navmesh file: a header, then one record and the raw Detour buffer
// per tile. Everything read back is checked (sizes, version, checksum, and every
// tile's internal indices) before Detour gets it, so a damaged file is an error
// and never memory trouble.
class NavMeshFile {
public:
    static constexpr char kMagic[8] = {'F', 'H', 'N', 'A', 'V', 'M', 'S', 'H'};
    static constexpr uint32_t kVersion = 1;
    static constexpr uint64_t kMaxFileSize = uint64_t{1} << 30;

    struct Header {
        char magic[8];
        uint32_t version;
        uint32_t headerSize;
        uint64_t inputHash;  // NavGeometry::Hash of what was baked
        float origin[3];
        float tileWidth;
        float tileHeight;
        uint32_t tileCount;
        uint64_t payloadSize;  // bytes after the header
        uint64_t checksum;     // of the payload
    };
    struct TileRecord {
        int32_t x, y, layer;
        uint32_t dataSize;
    };
    static_assert(sizeof(Header) == 64 && sizeof(TileRecord) == 16, "the file layout is fixed");

    // Writes next to the target and renames, so a crash never leaves half a file.
    static bool Write(const NavMeshData& data, const std::filesystem::path& file, std::string& error);
    static std::unique_ptr<NavMeshData> Read(const std::filesystem::path& file, std::string& error);
    static std::vector<unsigned char> Serialize(const NavMeshData& data);
    static std::unique_ptr<NavMeshData> Parse(const std::vector<unsigned char>& bytes, std::string& error);

    // A fast 64-bit checksum (not cryptographic) of a byte range.
    static uint64_t Checksum(const void* bytes, size_t size, uint64_t seed = 0);

private:
    static bool CheckHeader(const Header& header, size_t fileSize, std::string& error);
};

}  // namespace fh
