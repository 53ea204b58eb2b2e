#include "content/level/WorldLayout.h"

#include <fmt/format.h>

#include <cstring>

#include "content/data/TableField.h"
#include "content/level/CityGrid.h"
#include "content/level/LayoutWriter.h"
#include "content/level/LowPoly.h"
#include "platform/navigation/NavMeshFile.h"

namespace fh::content::level {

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

constexpr float kFenceThickness = 0.3f, kPostSpacing = 3.0f, kPost = 0.2f, kRail = 0.1f;

// Room a stopping vehicle and its ~8 m trigger need round an anchor: no solid
// stands within this half size.
constexpr float kAnchorRoom = 3.0f;

class DistrictLayout {
public:
    DistrictLayout(const DistrictDef& d, Color marking, LayoutWriter& out) : d_(d), marking_(marking), out_(out) {}

    void Lay() {
        for (const PatchDef& p : d_.patches) {
            size_t piece = out_.Walkable(d_.name, p.name, p.surface, p.colour);
            out_.Flat(piece, p.rect, SurfaceHeight::Of(p.surface, p.order));
        }
        LayRoads();
        for (const WaterDef& w : d_.water)
            LowPoly::Flat(out_.mesh(out_.Decor(d_.name, w.name, w.colour)), w.rect, SurfaceHeight::kWater);
        for (const BuildingDef& b : d_.buildings) LayBuilding(b);
        for (const FenceDef& f : d_.fences) LayFence(f);
        for (const TreesDef& t : d_.trees) LayTrees(t);
        for (const AnchorDef& a : d_.anchors) out_.Anchor(a);
    }

private:
    void LayRoads() {
        if (d_.roads.empty()) return;
        const size_t markings = out_.Decor(d_.name, d_.name + "Markings", marking_);
        const float y = SurfaceHeight::Of(Surface::Road);
        for (const RoadDef& r : d_.roads) {
            size_t piece = out_.Walkable(d_.name, r.name, Surface::Road, r.colour);
            for (size_t i = 1; i < r.points.size(); ++i) {
                // Each stretch runs on past its ends, closing the gap a bend would leave.
                out_.Strip(piece, r.points[i - 1], r.points[i], r.width, y, r.width * 0.5f);
                out_.CentreLine(markings, r.points[i - 1], r.points[i], r.width * 0.5f);
            }
            out_.roads().AddRoad({r.name, -1, -1, r.points, r.width, r.lanes, r.laneWidth});
        }
    }

    void LayBuilding(const BuildingDef& b) {
        out_.Box(out_.Solid(d_.name, b.name, b.colour), b.rect, 0.0f, b.height);
        if (!b.roof) return;
        const size_t roof = out_.Decor(d_.name, b.name + "_Roof", b.roof->colour, true);
        LowPoly::Gable(out_.mesh(roof), b.rect, b.height, b.roof->height);
    }

    // The drawn fence is posts and two rails; what collides and cuts the
    // navigation mesh is one plain wall per stretch.
    void LayFence(const FenceDef& f) {
        const size_t drawn = out_.Decor(d_.name, f.name, f.colour);
        const size_t solid = out_.Solid(d_.name, f.name + "_Solid", f.colour);
        out_.piece(solid).drawn = false;
        const Rect& r = f.rect;
        const Vector2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
        const Side sides[4] = {Side::South, Side::East, Side::North, Side::West};
        for (int s = 0; s < 4; ++s) {
            Vector2 a = corners[s], b = corners[(s + 1) % 4];
            if (f.gate && *f.gate == sides[s]) {
                Vector2 mid = (a + b) * 0.5f, along = (b - a).normalized() * (f.gateWidth * 0.5f);
                Stretch(drawn, solid, a, mid - along, f.height);
                Stretch(drawn, solid, mid + along, b, f.height);
                continue;
            }
            Stretch(drawn, solid, a, b, f.height);
        }
    }

    void Stretch(size_t drawn, size_t solid, Vector2 a, Vector2 b, float height) {
        const float length = Vector2::Distance(a, b);
        if (length < 0.1f) return;
        auto wall = [&](float thickness) {
            return Rect{{std::min(a.x, b.x) - thickness * 0.5f, std::min(a.y, b.y) - thickness * 0.5f},
                        {std::max(a.x, b.x) + thickness * 0.5f, std::max(a.y, b.y) + thickness * 0.5f}};
        };
        out_.Box(solid, wall(kFenceThickness), 0.0f, height);
        Mesh& m = out_.mesh(drawn);
        const Rect rail = wall(kRail);
        LowPoly::Box(m, rail, height * 0.45f, kRail);
        LowPoly::Box(m, rail, height * 0.85f, kRail);
        const int posts = static_cast<int>(std::ceil(length / kPostSpacing));
        for (int i = 0; i <= posts; ++i) {
            Vector2 at = Vector2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(posts));
            LowPoly::Box(m, Rect::Around(at, {kPost, kPost}), 0.0f, height);
        }
    }

    void LayTrees(const TreesDef& t) {
        const size_t trunks = out_.Solid(d_.name, t.name + "_Trunks", t.trunk);
        const size_t crowns = out_.Decor(d_.name, t.name + "_Crowns", t.crown, true);
        for (float z = t.rect.min.y + t.spacing * 0.5f; z < t.rect.max.y; z += t.spacing)
            for (float x = t.rect.min.x + t.spacing * 0.5f; x < t.rect.max.x; x += t.spacing) out_.Tree(trunks, crowns, {x, z});
    }

    const DistrictDef& d_;
    Color marking_;
    LayoutWriter& out_;
};

// Hash input, field by field (no padding bytes).
class Hasher {
public:
    template <class T>
    void Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        h_ = NavMeshFile::Checksum(&v, sizeof(T), h_);
    }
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
    out.Finish(kAnchorRoom);
    return layout;
}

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

LevelWorld WorldLayout::Places() const {
    LevelWorld world;
    for (const auto& [name, a] : anchors) world.Add(name, a);
    return world;
}

}  // namespace fh::content::level
