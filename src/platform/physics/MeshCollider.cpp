/*
 * Builds a Bullet triangle shape from a shared mesh, with the scale baked into the vertices.
 * Setting a mesh reports a shape change to the base class; BuildShape then returns either a shape
 * that owns its own copy of the triangles or null.
 */
#include "platform/physics/MeshCollider.h"

#include <fmt/format.h>

#include "platform/physics/BulletConvert.h"

namespace fh {

namespace {

// Bullet's mesh shape only points at its triangles; this one owns them.
struct TriangleStore {
    std::unique_ptr<btTriangleMesh> triangles;
};

// TriangleStore must stay the first base: bases are built in order and destroyed in reverse, so
// the triangles exist before the Bullet shape reads them and outlive it.
class OwningMeshShape final : private TriangleStore, public btBvhTriangleMeshShape {
public:
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : TriangleStore{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

bool VerticesFinite(const Mesh& m) {
    for (const Vector3& v : m.vertices)
        if (!v.IsFinite()) return false;
    return true;
}

}  // namespace

void MeshCollider::set_sharedMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vector3 scale) const {
    if (!mesh_) return nullptr;  // not given yet: nothing to collide with, nothing wrong
    const Mesh& m = *mesh_;
    if (m.triangleCount() == 0 || !m.Valid() || !VerticesFinite(m)) {
        RejectParameter(fmt::format("mesh with {} vertices and {} indices is empty, has an index out of range or a "
                                    "non-finite vertex; no shape",
                                    m.vertices.size(), m.indices.size()));
        return nullptr;
    }
    auto triangles = std::make_unique<btTriangleMesh>(true, false);
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        // Scaling each vertex here means a new scale needs a new shape: at scale (2, 1, 1), vertex
        // (1, 3, 0) is stored as (2, 3, 0).
        triangles->addTriangle(bt::ToBt(Vector3::Scale(m.vertices[m.indices[i]], scale)),
                               bt::ToBt(Vector3::Scale(m.vertices[m.indices[i + 1]], scale)),
                               bt::ToBt(Vector3::Scale(m.vertices[m.indices[i + 2]], scale)), false);
    }
    return std::make_unique<OwningMeshShape>(std::move(triangles));
}

// Zero at any scale, as the shape is a surface of triangles and not a solid.
float MeshCollider::volume(Vector3 scale) const { return 0.0f; }

}  // namespace fh
