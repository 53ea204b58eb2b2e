#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace fh {

// Triangle geometry in an object's local space, shared by colliders, navmesh
// sources and drawing. Indices come in threes.
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;

    // Triangles whose indices all lie inside `vertices` (content may be wrong).
    bool Valid() const {
        if (indices.size() % 3 != 0) return false;
        for (uint32_t i : indices)
            if (i >= vertices.size()) return false;
        return true;
    }
    size_t triangleCount() const { return indices.size() / 3; }

    // A flat rectangle in the xz plane centred on the origin, facing up.
    static std::shared_ptr<Mesh> Quad(float sizeX, float sizeZ);
    // An axis-aligned box centred on the origin.
    static std::shared_ptr<Mesh> Box(Vector3 size);
};

}  // namespace fh
