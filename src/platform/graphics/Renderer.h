#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Mesh.h"
// The box type is shared with the colliders; it belongs in core (header only).
#include "platform/core/Bounds.h"
#include "platform/graphics/Material.h"

namespace fh {

// Draws a mesh at its object's placement with one or more materials (one per
// part of the model). The component's enabled flag shows or hides the drawing.
class Renderer : public Component {
public:
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    // Refused (error line) when its indices point outside its vertices.
    void set_mesh(std::shared_ptr<const Mesh> mesh);

    // The first material; a default one when none is set.
    const Material& material() const;
    void set_material(Material m);
    const std::vector<Material>& materials() const { return materials_; }
    void set_materials(std::vector<Material> m) { materials_ = std::move(m); }
    // Shorthand for the first material's colour.
    Color color() const { return material().color; }
    void set_color(Color c);

    bool castShadows() const { return castShadows_; }
    void set_castShadows(bool on) { castShadows_ = on; }

    // The mesh's box in world space (at the object's position, empty, without a mesh).
    Bounds bounds() const;

private:
    std::shared_ptr<const Mesh> mesh_;
    std::vector<Material> materials_;
    bool castShadows_ = true;
};

}  // namespace fh
