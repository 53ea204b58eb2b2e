/*
 * Collects the world's pieces and then settles what depends on all of them. The functions that
 * make a piece return its index, and the shape calls take that index to append geometry to the
 * piece's mesh. Ground laid on walkable pieces is also recorded in the layout's surface map, and
 * boxes in a footprint list that runs parallel to the pieces. Finish reads both records, so it has
 * to come after the last shape and anchor.
 */
#include "content/level/LayoutWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "common/Layers.h"
#include "common/NavAreas.h"
#include "content/data/TableField.h"
#include "content/level/LowPoly.h"

namespace fh::content::level {

namespace {

int AreaOf(Surface s) {
    switch (s) {
        case Surface::Grass:
            return navareas::kGrass;
        case Surface::Pavement:
            return navareas::kPavement;
        case Surface::Road:
            break;
    }
    // Road leaves the switch to end here, as would a value outside the enum.
    return navareas::kRoad;
}

}  // namespace

// One index serves both lists because they grow together, which needs a layout that held no pieces
// at the start.
size_t LayoutWriter::Add(WorldPiece piece) {
    piece.mesh = std::make_shared<Mesh>();
    layout_.pieces.push_back(std::move(piece));
    footprints_.emplace_back();
    return layout_.pieces.size() - 1;
}

size_t LayoutWriter::Walkable(std::string group, std::string name, Surface surface, Color colour) {
    WorldPiece p{std::move(group), std::move(name), nullptr, colour};
    p.collides = true;
    p.layer = surface == Surface::Grass ? layers::kGround : layers::kRoad;
    p.nav = PieceNav::Walkable;
    p.area = AreaOf(surface);
    return Add(std::move(p));
}

size_t LayoutWriter::Solid(std::string group, std::string name, Color colour) {
    WorldPiece p{std::move(group), std::move(name), nullptr, colour};
    p.collides = true;
    p.castsShadow = true;
    return Add(std::move(p));
}

size_t LayoutWriter::Decor(std::string group, std::string name, Color colour, bool castsShadow) {
    WorldPiece p{std::move(group), std::move(name), nullptr, colour};
    p.castsShadow = castsShadow;
    return Add(std::move(p));
}

size_t LayoutWriter::Lawn(std::string group, std::string name, Color colour) {
    WorldPiece p{std::move(group), std::move(name), nullptr, colour};
    p.collides = true;
    p.layer = layers::kGround;
    return Add(std::move(p));
}

void LayoutWriter::Flat(size_t walkable, const Rect& r, float y) {
    LowPoly::Flat(mesh(walkable), r, y);
    // Other ground is drawn but not recorded, so an anchor standing only on it finds no height.
    if (piece(walkable).nav == PieceNav::Walkable) layout_.surfaces.Add(r, y);
}

void LayoutWriter::Strip(size_t walkable, Vector2 a, Vector2 b, float width, float y, float extend) {
    LowPoly::Strip(mesh(walkable), a, b, width, y, extend);
    if (piece(walkable).nav != PieceNav::Walkable) return;
    Vector2 along = (b - a).normalized();
    // Half the width, at right angles to the run: a strip 6 wide heading along (0, 1) gets (3, 0).
    Vector2 across{along.y * width * 0.5f, -along.x * width * 0.5f};
    Vector2 a0 = a - along * extend, b0 = b + along * extend;
    layout_.surfaces.Add({a0 + across, b0 + across, b0 - across, a0 - across}, y);
}

void LayoutWriter::Box(size_t solid, const Rect& r, float y0, float height) {
    LowPoly::Box(mesh(solid), r, y0, height);
    // Only the plan outline is kept, so a raised box counts in Finish like one on the ground.
    footprints_[solid].push_back(r);
}

void LayoutWriter::Tree(size_t trunks, size_t crowns, Vector2 at) {
    constexpr float kTrunk = 0.6f, kTrunkHeight = 2.8f, kCrownHeight = 2.8f;
    Box(trunks, Rect::Around(at, {kTrunk, kTrunk}), 0.0f, kTrunkHeight);
    // Drawn past Box on purpose: a footprint as wide as the crown would block ground that only the
    // trunk occupies.
    LowPoly::Box(mesh(crowns), Rect::Around(at, {kCrownWidth, kCrownWidth}), kTrunkHeight, kCrownHeight);
}

void LayoutWriter::CentreLine(size_t markings, Vector2 a, Vector2 b, float clear) {
    constexpr float kWidth = 0.15f, kDash = 3.0f, kGap = 6.0f;
    LowPoly::Dashes(mesh(markings), a, b, kWidth, kDash, kGap, clear,
                    SurfaceHeight::Of(Surface::Road) + SurfaceHeight::kMarking);
}

void LayoutWriter::Finish(float room) {
    for (size_t i = 0; i < layout_.pieces.size(); ++i) {
        const auto& feet = footprints_[i];
        // Decided only now because ground may be laid after the solid that stands on it.
        bool onMesh = std::any_of(feet.begin(), feet.end(), [&](const Rect& r) { return layout_.surfaces.Overlaps(r); });
        if (onMesh) layout_.pieces[i].nav = PieceNav::Obstacle;
    }
    std::set<std::string, std::less<>> seen;
    for (const AnchorDef& a : anchors_) {
        if (!seen.insert(a.name).second)
            throw TableError(fmt::format("{}: {}: the place \"{}\" is named twice", table_, a.field, a.name));
        std::optional<float> y = layout_.surfaces.HeightAt(a.at);
        if (!y)
            throw TableError(fmt::format("{}: {}: \"{}\" at ({}, {}) is on no road, pavement or grass of the "
                                         "navigation mesh",
                                         table_, a.field, a.name, a.at.x, a.at.y));
        // The square reaches `room` to each side: with 2 it is 4 by 4, so a solid off a corner
        // counts up to about 2.8 m away.
        const Rect space = Rect::Around(a.at, {2.0f * room, 2.0f * room});
        for (size_t i = 0; i < footprints_.size(); ++i)
            for (const Rect& r : footprints_[i])
                if (r.Overlaps(space))
                    throw TableError(fmt::format("{}: {}: \"{}\" has no room to stop: {} stands within {} m", table_,
                                                 a.field, a.name, layout_.pieces[i].name, room));
        // The plan's y becomes the world's z, and the height found goes between.
        layout_.anchors.push_back({a.name, level::Anchor{{a.at.x, *y, a.at.y}, a.yaw}});
    }
}

}  // namespace fh::content::level
