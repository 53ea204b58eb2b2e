/*
 * Turns an indexed mesh into separate triangle corners for flat shading, and finds a sphere that
 * encloses its vertices. The two functions are independent and keep no state.
 */
#include "render/FlatMesh.h"

#include <algorithm>
#include <cmath>

namespace fh::render {

void BuildFlatVertices(const Mesh& mesh, std::vector<FlatVertex>& out) {
    out.clear();
    // An invalid mesh leaves the list empty, not holding the previous mesh's corners.
    if (!mesh.Valid()) return;
    out.reserve(mesh.indices.size());
    // One or two indices left over at the end form no triangle and are skipped.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vector3& a = mesh.vertices[mesh.indices[i]];
        const Vector3& b = mesh.vertices[mesh.indices[i + 1]];
        const Vector3& c = mesh.vertices[mesh.indices[i + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a);
        float len = n.magnitude();
        // NaN fails the first test and infinity the second, so neither reaches the division.
        n = len > 1e-12f && std::isfinite(len) ? n / len : Vector3::up();
        for (const Vector3* p : {&a, &b, &c}) out.push_back({p->x, p->y, p->z, n.x, n.y, n.z});
    }
}

BoundingSphere BoundsOf(const Mesh& mesh) {
    if (mesh.vertices.empty()) return {};
    Vector3 lo = mesh.vertices.front(), hi = lo;
    for (const Vector3& v : mesh.vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    // For vertices at x = 0 and x = 2 the centre is 1 and the radius 1.
    BoundingSphere s{(lo + hi) * 0.5f, 0};
    float r2 = 0;
    for (const Vector3& v : mesh.vertices) r2 = std::max(r2, (v - s.centre).sqrMagnitude());
    s.radius = std::sqrt(r2);
    return s;
}

}  // namespace fh::render
