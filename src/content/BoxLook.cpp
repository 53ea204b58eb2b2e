/*
 * Adds a Renderer holding a box mesh and a colour; each call adds a new one.
 */
#include "content/BoxLook.h"

#include "platform/core/Mesh.h"
#include "platform/graphics/Renderer.h"

namespace fh::content {

Renderer* AddBoxLook(GameObject& go, Vector3 size, Color color) {
    auto* look = go.AddComponent<Renderer>();
    look->set_mesh(Mesh::Box(size));
    look->set_color(color);
    return look;
}

}  // namespace fh::content
