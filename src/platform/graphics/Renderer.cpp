/*
 * Holds the checks and fallbacks around a drawn mesh: an invalid mesh does not replace the current
 * one, and an empty material list reads as a shared default.
 */
#include "platform/graphics/Renderer.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace fh {

void Renderer::set_mesh(std::shared_ptr<const Mesh> mesh) {
    // Null passes and removes the current mesh.
    if (mesh && !mesh->Valid()) {
        Debug::LogError("Renderer \"" + name() + "\": mesh has indices outside its vertices; kept the old one");
        return;
    }
    mesh_ = std::move(mesh);
}

const Material& Renderer::material() const {
    static const Material kDefault{"Default", Color::white(), {}};
    return materials_.empty() ? kDefault : materials_.front();
}

void Renderer::set_material(Material m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_.front() = std::move(m);
}

void Renderer::set_color(Color c) {
    // The shared default is copied into the list first, so the colour changes for this renderer
    // alone.
    if (materials_.empty()) materials_.push_back(material());
    materials_.front().color = c;
}

Bounds Renderer::bounds() const {
    const Transform* t = transform();
    Vector3 origin = t ? t->position() : Vector3{};
    if (!mesh_ || mesh_->vertices.empty() || !t) return {origin, {}};
    // Seeding from a real vertex keeps the world origin out of the box. Transforming each vertex
    // fits the box closely under rotation, at a cost that grows with the mesh.
    Vector3 lo = t->TransformPoint(mesh_->vertices.front());
    Vector3 hi = lo;
    for (const Vector3& v : mesh_->vertices) {
        Vector3 w = t->TransformPoint(v);
        lo = Vector3::Min(lo, w);
        hi = Vector3::Max(hi, w);
    }
    return Bounds::FromMinMax(lo, hi);
}

}  // namespace fh
