#pragma once
#include <array>
#include <optional>
#include <vector>

#include "content/level/Rect.h"
#include "platform/core/Math.h"

namespace fh::content::level {

// The footprints of the walkable pieces laid so far, each a convex quad at its
// height: where an anchor stands and whether a solid blocks the navigation mesh
// are answered here, before any object exists.
class SurfaceMap {
public:
    void Add(const std::array<Vector2, 4>& corners, float height);
    void Add(const Rect& r, float height);

    // The height of the highest walkable piece over p.
    std::optional<float> HeightAt(Vector2 p) const;
    // Whether a walkable piece covers p.
    bool Covers(Vector2 p) const { return HeightAt(p).has_value(); }
    // Whether r overlaps any walkable piece (touching edges do not count).
    bool Overlaps(const Rect& r) const;

private:
    struct Piece {
        std::array<Vector2, 4> corners;
        Rect box;
        float height;
    };
    static bool Inside(const Piece& piece, Vector2 p);
    static bool Separated(const Piece& piece, const Rect& r);
    std::vector<Piece> pieces_;
};

}  // namespace fh::content::level
