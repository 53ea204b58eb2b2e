#pragma once
#include <string>
#include <vector>

#include "content/level/WorldLayout.h"

namespace fh::content::level {

// Fills a WorldLayout piece by piece, keeping the surface map in step with the
// walkable meshes and the footprints of the solids, so that Finish can tell which
// solids stand on the navigation mesh (and must cut it) and how high every
// anchor stands.
class LayoutWriter {
public:
    LayoutWriter(WorldLayout& layout, std::string_view table) : layout_(layout), table_(table) {}

    // Flat walkable ground of a surface kind: on the ground or road layer, colliding,
    // part of the navigation mesh with the surface's area.
    size_t Walkable(std::string group, std::string name, Surface surface, Color colour);
    // Solid things (buildings, fences, trunks): colliding; obstacles to the
    // navigation mesh where they stand on it.
    size_t Solid(std::string group, std::string name, Color colour);
    // Drawn only (markings, water, roofs, crowns; only those standing up cast a
    // shadow), or drawn ground that collides but carries no navigation (lawns).
    size_t Decor(std::string group, std::string name, Color colour, bool castsShadow = false);
    size_t Lawn(std::string group, std::string name, Color colour);

    WorldPiece& piece(size_t i) { return layout_.pieces[i]; }
    Mesh& mesh(size_t i) { return *layout_.pieces[i].mesh; }

    // Shapes that also enter the surface map (walkable pieces) or the footprints
    // (solid pieces).
    void Flat(size_t walkable, const Rect& r, float y);
    void Strip(size_t walkable, Vector2 a, Vector2 b, float width, float y, float extend);
    void Box(size_t solid, const Rect& r, float y0, float height);
    // A tree at `at`: the trunk is a solid, the crown drawn only.
    void Tree(size_t trunks, size_t crowns, Vector2 at);
    // The dashed centre line of a road stretch, kept `clear` metres from its ends.
    void CentreLine(size_t markings, Vector2 a, Vector2 b, float clear);

    static constexpr float kCrownWidth = 3.2f;

    void Anchor(AnchorDef anchor) { anchors_.push_back(std::move(anchor)); }
    RoadNetwork& roads() { return layout_.roads; }
    const SurfaceMap& surfaces() const { return layout_.surfaces; }

    // Obstacles decided, anchors stood on their ground; throws TableError for an
    // anchor off every walkable piece, one with a solid within `room` metres (no
    // room to stop there) or a name given twice.
    void Finish(float room);

private:
    size_t Add(WorldPiece piece);

    WorldLayout& layout_;
    std::string_view table_;
    std::vector<std::vector<Rect>> footprints_;  // per piece; solids only
    std::vector<AnchorDef> anchors_;
};

}  // namespace fh::content::level
