#pragma once
#include <memory>

#include "platform/core/Mesh.h"
#include "platform/physics/Collider.h"

namespace fh {

// Static triangle geometry from a mesh in the object's local space (roads,
// terrain, buildings). On a moving body it only works when the body is kinematic.
class MeshCollider final : public Collider {
public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    // The triangles are copied when the shape is built; an empty or invalid mesh
    // gives an error line and no shape.
    void set_sharedMesh(std::shared_ptr<const Mesh> mesh);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
    bool allowedOnDynamicBody() const override { return false; }
    float volume(Vector3 scale) const override;
    const char* typeName() const override { return "MeshCollider"; }

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace fh
