#include "content/level/SurfaceMap.h"

#include <algorithm>

namespace fh::content::level {

namespace {

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// A hair of slack, so a point on a shared edge counts as on both pieces.
constexpr float kEdge = 1e-3f;

}  // namespace

void SurfaceMap::Add(const std::array<Vector2, 4>& corners, float height) {
    Piece p{corners, {corners[0], corners[0]}, height};
    for (Vector2 c : corners) {
        p.box.min = {std::min(p.box.min.x, c.x), std::min(p.box.min.y, c.y)};
        p.box.max = {std::max(p.box.max.x, c.x), std::max(p.box.max.y, c.y)};
    }
    // Counter-clockwise, so the inside tests need one sign.
    if (Cross(corners[0], corners[1], corners[2]) < 0) std::reverse(p.corners.begin(), p.corners.end());
    pieces_.push_back(p);
}

void SurfaceMap::Add(const Rect& r, float height) {
    Add({r.min, Vector2{r.max.x, r.min.y}, r.max, Vector2{r.min.x, r.max.y}}, height);
}

bool SurfaceMap::Inside(const Piece& piece, Vector2 p) {
    if (!piece.box.Grown(kEdge).Contains(p)) return false;
    for (size_t i = 0; i < 4; ++i) {
        Vector2 a = piece.corners[i], b = piece.corners[(i + 1) % 4];
        // Distance of p outside edge a-b.
        float len = Vector2::Distance(a, b);
        if (len > 0 && Cross(a, b, p) / len < -kEdge) return false;
    }
    return true;
}

std::optional<float> SurfaceMap::HeightAt(Vector2 p) const {
    std::optional<float> best;
    for (const Piece& piece : pieces_)
        if (Inside(piece, p) && (!best || piece.height > *best)) best = piece.height;
    return best;
}

// Separating axes of a convex quad and a rectangle: the rectangle's two and the
// quad's edge normals.
bool SurfaceMap::Separated(const Piece& piece, const Rect& r) {
    if (!piece.box.Overlaps(r)) return true;
    const std::array<Vector2, 4> rc = {r.min, Vector2{r.max.x, r.min.y}, r.max, Vector2{r.min.x, r.max.y}};
    for (size_t i = 0; i < 4; ++i) {
        Vector2 a = piece.corners[i], b = piece.corners[(i + 1) % 4];
        bool allOutside = true;
        for (Vector2 c : rc) allOutside = allOutside && Cross(a, b, c) <= 0;
        if (allOutside) return true;
    }
    return false;
}

bool SurfaceMap::Overlaps(const Rect& r) const {
    return std::any_of(pieces_.begin(), pieces_.end(), [&](const Piece& p) { return !Separated(p, r); });
}

}  // namespace fh::content::level
