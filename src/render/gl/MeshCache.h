#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Mesh.h"
#include "render/FlatMesh.h"
#include "render/gl/Gl.h"

namespace fh::render::gl {

// A mesh on the GPU: flat-shaded corners in a buffer, with the vertex array that
// reads them (the instance attributes are pointed at each draw's slice).
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizei vertexCount = 0;
    BoundingSphere bounds;
    // Seen in the sizes at upload: content that refills a mesh in place gets a re-upload.
    size_t vertexSize = 0, indexSize = 0;
};

// Meshes uploaded once and shared by every renderer that shows them, keyed by the
// mesh object; an entry goes (with its buffers) once its mesh has died.
class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The GPU copy of `mesh`, uploaded on first use.
    const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the entries of meshes that no longer exist.
    void Sweep();
    void Clear();

    size_t size() const { return entries_.size(); }
    // Uploads since the counter was last reset (the overlay and the bench read it).
    int uploads = 0;

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        GpuMesh gpu;
    };
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);

    std::unordered_map<const Mesh*, Entry> entries_;
    std::vector<FlatVertex> scratch_;
};

}  // namespace fh::render::gl
