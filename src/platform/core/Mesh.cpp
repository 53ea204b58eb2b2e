#include "platform/core/Mesh.h"

namespace fh {

std::shared_ptr<Mesh> Mesh::Quad(float sizeX, float sizeZ) {
    auto m = std::make_shared<Mesh>();
    float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
    m->vertices = {{-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}};
    // Wound so that the face normal points up (+y).
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
    auto m = std::make_shared<Mesh>();
    Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    // Two triangles per face, outward facing.
    m->indices = {0, 2, 3, 0, 3, 1,  4, 5, 7, 4, 7, 6,  0, 1, 5, 0, 5, 4,
                  2, 6, 7, 2, 7, 3,  0, 4, 6, 0, 6, 2,  1, 3, 7, 1, 7, 5};
    return m;
}

}  // namespace fh
