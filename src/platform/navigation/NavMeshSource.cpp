/*
 * Turns marked scene objects into world-space triangles and blocking volumes for the navmesh bake.
 * Gathering walks the active objects and lets each enabled source append itself; a box is made
 * into a mesh first, so both shapes share one route. A not-walkable source also has its mesh split
 * into connected pieces, each flattened to a convex outline with a height range. A source that
 * cannot be used is logged and passed over, and the others still take part.
 */
#include "platform/navigation/NavMeshSource.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavGeometry.h"

namespace fh {

namespace {

// Vertex groups joined by triangles: the separate pieces of a mesh (a mesh of a
// whole street of buildings is many pieces, each blocking its own outline).
std::vector<std::vector<uint32_t>> Pieces(const fh::Mesh& mesh) {
    // Union-find over vertex indices: following parents leads to one root per piece. Only shared
    // indices join triangles, so vertices at the same place with different indices stay apart.
    // Indices must be in range; AppendMesh checks that before coming here.
    std::vector<uint32_t> parent(mesh.vertices.size());
    for (uint32_t i = 0; i < parent.size(); ++i) parent[i] = i;
    // Links each vertex passed to its grandparent on the way up, which keeps later climbs short.
    auto root = [&](uint32_t v) {
        while (parent[v] != v) v = parent[v] = parent[parent[v]];
        return v;
    };
    std::vector<bool> used(mesh.vertices.size(), false);
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t a = root(mesh.indices[i]);
        // Each root is looked up after the link before it, so corners already joined simply find a
        // again, and linking a to itself changes nothing.
        parent[root(mesh.indices[i + 1])] = a;
        parent[root(mesh.indices[i + 2])] = a;
        used[mesh.indices[i]] = used[mesh.indices[i + 1]] = used[mesh.indices[i + 2]] = true;
    }
    std::vector<std::vector<uint32_t>> groups;
    std::vector<int> groupOf(mesh.vertices.size(), -1);
    for (uint32_t v = 0; v < parent.size(); ++v) {
        // A vertex no triangle uses would otherwise become a piece of its own.
        if (!used[v]) continue;
        uint32_t r = root(v);
        if (groupOf[r] < 0) {
            groupOf[r] = static_cast<int>(groups.size());
            groups.emplace_back();
        }
        groups[static_cast<size_t>(groupOf[r])].push_back(v);
    }
    return groups;
}

// Positive when o, a, b turn left, 0 when they lie in line: (0,0), (1,0), (1,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Convex outline of points in the plane, counter-clockwise (monotone chain).
std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
    // The order is only consistent without NaN, so callers must pass finite points.
    std::sort(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return {};
    std::vector<Vector2> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // Walks back along the other side. Starting lower at k + 1 stops this pass from removing
    // corners of the finished first chain.
    for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
        hull[k++] = points[i - 1];
    }
    // The walk ends on the point it began with, so the repeat is dropped: a square reaches k = 5
    // and keeps 4 corners. Points all in one line keep just 2.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

}  // namespace

const char* NavMeshSource::objectName() const { return gameObject() ? gameObject()->name().c_str() : "?"; }

// Null empties the source. Shape::Mesh therefore implies a mesh is present, which AppendTo relies
// on when it dereferences mesh_.
void NavMeshSource::SetMesh(std::shared_ptr<const fh::Mesh> mesh) {
    mesh_ = std::move(mesh);
    shape_ = mesh_ ? Shape::Mesh : Shape::None;
}

// Any size is accepted here; AppendTo judges it when the bake gathers.
void NavMeshSource::SetBox(Vector3 size, Vector3 center) {
    mesh_.reset();
    boxSize_ = size;
    boxCenter_ = center;
    shape_ = Shape::Box;
}

// A bad value leaves the old one in place, because AppendMesh later narrows the area to a byte.
void NavMeshSource::set_area(int area) {
    if (area < 0 || area > NavGeometry::kMaxArea) {
        Debug::LogError(fmt::format("NavMeshSource on \"{}\": area {} is outside 0..{}; keeping {}", objectName(), area,
                                    NavGeometry::kMaxArea, area_));
        return;
    }
    area_ = area;
}

bool NavMeshSource::AppendMesh(const fh::Mesh& mesh, Vector3 offset, NavGeometry& geometry) const {
    if (!mesh.Valid()) {
        Debug::LogError(fmt::format("NavMeshSource on \"{}\": the mesh has indices outside its {} vertices; skipped",
                                    objectName(), mesh.vertices.size()));
        return false;
    }
    const Transform* t = transform();
    std::vector<Vector3> world(mesh.vertices.size());
    // The offset is added in local space, so a box's centre turns and scales with its object.
    for (size_t i = 0; i < world.size(); ++i) world[i] = t->TransformPoint(mesh.vertices[i] + offset);
    uint8_t code = notWalkable_ ? NavGeometry::kObstacle : static_cast<uint8_t>(area_);
    size_t skipped = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        if (!geometry.AddTriangle(world[mesh.indices[i]], world[mesh.indices[i + 1]], world[mesh.indices[i + 2]], code))
            ++skipped;
    }
    if (skipped > 0)
        Debug::LogWarning(fmt::format("NavMeshSource on \"{}\": skipped {} of {} triangles (degenerate or not finite)",
                                      objectName(), skipped, mesh.triangleCount()));
    if (notWalkable_) AppendVolumes(mesh, world, geometry);
    // False when every triangle was refused, and also for a mesh that has none.
    return skipped < mesh.triangleCount();
}

void NavMeshSource::AppendVolumes(const fh::Mesh& mesh, const std::vector<Vector3>& world, NavGeometry& geometry) const {
    for (const auto& piece : Pieces(mesh)) {
        std::vector<Vector2> footprint;
        // Starts inverted, so the first finite point sets both ends.
        float ymin = Mathf::Infinity, ymax = -Mathf::Infinity;
        for (uint32_t v : piece) {
            Vector3 p = world[v];
            // A single broken vertex is left out so it cannot upset the sort in ConvexHull or
            // stretch the height range to infinity.
            if (!p.IsFinite()) continue;
            footprint.push_back({p.x, p.z});
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
        // A flat or upright sheet has no inside to clear; its triangles block alone.
        geometry.AddVolume(ConvexHull(std::move(footprint)), ymin, ymax);
    }
}

bool NavMeshSource::AppendTo(NavGeometry& geometry) const {
    switch (shape_) {
        case Shape::Mesh:
            return AppendMesh(*mesh_, Vector3::zero(), geometry);
        case Shape::Box: {
            // All three sides must be positive, so a flat box such as (10, 0, 10) is refused.
            bool sane = boxSize_.IsFinite() && boxCenter_.IsFinite() && boxSize_.x > 0 && boxSize_.y > 0 && boxSize_.z > 0;
            if (!sane) {
                Debug::LogWarning(fmt::format("NavMeshSource on \"{}\": box of size ({}, {}, {}) skipped", objectName(),
                                              boxSize_.x, boxSize_.y, boxSize_.z));
                return false;
            }
            return AppendMesh(*fh::Mesh::Box(boxSize_), boxCenter_, geometry);
        }
        case Shape::None:
            break;
    }
    Debug::LogWarning(fmt::format("NavMeshSource on \"{}\": no mesh or box set; skipped", objectName()));
    return false;
}

// Adds to whatever the geometry already holds, but sourceCount is overwritten with the count of
// this run. One object may carry several sources, each counted separately if it added something.
int NavMeshSource::Gather(const Scene& scene, NavGeometry& geometry) {
    int used = 0;
    for (const auto& object : scene.objects()) {
        if (object->destroyed() || !object->activeInHierarchy()) continue;
        for (NavMeshSource* source : object->GetComponents<NavMeshSource>()) {
            if (source->enabled() && source->AppendTo(geometry)) ++used;
        }
    }
    geometry.sourceCount = used;
    return used;
}

}  // namespace fh
