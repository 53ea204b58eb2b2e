#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Mesh.h"

namespace fh::render {

// One corner of a flat-shaded triangle: every triangle gets its own three corners
// carrying its face normal, which is what gives the low-poly look.
struct FlatVertex {
    float px, py, pz;
    float nx, ny, nz;
};

// A sphere around a mesh in its own space, for culling.
struct BoundingSphere {
    Vector3 centre;
    float radius = 0;
};

// The mesh's triangles as flat-shaded corners (into `out`, cleared first). A
// triangle's normal is the cross product of its first two edges, the way the
// content winds its faces outwards; a degenerate triangle faces up.
void BuildFlatVertices(const Mesh& mesh, std::vector<FlatVertex>& out);
// The centre of the vertices' box and the farthest vertex from it.
BoundingSphere BoundsOf(const Mesh& mesh);

}  // namespace fh::render
