/*
 * Saves a navmesh to a single file and loads it back. Write turns the mesh into bytes with
 * Serialize and puts them on disk; Read loads the bytes and passes them to Parse, which checks the
 * header, then the payload checksum, then each tile, and finally builds the mesh. That order
 * matters, because each check makes the reads of the next one valid. Tile buffers belong to a
 * TileList until the mesh takes them, so an early return at any step releases them. Numbers are
 * stored in the machine's own byte order.
 */
#include "platform/navigation/NavMeshFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavTileValidator.h"

namespace fh {

namespace {

// Detour's 32-bit polygon references hold the tile and polygon indices in 22 bits.
constexpr unsigned kRefIndexBits = 22;
// The most grid cells a bake plans (NavMeshBuilder refuses larger grids).
constexpr long long kMaxGridCells = 1 << 20;

// r must be 1 to 63, as shifting a 64-bit value by 64 is undefined.
uint64_t Rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

// Changing either constant changes every checksum, so existing files would be reported as damaged.
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

// The rotation and multiplication make the result depend on the order of the words, not just on
// their values.
uint64_t Mix(uint64_t acc, uint64_t word) { return Rotl(acc + word * kPrime2, 31) * kPrime1; }

// memcpy because p may be unaligned.
uint64_t Load64(const unsigned char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Copies the object's raw bytes, so T must be trivially copyable and free of pointers. Header and
// TileRecord have no padding, so no undefined bytes reach the file.
template <class T>
void Append(std::vector<unsigned char>& out, const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

// Tiles no bake makes (a few nanometres wide, say) would make Detour's tile
// lookup walk billions of grid cells for one query box, and an origin far out
// overflows its float-to-integer cell arithmetic.
bool GridSane(const NavMeshFile::Header& h) {
    // A NaN size fails both comparisons and is refused as well.
    auto size = [](float s) { return s >= NavTileValidator::kMinTileWorld && s <= NavTileValidator::kMaxTileWorld; };
    // Written as a negated <= so that NaN is refused; a plain > would let it through.
    for (float o : h.origin)
        if (!(std::fabs(o) <= NavTileValidator::kMaxCoordinate)) return false;
    return size(h.tileWidth) && size(h.tileHeight);
}

// What every tile of one mesh shares; a mismatch is damage.
struct TileCommon {
    // Height, radius and climb of tile 0, in that order.
    float walkable[3] = {0, 0, 0};
    // Inclusive range of grid cells seen so far.
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Tile buffers read so far; whatever Detour has not taken is freed on the way out.
class TileList {
public:
    struct Tile {
        unsigned char* data = nullptr;  // dtAlloc'd, 4-byte aligned
        int size = 0;
    };
    TileList() = default;
    // A copy would own the same buffers and free them a second time.
    TileList(const TileList&) = delete;
    TileList& operator=(const TileList&) = delete;
    // Entries already handed to the mesh are null, which dtFree ignores.
    ~TileList() {
        for (auto& t : tiles) dtFree(t.data);
    }
    std::vector<Tile> tiles;
    // Starts at 1 so that the power-of-two rounding in Assemble never gets 0.
    int maxPolys = 1;
};

// A checked tile in its place: one layer per cell (bakes make no others), inside
// its cell, walkable for the same agent as the tiles before it.
bool FitsGrid(const NavMeshFile::Header& header, const unsigned char* data, uint32_t index, TileCommon& common,
              std::string& error) {
    // The header is read in place, so Validate must have accepted the buffer first.
    const auto* th = reinterpret_cast<const dtMeshHeader*>(data);
    std::string why;
    if (th->layer != 0) {
        error = fmt::format("navmesh file tile {} is on layer {}; bakes have one layer", index, th->layer);
        return false;
    }
    if (!NavTileValidator::FitsCell(data, header.origin, header.tileWidth, header.tileHeight, why)) {
        error = fmt::format("navmesh file tile {}: {}", index, why);
        return false;
    }
    const float walkable[3] = {th->walkableHeight, th->walkableRadius, th->walkableClimb};
    // Tile 0 seeds the range. Starting from zeros instead would make tiles at x 5 to 7 look 8
    // columns wide rather than 3.
    if (index == 0) {
        std::copy(walkable, walkable + 3, common.walkable);
        common.minX = common.maxX = th->x;
        common.minY = common.maxY = th->y;
        return true;
    }
    // An exact comparison with no tolerance: the slightest difference in a value refuses the file.
    if (!std::equal(walkable, walkable + 3, common.walkable)) {
        error = fmt::format("navmesh file tile {} was baked for another agent than tile 0", index);
        return false;
    }
    common.minX = std::min(common.minX, th->x);
    common.maxX = std::max(common.maxX, th->x);
    common.minY = std::min(common.minY, th->y);
    common.maxY = std::max(common.maxY, th->y);
    return true;
}

// As many grid cells as a bake may plan: a query box clipped to the mesh then
// visits a bounded number of cells.
bool GridSpanSane(const TileCommon& common, std::string& error) {
    // Widened before subtracting, since the difference of two ints can overflow. The + 1 counts
    // both ends: columns 2 to 5 are 4 cells.
    long long cells = (static_cast<long long>(common.maxX) - common.minX + 1) *
                      (static_cast<long long>(common.maxY) - common.minY + 1);
    if (cells <= kMaxGridCells) return true;
    error = fmt::format("navmesh file tiles spread over {} grid cells", cells);
    return false;
}

// Splits the payload into checked tiles; false (and `error`) at the first bad one.
bool ReadTiles(const NavMeshFile::Header& header, const unsigned char* payload, TileList& out, std::string& error) {
    // CheckHeader has already limited tileCount by the payload size, so a corrupt count cannot ask
    // for a huge reservation.
    out.tiles.reserve(header.tileCount);
    TileCommon common;
    size_t at = 0;
    for (uint32_t i = 0; i < header.tileCount; ++i) {
        NavMeshFile::TileRecord record;
        // at never passes payloadSize, so this unsigned subtraction cannot wrap.
        if (header.payloadSize - at < sizeof(record)) {
            error = fmt::format("navmesh file ends inside tile {}", i);
            return false;
        }
        std::memcpy(&record, payload + at, sizeof(record));
        at += sizeof(record);
        // Compared with the bytes that remain rather than by adding to at, so no sum can overflow.
        if (record.dataSize == 0 || record.dataSize % 4 != 0 || record.dataSize > header.payloadSize - at) {
            error = fmt::format("navmesh file tile {} has a size of {} bytes", i, record.dataSize);
            return false;
        }
        // Each tile gets its own dtAlloc buffer because the mesh later releases it with dtFree,
        // which it could not do with a slice of the file.
        auto* data = static_cast<unsigned char*>(dtAlloc(record.dataSize, DT_ALLOC_PERM));
        if (!data) {
            error = "out of memory reading the navmesh file";
            return false;
        }
        std::memcpy(data, payload + at, record.dataSize);
        at += record.dataSize;
        // Listed before it is validated, so the failure returns below still free it.
        out.tiles.push_back({data, static_cast<int>(record.dataSize)});
        std::string why;
        if (!NavTileValidator::Validate(data, record.dataSize, 1 << kRefIndexBits, why)) {
            error = fmt::format("navmesh file tile {}: {}", i, why);
            return false;
        }
        // The position is stored both in the record and in the tile's own header, and the two must
        // agree.
        const auto* th = reinterpret_cast<const dtMeshHeader*>(data);
        if (th->x != record.x || th->y != record.y || th->layer != record.layer) {
            error = fmt::format("navmesh file tile {} is filed at the wrong place", i);
            return false;
        }
        if (!FitsGrid(header, data, i, common, error)) return false;
        out.maxPolys = std::max(out.maxPolys, th->polyCount);
    }
    // Needs the range gathered from all tiles, so it can only run after the loop.
    if (!GridSpanSane(common, error)) return false;
    if (at != header.payloadSize) {
        error = "navmesh file has trailing bytes after its tiles";
        return false;
    }
    return true;
}

// A mesh sized for the tiles, with the tiles handed over to it.
std::unique_ptr<NavMeshData> Assemble(const NavMeshFile::Header& header, TileList& list, std::string& error) {
    dtNavMeshParams params{};
    std::copy(header.origin, header.origin + 3, params.orig);
    params.tileWidth = header.tileWidth;
    params.tileHeight = header.tileHeight;
    params.maxTiles = static_cast<int>(header.tileCount);
    params.maxPolys = static_cast<int>(dtNextPow2(static_cast<unsigned>(list.maxPolys)));
    // The same address budget as in the bake: 600 tiles of up to 500 polygons round up to 1024 and
    // 512, which take 10 + 9 = 19 of the 22 bits.
    unsigned bits = dtIlog2(dtNextPow2(header.tileCount)) + dtIlog2(static_cast<unsigned>(params.maxPolys));
    if (bits > kRefIndexBits) {
        error = fmt::format("navmesh file has {} tiles of up to {} polygons: too many to address", header.tileCount,
                            list.maxPolys);
        return nullptr;
    }
    auto result = NavMeshData::Create(params, error);
    if (!result) return nullptr;
    for (size_t i = 0; i < list.tiles.size(); ++i) {
        std::string why;
        // Taken out of the list before the call, because AddTile frees the buffer on failure and
        // the list would otherwise free it again.
        unsigned char* data = std::exchange(list.tiles[i].data, nullptr);
        // One refused tile fails the whole load; the tiles added so far go away with result.
        if (!result->AddTile(data, list.tiles[i].size, why)) {
            error = fmt::format("navmesh file tile {}: {}", i, why);
            return nullptr;
        }
    }
    // Rebuilds the area table, which the file does not store. The result is ignored, so a mesh
    // with more than 16 area types still loads.
    result->AssignAreaFlags();
    result->inputHash = header.inputHash;
    return result;
}

}  // namespace

uint64_t NavMeshFile::Checksum(const void* bytes, size_t size, uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    // Four independent lanes keep the multiplier busy; a byte-wise loop would
    // dominate the load of a baked city.
    uint64_t lane[4] = {seed + kPrime1 + kPrime2, seed + kPrime2, seed, seed - kPrime1};
    // Works in 32-byte blocks, then 8-byte words, then single bytes: 45 bytes are one block, one
    // word and 5 bytes. Input under 32 bytes skips the lanes' loop.
    size_t i = 0;
    for (; i + 32 <= size; i += 32)
        for (int k = 0; k < 4; ++k) lane[k] = Mix(lane[k], Load64(p + i + 8 * k));
    // Each lane is rotated by a different amount, so swapping the contents of two lanes changes
    // the sum.
    uint64_t h = Rotl(lane[0], 1) + Rotl(lane[1], 7) + Rotl(lane[2], 12) + Rotl(lane[3], 18);
    for (; i + 8 <= size; i += 8) h = Mix(h, Load64(p + i));
    for (; i < size; ++i) h = Mix(h, p[i]);
    // Mixes in the length; the steps after it spread the high bits into the low ones.
    h ^= size;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    return h;
}

// Writes tiles in slot order, each as a record directly followed by its buffer.
std::vector<unsigned char> NavMeshFile::Serialize(const NavMeshData& data) {
    const dtNavMesh& nav = *data.mesh();
    std::vector<unsigned char> payload;
    uint32_t count = 0;
    for (int i = 0; i < nav.getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav.getTile(i);
        // Slots without a tile are skipped, which is why the header stores count and not
        // getMaxTiles().
        if (!tile || !tile->header || !tile->data || tile->dataSize <= 0) continue;
        TileRecord record{tile->header->x, tile->header->y, tile->header->layer,
                          static_cast<uint32_t>(tile->dataSize)};
        Append(payload, record);
        payload.insert(payload.end(), tile->data, tile->data + tile->dataSize);
        ++count;
    }
    // Filled in last, as it needs the tile count, size and checksum of the finished payload.
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.version = kVersion;
    header.headerSize = sizeof(Header);
    header.inputHash = data.inputHash;
    const dtNavMeshParams& params = data.params();
    std::copy(params.orig, params.orig + 3, header.origin);
    header.tileWidth = params.tileWidth;
    header.tileHeight = params.tileHeight;
    header.tileCount = count;
    header.payloadSize = payload.size();
    header.checksum = Checksum(payload.data(), payload.size());
    std::vector<unsigned char> out;
    out.reserve(sizeof(Header) + payload.size());
    Append(out, header);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

bool NavMeshFile::Write(const NavMeshData& data, const std::filesystem::path& file, std::string& error) {
    std::vector<unsigned char> bytes = Serialize(data);
    std::error_code ec;
    // The error code is not checked here: if the folder is missing, opening the temporary file
    // fails and is reported below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    // Appended to the full name, so city.nav becomes city.nav.tmp in the same folder and the
    // rename stays on one file system.
    temp += ".tmp";
    {
        // Lives in its own block so the file is closed before the rename, which Windows can refuse
        // for an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes out buffered bytes so that a full disk shows up in the check below.
        out.flush();
        if (!out) {
            error = fmt::format("cannot write {}", temp.string());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The message is built before the cleanup, because remove overwrites ec.
        error = fmt::format("cannot replace {}: {}", file.string(), ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::unique_ptr<NavMeshData> NavMeshFile::Read(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = fmt::format("cannot read {}: {}", file.string(), ec.message());
        return nullptr;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxFileSize) {
        error = fmt::format("{} is {} bytes, larger than any navmesh", file.string(), size);
        return nullptr;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that shrank after its size was taken.
    if (!in || static_cast<uintmax_t>(in.gcount()) != size) {
        error = fmt::format("cannot read {}", file.string());
        return nullptr;
    }
    return Parse(bytes, error);
}

bool NavMeshFile::CheckHeader(const Header& h, size_t fileSize, std::string& error) {
    if (std::memcmp(h.magic, kMagic, sizeof(kMagic)) != 0) {
        error = "not a navmesh file";
        return false;
    }
    if (h.version != kVersion || h.headerSize != sizeof(Header)) {
        error = fmt::format("navmesh file version {} (header {} bytes); this build reads version {}", h.version,
                            h.headerSize, kVersion);
        return false;
    }
    // Parse has made sure the file holds at least a header, so the subtraction cannot wrap.
    if (h.payloadSize != fileSize - sizeof(Header)) {
        error = fmt::format("navmesh file is {} bytes but its header says {}", fileSize, h.payloadSize + sizeof(Header));
        return false;
    }
    // Each tile needs at least its 16-byte record, so a payload of 1600 bytes can hold no more
    // than 100 tiles. The second limit is what a polygon reference can address.
    if (h.tileCount == 0 || h.tileCount > h.payloadSize / sizeof(TileRecord) ||
        h.tileCount > (1u << kRefIndexBits)) {
        error = fmt::format("navmesh file claims {} tiles", h.tileCount);
        return false;
    }
    if (!GridSane(h)) {
        error = fmt::format("navmesh file has a broken tile grid (origin ({}, {}, {}), tiles {} x {} m)", h.origin[0],
                            h.origin[1], h.origin[2], h.tileWidth, h.tileHeight);
        return false;
    }
    return true;
}

std::unique_ptr<NavMeshData> NavMeshFile::Parse(const std::vector<unsigned char>& bytes, std::string& error) {
    if (bytes.size() < sizeof(Header)) {
        error = fmt::format("navmesh file is only {} bytes", bytes.size());
        return nullptr;
    }
    Header header;
    // Copied out because the byte vector promises no alignment for Header.
    std::memcpy(&header, bytes.data(), sizeof(Header));
    if (!CheckHeader(header, bytes.size(), error)) return nullptr;
    const unsigned char* payload = bytes.data() + sizeof(Header);
    // Reads payloadSize bytes, which is valid only because CheckHeader matched that size to the
    // file.
    if (Checksum(payload, header.payloadSize) != header.checksum) {
        error = "navmesh file is damaged (checksum mismatch)";
        return nullptr;
    }
    TileList tiles;
    if (!ReadTiles(header, payload, tiles, error)) return nullptr;
    return Assemble(header, tiles, error);
}

}  // namespace fh
