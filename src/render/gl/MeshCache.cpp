/*
 * Keeps one GPU copy per mesh object, rebuilt when the mesh at that address is new or its sizes
 * have changed. The map holds meshes only weakly, so Sweep has to be called to release the buffers
 * of dead ones. Get, Sweep and Clear make GL calls and need the context current.
 */
#include "render/gl/MeshCache.h"

#include <cstddef>

namespace fh::render::gl {

MeshCache::~MeshCache() { Clear(); }

const GpuMesh* MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto [it, added] = entries_.try_emplace(mesh.get());
    Entry& e = it->second;
    // An expired entry at this address belongs to a mesh that died; this is a new one.
    bool stale = added || e.mesh.expired() || e.gpu.vertexSize != mesh->vertices.size() ||
                 e.gpu.indexSize != mesh->indices.size();
    if (stale) {
        e.mesh = mesh;
        Upload(*mesh, e.gpu);
    }
    // An empty mesh keeps its entry, so it is not uploaded again while its sizes stay the same,
    // but callers get null. The pointer stays good as other meshes are added and dies with its
    // entry in Sweep or Clear.
    return e.gpu.vertexCount > 0 ? &e.gpu : nullptr;
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    ++uploads;
    BuildFlatVertices(mesh, scratch_);
    gpu.bounds = BoundsOf(mesh);
    gpu.vertexSize = mesh.vertices.size();
    gpu.indexSize = mesh.indices.size();
    gpu.vertexCount = static_cast<GLsizei>(scratch_.size());
    // A re-upload reuses the existing names, so only the contents change.
    if (!gpu.vao) glGenVertexArrays(1, &gpu.vao);
    if (!gpu.vbo) glGenBuffers(1, &gpu.vbo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(FlatVertex)), scratch_.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, nx)));
    // Locations 2 to 5 advance once per instance. Their pointers are left unset here, because
    // SceneRenderer::Submit aims them at each batch's slice before drawing.
    for (GLuint a = 2; a <= 5; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

void MeshCache::Free(GpuMesh& gpu) {
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    gpu = {};
}

void MeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Clear() {
    for (auto& [key, e] : entries_) Free(e.gpu);
    entries_.clear();
}

}  // namespace fh::render::gl
