#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Mesh.h"

namespace fh {

class NavGeometry;
class Scene;

// Marks its object's geometry for the navmesh bake: a triangle mesh in the
// object's local space or a box, placed by the object's world transform. The
// up-facing parts of a walkable source become navmesh of its area type; a
// not-walkable source (a wall, a building) blocks whatever lies inside the
// convex outline of each of its pieces, from its bottom to its top.
// Only sources on active objects, enabled, take part.
class NavMeshSource final : public Component {
public:
    enum class Shape { None, Mesh, Box };

    void SetMesh(std::shared_ptr<const fh::Mesh> mesh);
    void SetBox(Vector3 size, Vector3 center = Vector3::zero());
    Shape shape() const { return shape_; }
    const std::shared_ptr<const fh::Mesh>& mesh() const { return mesh_; }
    Vector3 boxSize() const { return boxSize_; }
    Vector3 boxCenter() const { return boxCenter_; }

    // Area type 0..31 (0: walkable ground); content chooses what the others mean.
    int area() const { return area_; }
    void set_area(int area);
    bool notWalkable() const { return notWalkable_; }
    void set_notWalkable(bool v) { notWalkable_ = v; }

    // Adds this source's world-space triangles; broken parts are skipped with a
    // log line. False when nothing usable came of it.
    bool AppendTo(NavGeometry& geometry) const;
    // Every taking-part source of the scene; returns how many added geometry.
    static int Gather(const Scene& scene, NavGeometry& geometry);

private:
    bool AppendMesh(const fh::Mesh& mesh, Vector3 offset, NavGeometry& geometry) const;
    void AppendVolumes(const fh::Mesh& mesh, const std::vector<Vector3>& world, NavGeometry& geometry) const;
    const char* objectName() const;

    Shape shape_ = Shape::None;
    std::shared_ptr<const fh::Mesh> mesh_;
    Vector3 boxSize_{};
    Vector3 boxCenter_{};
    int area_ = 0;
    bool notWalkable_ = false;
};

}  // namespace fh
