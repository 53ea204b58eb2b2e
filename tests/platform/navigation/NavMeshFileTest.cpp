#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include <DetourNavMesh.h>

#include "NavFixture.h"
#include "platform/navigation/NavMeshFile.h"

namespace fh::test {
namespace {

std::vector<unsigned char> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

NavMeshFile::Header& HeaderOf(std::vector<unsigned char>& bytes) {
    return *reinterpret_cast<NavMeshFile::Header*>(bytes.data());
}

// The first tile's Detour buffer inside a file image.
unsigned char* FirstTile(std::vector<unsigned char>& bytes) {
    return bytes.data() + sizeof(NavMeshFile::Header) + sizeof(NavMeshFile::TileRecord);
}

// Keeps a hand-made change past the checksum, so the tile checks must catch it.
void Reseal(std::vector<unsigned char>& bytes) {
    HeaderOf(bytes).checksum =
        NavMeshFile::Checksum(bytes.data() + sizeof(NavMeshFile::Header), bytes.size() - sizeof(NavMeshFile::Header));
}

class NavMeshFileTest : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        BuildWalledGround();
        ASSERT_TRUE(nav->BakeNow(scene()));
        file = dataDir() / "walled.navmesh";
        ASSERT_TRUE(nav->Save(file));
        ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, baked));
    }
    const Vector3 from{-6, 0, 5}, to{6, 0, 5};
    std::filesystem::path file;
    NavMeshPath baked;
};

TEST_F(NavMeshFileTest, RoundTripAnswersLikeTheBake) {
    int tiles = nav->data()->tileCount();
    nav->Clear();
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    ASSERT_TRUE(nav->Load(file));
    EXPECT_EQ(nav->data()->tileCount(), tiles);
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    ASSERT_EQ(path.corners.size(), baked.corners.size());
    for (size_t i = 0; i < path.corners.size(); ++i)
        EXPECT_LT(Vector3::Distance(path.corners[i], baked.corners[i]), 1e-4f) << "corner " << i;
}

struct Damage {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> apply;
    const char* reason;  // part of the logged error
};

class NavMeshDamagedFileTest : public NavMeshFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(NavMeshDamagedFileTest, IsRejectedAndTheCurrentNavmeshStays) {
    std::vector<unsigned char> bytes = ReadAll(file);
    GetParam().apply(bytes);
    WriteAll(file, bytes);
    EXPECT_FALSE(nav->Load(file));
    EXPECT_TRUE(Logged("NavMesh: cannot load"));
    EXPECT_TRUE(Logged(GetParam().reason)) << "expected a line with: " << GetParam().reason;
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path)) << "the baked navmesh is not lost";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshDamagedFileTest,
    ::testing::Values(
        Damage{"Empty", [](auto& b) { b.clear(); }, "only 0 bytes"},
        Damage{"CutInHalf", [](auto& b) { b.resize(b.size() / 2); }, "but its header says"},
        Damage{"OneByteShort", [](auto& b) { b.pop_back(); }, "but its header says"},
        Damage{"TrailingBytes", [](auto& b) { b.insert(b.end(), 8, 0); }, "but its header says"},
        Damage{"WrongMagic", [](auto& b) { b[0] = 'X'; }, "not a navmesh file"},
        Damage{"NewerVersion", [](auto& b) { HeaderOf(b).version = 99; }, "this build reads version 1"},
        Damage{"FlippedPayloadByte", [](auto& b) { b[b.size() / 2] ^= 0x40; }, "checksum mismatch"},
        Damage{"HugeTileCount",
               [](auto& b) {
                   HeaderOf(b).tileCount = 0x7fffffff;
                   Reseal(b);
               },
               "claims 2147483647 tiles"},
        Damage{"TileSizeBeyondFile",
               [](auto& b) {
                   reinterpret_cast<NavMeshFile::TileRecord*>(b.data() + sizeof(NavMeshFile::Header))->dataSize =
                       0x7ffffff0;
                   Reseal(b);
               },
               "has a size of"},
        Damage{"PolygonCountBeyondTile",
               [](auto& b) {
                   reinterpret_cast<dtMeshHeader*>(FirstTile(b))->polyCount += 1000;
                   Reseal(b);
               },
               "but its counts need"},
        Damage{"PolygonVertexOutOfRange",
               [](auto& b) {
                   unsigned char* tile = FirstTile(b);
                   auto* h = reinterpret_cast<dtMeshHeader*>(tile);
                   size_t polys = ((sizeof(dtMeshHeader) + 3) & ~size_t{3}) + ((12 * size_t(h->vertCount) + 3) & ~size_t{3});
                   reinterpret_cast<dtPoly*>(tile + polys)->verts[0] = 0xfffe;
                   Reseal(b);
               },
               "uses vertex 65534"},
        Damage{"TreeIndexOutOfRange",
               [](auto& b) {
                   unsigned char* tile = FirstTile(b);
                   auto* h = reinterpret_cast<dtMeshHeader*>(tile);
                   ASSERT_GT(h->bvNodeCount, 0);
                   size_t size = reinterpret_cast<NavMeshFile::TileRecord*>(b.data() + sizeof(NavMeshFile::Header))->dataSize;
                   // The tree sits just before the (absent) off-mesh connections, at the end.
                   auto* nodes = reinterpret_cast<dtBVNode*>(tile + size - sizeof(dtBVNode) * size_t(h->bvNodeCount));
                   nodes[0].i = -1000000;
                   Reseal(b);
               },
               "bounding-volume node 0 points outside"},
        Damage{"TileBoundsInsideOut",
               [](auto& b) {
                   auto* h = reinterpret_cast<dtMeshHeader*>(FirstTile(b));
                   std::swap(h->bmin[0], h->bmax[0]);
                   Reseal(b);
               },
               "tile bounds or their bounding-volume scale are damaged"},
        Damage{"TreeScalePastSixteenBits",
               [](auto& b) {
                   reinterpret_cast<dtMeshHeader*>(FirstTile(b))->bvQuantFactor = 1e6f;
                   Reseal(b);
               },
               "tile bounds or their bounding-volume scale are damaged"},
        Damage{"TileCoordinateAtTheIntegerLimit",
               [](auto& b) {
                   reinterpret_cast<dtMeshHeader*>(FirstTile(b))->x = std::numeric_limits<int>::max();
                   reinterpret_cast<NavMeshFile::TileRecord*>(b.data() + sizeof(NavMeshFile::Header))->x =
                       std::numeric_limits<int>::max();
                   Reseal(b);
               },
               "tile coordinates (2147483647"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshFileTest, MissingFileIsAnError) {
    EXPECT_FALSE(nav->Load(dataDir() / "nope.navmesh"));
    EXPECT_TRUE(Logged("cannot load"));
    EXPECT_TRUE(nav->hasNavMesh());
}

TEST_F(NavMeshFileTest, SavingWithoutANavmeshIsAnError) {
    nav->Clear();
    EXPECT_FALSE(nav->Save(dataDir() / "empty.navmesh"));
    EXPECT_TRUE(Logged("nothing to save"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "empty.navmesh"));
}

}  // namespace
}  // namespace fh::test
