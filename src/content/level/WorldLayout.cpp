/*
 * Works out the world as plain data: the ground first, then each district in table order, then the
 * city grid, all written through one LayoutWriter into the same layout. The result can be hashed
 * to compare two layouts, or reduced to its named places and roads without building a scene.
 */
#include "content/level/WorldLayout.h"

#include "content/level/CityGrid.h"
#include "content/level/DistrictLayout.h"
#include "content/level/LayoutWriter.h"
#include "content/level/LowPoly.h"
#include "platform/navigation/NavMeshFile.h"

namespace fh::content::level {

// A road patch of order 2 lies at 0.06 + 2 * 0.005 = 0.07 m. Pavement leaves the switch and takes
// the last return, 0.10 m above a road of the same order.
float SurfaceHeight::Of(Surface surface, int order) {
    const float step = kOrderStep * static_cast<float>(order);
    switch (surface) {
        case Surface::Grass:
            return 0.02f + step;
        case Surface::Road:
            return 0.06f + step;
        case Surface::Pavement:
            break;
    }
    return 0.16f + step;
}

namespace {

// Room a stopping vehicle and its ~8 m trigger need round an anchor: no solid
// stands within this half size.
constexpr float kAnchorRoom = 3.0f;

// Hash input, field by field (no padding bytes).
class Hasher {
public:
    // Hashes the raw bytes of a value. The assertion does not rule out padding, so a struct with
    // gaps needs an overload of its own, as Vector3 and Color have.
    template <class T>
    void Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        h_ = NavMeshFile::Checksum(&v, sizeof(T), h_);
    }
    // The length goes in first, so that "ab" followed by "c" does not hash like "a" followed by
    // "bc".
    void Add(const std::string& s) {
        Add(s.size());
        h_ = NavMeshFile::Checksum(s.data(), s.size(), h_);
    }
    void Add(Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(Color c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    // Both counts are hashed ahead of their data, which keeps vertices and indices from running
    // into each other.
    void Add(const Mesh& m) {
        Add(m.vertices.size());
        for (const Vector3& v : m.vertices) Add(v);
        Add(m.indices.size());
        h_ = NavMeshFile::Checksum(m.indices.data(), m.indices.size() * sizeof(uint32_t), h_);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0x776f726c64ull;  // "world"
};

}  // namespace

WorldLayout WorldLayout::From(const WorldTable& table) {
    WorldLayout layout;
    layout.navigation = table.navigation;
    layout.bakedFile = table.bakedFile;
    LayoutWriter out(layout, table.name);
    const size_t ground = out.Lawn("Ground", "Ground", table.ground.colour);
    LowPoly::Grid(out.mesh(ground), table.ground.rect, table.ground.tile, 0.0f);
    for (const DistrictDef& d : table.districts) DistrictLayout(d, table.markingColour, out).Lay();
    CityGrid(table.city, table.seed, table.markingColour, table.name, out).Lay();
    // Runs when ground, districts and city have all been laid, so it can judge anchors against
    // everything that stands.
    out.Finish(kAnchorRoom);
    return layout;
}

// Depends on the order of pieces and anchors. Roads, surfaces, navigation settings and the baked
// file's name are not included, so a change in those alone leaves the hash as it was. Each piece
// must have a mesh.
uint64_t WorldLayout::Hash() const {
    Hasher h;
    for (const WorldPiece& p : pieces) {
        h.Add(p.group);
        h.Add(p.name);
        h.Add(*p.mesh);
        h.Add(p.colour);
        h.Add(p.drawn);
        h.Add(p.castsShadow);
        h.Add(p.collides);
        h.Add(p.layer);
        h.Add(p.nav);
        h.Add(p.area);
    }
    for (const auto& [name, a] : anchors) {
        h.Add(name);
        h.Add(a.position);
        h.Add(a.yaw);
    }
    return h.value();
}

// Leaves the edges unset: they come from the table, which a layout does not keep.
LevelWorld WorldLayout::Places() const {
    LevelWorld world;
    for (const auto& [name, a] : anchors) world.Add(name, a);
    world.SetRoads(roads);
    return world;
}

}  // namespace fh::content::level
