/*
 * Checks that a navmesh written to disk answers like the one it came from, and that a damaged file
 * is refused with a named reason while the navmesh in use survives. A fixture bakes and saves a
 * walled ground; the damage cases read that file into a byte vector, patch it in place through
 * views over its header, tile records and Detour arrays, recompute the checksum where a later
 * check is the target, and load the result. Stored files go through the loader directly and as a
 * scene's baked file, followed by queries and walking agents. The last group bakes unusual
 * geometry and settings and reads each result back, to show that the loader accepts what the baker
 * produces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <fmt/format.h>

#include "NavFixture.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshFile.h"

namespace fh::test {
namespace {

// Binary mode keeps line-end translation from altering bytes. A file that cannot be opened gives
// an empty vector, not an error, so a missing file shows up only in what the caller does next.
std::vector<unsigned char> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    // The old contents are dropped on opening, so an image that a case made shorter really gives a
    // shorter file, with no tail of the old one behind it.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The reference points into the vector's own storage: it needs at least a header's worth of bytes
// and dies when the vector grows or reallocates.
NavMeshFile::Header& HeaderOf(std::vector<unsigned char>& bytes) {
    return *reinterpret_cast<NavMeshFile::Header*>(bytes.data());
}

// The first tile's Detour buffer inside a file image.
unsigned char* FirstTile(std::vector<unsigned char>& bytes) {
    // A file is one header, then for each tile a record followed by its Detour data, so the first
    // tile's data begins after one of each.
    return bytes.data() + sizeof(NavMeshFile::Header) + sizeof(NavMeshFile::TileRecord);
}

// The arrays of one Detour tile inside a file image, laid out as Detour splits them.
struct TileView {
    // Walks the arrays in Detour's order (vertices, polygons, links, detail meshes, detail
    // vertices, detail triangles) using the counts in the tile's own header. Build the view before
    // changing a count, or the pointers after that array land in the wrong place.
    explicit TileView(unsigned char* tile) : base(tile), h(reinterpret_cast<dtMeshHeader*>(tile)) {
        size_t at = Align(sizeof(dtMeshHeader));
        verts = reinterpret_cast<float*>(base + at);
        at += Align(12 * size_t(h->vertCount));
        polys = reinterpret_cast<dtPoly*>(base + at);
        at += Align(sizeof(dtPoly) * size_t(h->polyCount));
        // Links take up room in the data, but Detour fills them in when a tile is added, so they
        // are stepped over without a pointer being kept.
        at += Align(sizeof(dtLink) * size_t(h->maxLinkCount));
        details = reinterpret_cast<dtPolyDetail*>(base + at);
        at += Align(sizeof(dtPolyDetail) * size_t(h->detailMeshCount));
        detailVerts = reinterpret_cast<float*>(base + at);
        at += Align(12 * size_t(h->detailVertCount));
        detailTris = base + at;
    }
    // Rounds up to a multiple of four: 100 stays 100, while 101 becomes 104. Each array's size is
    // rounded by itself, before it is added to the offset.
    static size_t Align(size_t n) { return (n + 3) & ~size_t{3}; }
    // Points at the x, y, z of the shared vertex, not at a copy for this polygon, so moving a
    // corner also moves it for each neighbour that uses the same vertex.
    float* Vertex(int poly, int corner) { return verts + 3 * size_t(polys[poly].verts[corner]); }
    // Every float of the tile that is a world x (k = 0) or z (k = 2) coordinate.
    void Shift(int k, float by) {
        // Bounds and vertices have to move together, or the tile would fail the check that its
        // vertices lie within its bounds. The bounding-volume nodes are stored relative to bmin
        // and stay right as they are.
        h->bmin[k] += by;
        h->bmax[k] += by;
        for (int i = 0; i < h->vertCount; ++i) verts[3 * i + k] += by;
        for (int i = 0; i < h->detailVertCount; ++i) detailVerts[3 * i + k] += by;
    }
    unsigned char* base;
    dtMeshHeader* h;
    float* verts;
    dtPoly* polys;
    dtPolyDetail* details;
    float* detailVerts;
    unsigned char* detailTris;
};

// The offset counts from the start of the file; sizeof(Header) gives the first record.
NavMeshFile::TileRecord* RecordAt(std::vector<unsigned char>& bytes, size_t offset) {
    return reinterpret_cast<NavMeshFile::TileRecord*>(bytes.data() + offset);
}

// Calls `visit` with each tile of a file image until it returns true.
void ForEachTile(std::vector<unsigned char>& bytes,
                 const std::function<bool(NavMeshFile::TileRecord&, TileView&)>& visit) {
    size_t at = sizeof(NavMeshFile::Header);
    // The step to the next tile reads dataSize after the visit, so a visitor that wants to go on
    // must leave that field alone. The data size excludes the record, which is added separately.
    for (uint32_t i = 0; i < HeaderOf(bytes).tileCount; ++i) {
        NavMeshFile::TileRecord* record = RecordAt(bytes, at);
        TileView tile(bytes.data() + at + sizeof(NavMeshFile::TileRecord));
        if (visit(*record, tile)) return;
        at += sizeof(NavMeshFile::TileRecord) + record->dataSize;
    }
    // Reached when no visitor accepted a tile. Without this failure the image would be loaded
    // undamaged, and the test would complain about the loader instead of the case.
    ADD_FAILURE() << "no tile of the test level has what the damage needs";
}

// The first ground polygon edge whose neighbour satisfies `wanted`; calls `damage` on it.
void DamageEdge(std::vector<unsigned char>& bytes, const std::function<bool(unsigned short)>& wanted,
                const std::function<void(TileView&, int poly, int edge)>& damage) {
    ForEachTile(bytes, [&](NavMeshFile::TileRecord&, TileView& tile) {
        // Polygons from offMeshBase on are off-mesh connections, which have no ground edges to
        // damage.
        for (int p = 0; p < tile.h->offMeshBase; ++p)
            for (int e = 0; e < tile.polys[p].vertCount; ++e)
                if (wanted(tile.polys[p].neis[e])) {
                    // Returning true ends the walk over the tiles as well, so exactly one edge in
                    // the whole file is changed.
                    damage(tile, p, e);
                    return true;
                }
        return false;
    });
}

// Detour's code for an edge's neighbour: 0 is a plain border, a value with DT_EXT_LINK set leads
// to another tile and holds the side in its low bits, and anything else is the index of a polygon
// in the same tile plus one.
bool Internal(unsigned short nei) { return nei != 0 && !(nei & DT_EXT_LINK); }
bool Portal(unsigned short nei) { return (nei & DT_EXT_LINK) != 0; }

// Keeps a hand-made change past the checksum, so the tile checks must catch it.
void Reseal(std::vector<unsigned char>& bytes) {
    // The sum covers what follows the header, not the header itself, so a change to header fields
    // alone leaves the stored value correct.
    HeaderOf(bytes).checksum =
        NavMeshFile::Checksum(bytes.data() + sizeof(NavMeshFile::Header), bytes.size() - sizeof(NavMeshFile::Header));
}

// Each test starts with the walled ground baked in memory, the same navmesh saved to a file, and a
// reference path across it for comparison.
class NavMeshFileTest : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        BuildWalledGround();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a
        // missing bake or file.
        ASSERT_TRUE(nav->BakeNow(scene()));
        file = dataDir() / "walled.navmesh";
        ASSERT_TRUE(nav->Save(file));
        ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, baked));
    }
    // The points lie on either side of the wall, so the path between them bends and has inner
    // corners to compare, not just its two ends.
    const Vector3 from{-6, 0, 5}, to{6, 0, 5};
    std::filesystem::path file;
    NavMeshPath baked;
};

TEST_F(NavMeshFileTest, RoundTripAnswersLikeTheBake) {
    int tiles = nav->data()->tileCount();
    nav->Clear();
    NavMeshPath path;
    // Shows that the baked data is really gone; otherwise the path found after Load might still
    // come from the bake.
    EXPECT_FALSE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    ASSERT_TRUE(nav->Load(file));
    EXPECT_EQ(nav->data()->tileCount(), tiles);
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    // Fatal on purpose: the loop below indexes both corner lists with one counter.
    ASSERT_EQ(path.corners.size(), baked.corners.size());
    for (size_t i = 0; i < path.corners.size(); ++i)
        EXPECT_LT(Vector3::Distance(path.corners[i], baked.corners[i]), 1e-4f) << "corner " << i;
}

// One way to break a saved file. The change is made in place and may alter the image's length; the
// expected text ties the case to one particular check, so being refused for some other reason
// fails the test.
struct Damage {
    // Used as the test's name suffix, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::function<void(std::vector<unsigned char>&)> apply;
    const char* reason;  // part of the logged error
};

class NavMeshDamagedFileTest : public NavMeshFileTest, public ::testing::WithParamInterface<Damage> {};

// The fixture's bake stays in memory while its file is overwritten with the damaged image. A
// refused load must therefore leave a navmesh that still answers the last path query.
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

// The cases up to FlippedPayloadByte leave the stored checksum alone, as they aim at the length,
// the magic, the version and the checksum itself. Those after it reseal the image, so the refusal
// has to come from the check whose text they name.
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
                   // The largest signed 32-bit number, 2147483647, which the expected message
                   // repeats.
                   HeaderOf(b).tileCount = 0x7fffffff;
                   Reseal(b);
               },
               "claims 2147483647 tiles"},
        Damage{"TileSizeBeyondFile",
               [](auto& b) {
                   // 15 below the signed 32-bit limit, so the size is positive whether it is read
                   // as signed or unsigned.
                   reinterpret_cast<NavMeshFile::TileRecord*>(b.data() + sizeof(NavMeshFile::Header))->dataSize =
                       0x7ffffff0;
                   Reseal(b);
               },
               "has a size of"},
        Damage{"PolygonCountBeyondTile",
               [](auto& b) {
                   // The tile's recorded size stays the same, so the room its counts ask for no
                   // longer matches the room it has.
                   reinterpret_cast<dtMeshHeader*>(FirstTile(b))->polyCount += 1000;
                   Reseal(b);
               },
               "but its counts need"},
        Damage{"PolygonVertexOutOfRange",
               [](auto& b) {
                   unsigned char* tile = FirstTile(b);
                   auto* h = reinterpret_cast<dtMeshHeader*>(tile);
                   // Polygons follow the tile header and the vertices of 12 bytes each, both
                   // rounded up to four bytes.
                   size_t polys = ((sizeof(dtMeshHeader) + 3) & ~size_t{3}) + ((12 * size_t(h->vertCount) + 3) & ~size_t{3});
                   // 0xfffe is 65534, the vertex number the expected message names.
                   reinterpret_cast<dtPoly*>(tile + polys)->verts[0] = 0xfffe;
                   Reseal(b);
               },
               "uses vertex 65534"},
        Damage{"TreeIndexOutOfRange",
               [](auto& b) {
                   unsigned char* tile = FirstTile(b);
                   auto* h = reinterpret_cast<dtMeshHeader*>(tile);
                   // With no nodes, the pointer below would stand at the tile's end and the write
                   // to nodes[0] would go past it. The assertion returns from this lambda only,
                   // not from the test.
                   ASSERT_GT(h->bvNodeCount, 0);
                   size_t size = reinterpret_cast<NavMeshFile::TileRecord*>(b.data() + sizeof(NavMeshFile::Header))->dataSize;
                   // The tree sits just before the (absent) off-mesh connections, at the end.
                   auto* nodes = reinterpret_cast<dtBVNode*>(tile + size - sizeof(dtBVNode) * size_t(h->bvNodeCount));
                   // A negative index marks an inner node and tells Detour how many nodes to skip
                   // when the box misses, so this one would send the walk a million nodes ahead,
                   // far outside the tree.
                   nodes[0].i = -1000000;
                   Reseal(b);
               },
               "bounding-volume node 0 points outside"},
        Damage{"TileBoundsInsideOut",
               [](auto& b) {
                   auto* h = reinterpret_cast<dtMeshHeader*>(FirstTile(b));
                   // The smallest x now lies above the largest, leaving a box that contains
                   // nothing.
                   std::swap(h->bmin[0], h->bmax[0]);
                   Reseal(b);
               },
               "tile bounds or their bounding-volume scale are damaged"},
        Damage{"TreeScalePastSixteenBits",
               [](auto& b) {
                   // Node boxes are 16-bit steps from the tile's corner. At a million steps a
                   // metre, 65535 steps reach only about 0.066 m, so the tile's own size would no
                   // longer fit.
                   reinterpret_cast<dtMeshHeader*>(FirstTile(b))->bvQuantFactor = 1e6f;
                   Reseal(b);
               },
               "tile bounds or their bounding-volume scale are damaged"},
        Damage{"TileCoordinateAtTheIntegerLimit",
               [](auto& b) {
                   // The coordinate is kept both in the tile header and in the record. Both change
                   // together, so comparing the two cannot be what refuses the file.
                   reinterpret_cast<dtMeshHeader*>(FirstTile(b))->x = std::numeric_limits<int>::max();
                   reinterpret_cast<NavMeshFile::TileRecord*>(b.data() + sizeof(NavMeshFile::Header))->x =
                       std::numeric_limits<int>::max();
                   Reseal(b);
               },
               "tile coordinates (2147483647"},
        // What fuzzing found getting past the checks into Detour, each as a class.
        Damage{"VertexFarOutsideItsTile",
               [](auto& b) {
                   // Index 2 is the z of vertex 0. The value is finite, so a test for NaN or
                   // infinity alone would let it through.
                   TileView(FirstTile(b)).verts[2] = 4.36e24f;
                   Reseal(b);
               },
               "vertex 0 lies outside the tile's bounds"},
        Damage{"VertexJustPastTheSlack",
               [](auto& b) {
                   TileView tile(FirstTile(b));
                   // Index 1 is the height of vertex 0, put 0.06 above the tile's top. The case
                   // holds the tolerance down to less than that.
                   tile.verts[1] = tile.h->bmax[1] + 0.06f;
                   Reseal(b);
               },
               "vertex 0 lies outside the tile's bounds"},
        Damage{"PolygonWithoutDetailTriangles",
               [](auto& b) {
                   // Detail mesh 0 belongs to polygon 0, which keeps its outline but loses the
                   // triangles that give its surface.
                   TileView(FirstTile(b)).details[0].triCount = 0;
                   Reseal(b);
               },
               "polygon 0 has no detail triangles on its border"},
        Damage{"DetailWithoutBorderEdges",
               [](auto& b) {
                   TileView tile(FirstTile(b));
                   // A detail triangle takes four bytes: three vertex numbers and a byte of edge
                   // flags. With triBase 5, the first flag byte is at 4 * 5 + 3 = 23. Clearing the
                   // flags keeps the triangles but marks none of their edges as lying on the
                   // polygon's border.
                   for (unsigned t = 0; t < tile.details[0].triCount; ++t)
                       tile.detailTris[4 * (tile.details[0].triBase + t) + 3] = 0;
                   Reseal(b);
               },
               "polygon 0 has no detail triangles on its border"},
        Damage{"PolygonTurnedInsideOut",
               [](auto& b) {
                   // Reversing the corners flips the winding, so the signed area changes sign
                   // although the shape is the same.
                   dtPoly& p = TileView(FirstTile(b)).polys[0];
                   std::reverse(p.verts, p.verts + p.vertCount);
                   Reseal(b);
               },
               "polygon 0 is not convex or has no area"},
        Damage{"PolygonCornerPulledInward",
               [](auto& b) {
                   TileView tile(FirstTile(b));
                   float* a = tile.Vertex(0, 0);
                   float* c = tile.Vertex(0, 2);
                   // Corner 1 moved onto the far side of the diagonal 0-2.
                   float* m = tile.Vertex(0, 1);
                   // The new place is the middle of the diagonal plus a fifth of the way from the
                   // old corner to that middle. With a = (0, 0), c = (4, 0) and m = (2, 3) in x
                   // and z, it becomes (2, -0.6), just across the line. Height is left alone.
                   for (int k : {0, 2}) m[k] = a[k] + (c[k] - a[k]) * 0.5f + (a[k] + c[k] - 2 * m[k]) * 0.1f;
                   Reseal(b);
               },
               "is not convex or has no area"},
        Damage{"NeighbourThatDoesNotLinkBack",
               [](auto& b) {
                   // A polygon named as its own neighbour: a link round in a circle.
                   DamageEdge(b, Internal, [](TileView& tile, int p, int e) {
                       // Neighbours are stored as index plus one, so p + 1 names polygon p itself:
                       // for polygon 4 the entry becomes 5.
                       tile.polys[p].neis[e] = static_cast<unsigned short>(p + 1);
                   });
                   Reseal(b);
               },
               "do not share the edge they name"},
        Damage{"NeighbourAcrossTheWrongEdge",
               [](auto& b) {
                   DamageEdge(b, Internal, [](TileView& tile, int p, int e) {
                       dtPoly& poly = tile.polys[p];
                       // Wraps at the last corner: in a polygon of five, edge 4 trades entries
                       // with edge 0. Both neighbours are still named, but each across an edge it
                       // does not share.
                       int next = (e + 1) % poly.vertCount;
                       std::swap(poly.neis[e], poly.neis[next]);
                   });
                   Reseal(b);
               },
               "do not share the edge they name"},
        Damage{"PortalLeadingToTheWrongSide",
               [](auto& b) {
                   DamageEdge(b, Portal, [](TileView& tile, int p, int e) {
                       unsigned short& nei = tile.polys[p].neis[e];
                       // Sides run from 0 to 7 around the tile, so adding 4 gives the opposite
                       // one: 2 becomes 6, and 6 becomes 10 & 7 = 2. The flag stays set, so the
                       // edge is still a portal.
                       nei = static_cast<unsigned short>(DT_EXT_LINK | (((nei & 0xff) + 4) & 7));
                   });
                   Reseal(b);
               },
               "portal edge off the tile border"},
        Damage{"PortalToADiagonalTile",
               [](auto& b) {
                   DamageEdge(b, Portal, [](TileView& tile, int p, int e) {
                       unsigned short& nei = tile.polys[p].neis[e];
                       // Detour uses even sides for the four direct neighbours and odd ones for
                       // the diagonals, so one step turns 6 into 7, a corner direction that an
                       // edge cannot lead to.
                       nei = static_cast<unsigned short>(DT_EXT_LINK | (((nei & 0xff) + 1) & 7));
                   });
                   Reseal(b);
               },
               "portal edge off the tile border"},
        Damage{"TinyTileWidth",
               [](auto& b) {
                   // Detour divides positions by the tile width to find a cell. Six metres divided
                   // by this width is about 2.7e9, more than an int can hold.
                   HeaderOf(b).tileWidth = 2.2351742e-9f;
                   Reseal(b);
               },
               "broken tile grid"},
        Damage{"TileWidthJustBelowAnyBake",
               [](auto& b) {
                   // The largest float below 0.5, set on the cell's other dimension: tileHeight is
                   // held to a lower limit too, and that limit is no lower than 0.5.
                   HeaderOf(b).tileHeight = std::nextafter(0.5f, 0.0f);
                   Reseal(b);
               },
               "broken tile grid"},
        Damage{"OriginFarOut",
               [](auto& b) {
                   // Floats of this size are about 7e19 apart, so adding a tile's width to the
                   // origin would change nothing.
                   HeaderOf(b).origin[2] = -9.284550e26f;
                   Reseal(b);
               },
               "broken tile grid"},
        Damage{"OriginOneTileOff",
               [](auto& b) {
                   // The grid still looks sound by itself, but with the origin one cell along, a
                   // tile's vertices no longer lie in the cell its coordinates name.
                   HeaderOf(b).origin[0] += HeaderOf(b).tileWidth;
                   Reseal(b);
               },
               "lies outside its grid cell"},
        Damage{"TileOnASecondLayer",
               [](auto& b) {
                   // Set in the tile header and the record alike, so the two copies still agree
                   // and the layer itself has to be refused.
                   reinterpret_cast<dtMeshHeader*>(FirstTile(b))->layer = 1;
                   RecordAt(b, sizeof(NavMeshFile::Header))->layer = 1;
                   Reseal(b);
               },
               "is on layer 1"},
        Damage{"TileForAnotherAgent",
               [](auto& b) {
                   // The first tile is passed over and the second one changed, so the file holds
                   // two tiles that disagree about the agent's climb height.
                   bool first = true;
                   ForEachTile(b, [&](NavMeshFile::TileRecord&, TileView& tile) {
                       if (first) {
                           first = false;
                           return false;
                       }
                       tile.h->walkableClimb += 0.1f;
                       return true;
                   });
                   Reseal(b);
               },
               "was baked for another agent"},
        Damage{"TilesSpreadOverAHugeGrid",
               [](auto& b) {
                   // The last tile moved, geometry and all, 200000 cells out on both axes:
                   // each tile fits its cell, but the grid they span is too large to search.
                   const float w = HeaderOf(b).tileWidth;
                   const uint32_t last = HeaderOf(b).tileCount - 1;
                   uint32_t index = 0;
                   ForEachTile(b, [&](NavMeshFile::TileRecord& record, TileView& tile) {
                       // Counts every tile it passes and acts on the last one only; the earlier
                       // tiles keep their places, so the span between them and this one becomes
                       // huge.
                       if (index++ != last) return false;
                       constexpr int kFar = 200000;
                       // One width serves both axes, which relies on the tiles being square.
                       tile.Shift(0, kFar * w);
                       tile.Shift(2, kFar * w);
                       // The header is raised first and the record takes the result, so both
                       // copies hold the same cell.
                       record.x = tile.h->x += kFar;
                       record.y = tile.h->y += kFar;
                       return true;
                   });
                   Reseal(b);
               },
               "tiles spread over"}),
    [](const auto& info) { return std::string(info.param.name); });

// Inputs that once got past the checks and crashed or hung Detour (kept in
// tests/data/navmesh, named after what they did).
std::filesystem::path Reproducer(const std::string& name) {
    // Built from the source folder given at compile time, so the files are found whatever
    // directory the tests run in.
    return std::filesystem::path(FARMHAUL_SOURCE_DIR) / "tests" / "data" / "navmesh" / (name + ".navmesh");
}

// Runs each stored file against the fixture's navmesh and then works that navmesh hard, to show
// that nothing of the refused file got into use.
class NavMeshReproducerTest : public NavMeshFileTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Everything that reached Detour with the file: nearest points, paths, and
    // agents walking for a while, all over the area the file covers.
    void Exercise() {
        // Nine steps on each axis, -14 to 18, make 81 samples that reach past the ground's edges.
        // The results are ignored: some points have no mesh near, and the calls only have to
        // return.
        for (float x = -14; x <= 18; x += 4)
            for (float z = -14; z <= 18; z += 4) {
                NavMeshHit hit;
                NavMesh::SamplePosition({x, 0.5f, z}, hit, 3.0f, NavMesh::AllAreas);
            }
        const Vector3 points[] = {{-6, 0, 5}, {6, 0, 5}, {-6, 0, -5}, {6, 0, -8}, {8, 0, 8}, {-8, 0, -8}};
        std::vector<NavMeshAgent*> agents;
        for (Vector3 p : points) {
            NavMeshPath path;
            EXPECT_TRUE(NavMesh::CalculatePath(p, points[0], NavMesh::AllAreas, path));
            GameObject* go = Create("Walker");
            // Placed before the agent is added, so the agent starts at its point and not where
            // Create left the object.
            go->transform()->set_position(p);
            agents.push_back(go->AddComponent<NavMeshAgent>());
        }
        // Each of the six agents heads for the point three places on (0 to 3, 5 to 2), so none is
        // sent to where it stands and their ways can cross.
        for (size_t i = 0; i < agents.size(); ++i)
            EXPECT_TRUE(agents[i]->SetDestination(points[(i + 3) % agents.size()]));
        // All agents walk at the same time, so the steps exercise the crowd as well as single
        // paths.
        Step(60);
        for (NavMeshAgent* agent : agents) EXPECT_TRUE(agent->isOnNavMesh());
    }
};

TEST_P(NavMeshReproducerTest, IsRefusedAndTheNavmeshInUseKeepsWorking) {
    const auto file = Reproducer(GetParam());
    // Load also returns false for a missing file, so without this check an absent reproducer could
    // pass for a refused one.
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_FALSE(nav->Load(file));
    EXPECT_TRUE(Logged(fmt::format("NavMesh: cannot load {}: navmesh file", file.string())));
    Exercise();
}

// The same files again, this time met while a scene loads: the loader has to refuse the file, bake
// the scene and write a usable file in its place.
TEST_P(NavMeshReproducerTest, AsTheScenesBakedFileIsReplacedByABake) {
    const auto file = Reproducer(GetParam());
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const auto baked = dataDir() / "level.navmesh";
    // Works on a copy, because the bake writes over the scene's file and the stored reproducer
    // must stay as it is.
    std::filesystem::copy_file(file, baked);
    // The name has to match the registered scene's, and the file has to be set before the scene
    // loads, which is when it is read.
    nav->SetBakedFile("Level", baked);
    engine().RegisterScene(4, "Level", [this](Scene& s) { BuildWalledGround(&s); });
    engine().LoadSceneNow(4);
    EXPECT_TRUE(Logged(fmt::format("NavMesh: baked file {} is unusable (navmesh file", baked.string())));
    EXPECT_TRUE(Logged("; baking instead"));
    std::string error;
    // Reads the file straight from disk, so it proves the replacement itself and not just the
    // navmesh in memory.
    EXPECT_NE(NavMeshFile::Read(baked, error), nullptr) << "the bake replaced the file: " << error;
    Exercise();
}

INSTANTIATE_TEST_SUITE_P(Fuzzed, NavMeshReproducerTest,
                         ::testing::Values("navmesh-crowd-boundary-index", "navmesh-null-detail-edge",
                                           "navmesh-raycast-hang", "navmesh-tile-loc-overflow",
                                           "navmesh-tiny-tile-width-hang"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Googletest does not accept dashes in test names:
                             // navmesh-raycast-hang becomes navmesh_raycast_hang.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Whatever the game bakes, its loader must take back: a refused bake would be
// baked again at every start without a word of warning beyond the log.
struct OwnBake {
    const char* name;
    std::function<void(NavMeshSettings&)> settings;
    std::function<void(NavFixture&)> build;
};

// Repeats the fixture's helpers as public members, so that the free functions and lambdas that
// build the cases can call them from outside the class.
class NavMeshOwnBakeTest : public NavFixture, public ::testing::WithParamInterface<OwnBake> {
public:
    using NavFixture::AddGround;
    using NavFixture::AddWall;
    using NavFixture::BuildWalledGround;
    using NavFixture::Create;
};

TEST_P(NavMeshOwnBakeTest, ReadsBackWhatItBaked) {
    // Starts from the settings in force, so a case changes only the fields it names. They are
    // applied before the geometry is built and baked.
    NavMeshSettings s = nav->settings();
    GetParam().settings(s);
    nav->set_settings(s);
    GetParam().build(*this);
    ASSERT_TRUE(nav->BakeNow(scene()));
    const auto file = dataDir() / "own.navmesh";
    ASSERT_TRUE(nav->Save(file));
    std::string error;
    // Read directly, not through nav->Load, so the baked navmesh stays in place for the comparison
    // and the error text is at hand.
    auto back = NavMeshFile::Read(file, error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->tileCount(), nav->data()->tileCount());
    EXPECT_EQ(back->polygonCount(), nav->data()->polygonCount());
}

void Unchanged(NavMeshSettings&) {}

// The cast holds only for a NavMeshOwnBakeTest, which is what the test passes as *this; any other
// fixture here would be undefined behaviour.
void Ramp(NavFixture& f, Vector3 at, float tilt, float yaw) {
    auto& t = static_cast<NavMeshOwnBakeTest&>(f);
    GameObject* ramp = t.Create("Ramp");
    ramp->transform()->set_position(at);
    ramp->transform()->set_rotation(Quaternion::Euler(tilt, yaw, 0));
    ramp->AddComponent<NavMeshSource>()->SetMesh(Mesh::Quad(4, 14));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshOwnBakeTest,
    ::testing::Values(
        OwnBake{"WalledGround", Unchanged, [](NavFixture& f) { static_cast<NavMeshOwnBakeTest&>(f).BuildWalledGround(); }},
        OwnBake{"SlopesAndTurnedWalls", Unchanged,
                [](NavFixture& f) {
                    auto& t = static_cast<NavMeshOwnBakeTest&>(f);
                    t.AddGround({0, 0, 0}, 30, 30);
                    // Tilt and turn are chosen off the axes, so polygon edges run at an angle to
                    // the voxel and tile grid.
                    Ramp(f, {-6, 1.5f, 0}, -20, 37);
                    GameObject* wall = t.AddWall({5, 0, 5}, {1, 3, 12});
                    wall->transform()->set_rotation(Quaternion::Euler(0, 45, 0));
                }},
        OwnBake{"BridgeOverARoad", Unchanged,
                [](NavFixture& f) {
                    auto& t = static_cast<NavMeshOwnBakeTest&>(f);
                    t.AddGround({0, 0, 0}, 24, 24);
                    // The deck is 30 long over 24 of ground, so 3 m stick out at each end and
                    // elsewhere two walkable levels share the same x and z.
                    t.AddGround({0, 4, 0}, 4, 30);  // a deck 4 m up across the whole ground
                    Ramp(f, {6, 2, 0}, 15, 0);
                }},
        OwnBake{"FarFromTheOrigin", Unchanged,
                [](NavFixture& f) {
                    auto& t = static_cast<NavMeshOwnBakeTest&>(f);
                    // Floats near 60000 are about 0.004 apart and near 80000 about 0.008, so the
                    // loader's checks on bounds and cells must put up with that much rounding.
                    t.AddGround({60000, 5, -80000}, 20, 20);
                    t.AddWall({60000, 0, -80000}, {2, 8, 10});
                }},
        OwnBake{"FineCellsSmallestTiles",
                [](NavMeshSettings& s) {
                    // Tiles come out at 16 * 0.05 = 0.8 m, so even this 4 m ground is cut into
                    // many of them.
                    s.cellSize = 0.05f;
                    s.tileSize = 16;
                },
                [](NavFixture& f) { static_cast<NavMeshOwnBakeTest&>(f).AddGround({0, 0, 0}, 4, 4); }},
        OwnBake{"CoarseCellsLargestTiles",
                [](NavMeshSettings& s) {
                    // Tiles come out at 1024 * 2 = 2048 m, far larger than the 300 by 200 m
                    // ground.
                    s.cellSize = 2.0f;
                    s.tileSize = 1024;
                    s.agentRadius = 0;
                },
                [](NavFixture& f) { static_cast<NavMeshOwnBakeTest&>(f).AddGround({0, 0, 0}, 300, 200); }},
        OwnBake{"NoDetailSampling", [](NavMeshSettings& s) { s.detailSampleDistance = 0; },
                [](NavFixture& f) { static_cast<NavMeshOwnBakeTest&>(f).BuildWalledGround(); }},
        OwnBake{"MonotoneRegions", [](NavMeshSettings& s) { s.partition = NavPartition::Monotone; },
                [](NavFixture& f) { static_cast<NavMeshOwnBakeTest&>(f).BuildWalledGround(); }},
        OwnBake{"LayerRegions", [](NavMeshSettings& s) { s.partition = NavPartition::Layers; },
                [](NavFixture& f) { static_cast<NavMeshOwnBakeTest&>(f).BuildWalledGround(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshFileTest, MissingFileIsAnError) {
    EXPECT_FALSE(nav->Load(dataDir() / "nope.navmesh"));
    EXPECT_TRUE(Logged("cannot load"));
    // The navmesh baked in SetUp must outlive the failed load.
    EXPECT_TRUE(nav->hasNavMesh());
}

TEST_F(NavMeshFileTest, SavingWithoutANavmeshIsAnError) {
    nav->Clear();
    EXPECT_FALSE(nav->Save(dataDir() / "empty.navmesh"));
    EXPECT_TRUE(Logged("nothing to save"));
    // A refused save must not leave an empty file that a later start would try to load.
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "empty.navmesh"));
}

}  // namespace
}  // namespace fh::test
