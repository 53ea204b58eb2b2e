// A baked navmesh file as any bytes: it is refused, or it loads and then answers the
// queries a level makes (nearest point, path, a few crowd steps) without trouble.
#include <DetourCrowd.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshFile.h"
#include "platform/navigation/NavMeshQuery.h"

using namespace fh;

namespace {

constexpr float kSampleDistance = 4.0f;
constexpr int kMaxProbeTiles = 8;
constexpr int kPolygonsPerTile = 2;
constexpr int kCrowdFrames = 30;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Points a level would ask about: the middle of the first few tiles and of their
// first polygons (vertex indices are checked here too, the harness must not read
// out of range itself).
Vector3 PolygonMiddle(const dtMeshTile& tile, const dtPoly& poly) {
    Vector3 sum{0, 0, 0};
    int n = 0;
    for (int v = 0; v < poly.vertCount && v < DT_VERTS_PER_POLYGON; ++v) {
        if (poly.verts[v] >= tile.header->vertCount) continue;
        const float* at = &tile.verts[poly.verts[v] * 3];
        sum = sum + Vector3{at[0], at[1], at[2]};
        ++n;
    }
    return n ? sum * (1.0f / static_cast<float>(n)) : sum;
}

std::vector<Vector3> ProbePoints(const NavMeshData& data) {
    std::vector<Vector3> points;
    const dtNavMesh& mesh = *data.mesh();
    int tiles = 0;
    for (int i = 0; i < mesh.getMaxTiles() && tiles < kMaxProbeTiles; ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        ++tiles;
        const float* lo = tile->header->bmin;
        const float* hi = tile->header->bmax;
        points.push_back({(lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f});
        for (int p = 0; p < tile->header->polyCount && p < kPolygonsPerTile; ++p)
            if (tile->polys[p].getType() == DT_POLYTYPE_GROUND) points.push_back(PolygonMiddle(*tile, tile->polys[p]));
    }
    return points;
}

// Sampled points that are on the mesh.
std::vector<Vector3> Sample(NavMeshQuery& query, const std::vector<Vector3>& probes) {
    std::vector<Vector3> onMesh;
    for (Vector3 p : probes) {
        NavMeshHit hit;
        if (!query.SamplePosition(p, hit, kSampleDistance, NavMesh::AllAreas)) continue;
        FUZZ_CHECK(hit.hit && Finite(hit.position));
        FUZZ_CHECK(hit.distance <= kSampleDistance);
        FUZZ_CHECK(Vector3::Distance(p, hit.position) <= kSampleDistance * 1.0001f);
        onMesh.push_back(hit.position);
    }
    return onMesh;
}

void WalkCrowd(NavMesh& nav, const std::vector<Vector3>& onMesh) {
    NavCrowd& crowd = nav.crowd();
    if (!crowd.ready() || onMesh.size() < 2) return;
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = 6.0f;
    params.pathOptimizationRange = 15.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                         DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    params.queryFilterType = static_cast<unsigned char>(crowd.FilterSlot(NavMesh::AllAreas));
    std::vector<int> agents;
    for (std::size_t i = 0; i < onMesh.size(); ++i) {
        int index = nav.AddToCrowd(onMesh[i], params);
        if (index < 0) continue;
        Vector3 target = onMesh[onMesh.size() - 1 - i];
        dtPolyRef ref = 0;
        Vector3 snapped;
        if (nav.query().FindNearest(target, {2, 4, 2}, NavMesh::AllAreas, ref, snapped))
            crowd.RequestMove(index, ref, snapped);
        agents.push_back(index);
    }
    for (int frame = 0; frame < kCrowdFrames; ++frame) crowd.Update(1.0f / 60.0f);
    for (int index : agents) {
        const dtCrowdAgent* agent = crowd.Agent(index);
        FUZZ_CHECK(agent);
        (void)crowd.RemainingDistance(index, *nav.query().detour());
    }
}

// A mutated file almost never keeps its checksum, and the checks behind it are the
// ones worth reaching: the checksum is put right before the file is written.
std::string Resealed(const std::uint8_t* bytes, std::size_t size) {
    std::string file(reinterpret_cast<const char*>(bytes), size);
    constexpr std::size_t header = sizeof(NavMeshFile::Header);
    if (size < header) return file;
    std::uint64_t sum = NavMeshFile::Checksum(file.data() + header, size - header);
    std::memcpy(file.data() + offsetof(NavMeshFile::Header, checksum), &sum, sizeof sum);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    auto file = fuzz::CleanFolder() / "level.navmesh";
    fuzz::WriteFile(file, Resealed(bytes, size));
    // A bare engine so the refusals go to a quiet logger; the service stands alone.
    Engine engine;
    engine.log().SetSink([](const LogRecord&) {});
    NavMesh nav;
    if (!nav.Load(file)) return 0;
    const NavMeshData* data = nav.data();
    FUZZ_CHECK(data && data->mesh());
    NavMeshQuery& query = nav.query();
    auto onMesh = Sample(query, ProbePoints(*data));
    if (onMesh.size() >= 2) {
        NavMeshPath path;
        if (query.CalculatePath(onMesh.front(), onMesh.back(), NavMesh::AllAreas, path)) {
            FUZZ_CHECK(!path.corners.empty());
            for (Vector3 c : path.corners) FUZZ_CHECK(Finite(c));
        }
    }
    WalkCrowd(nav, onMesh);
    return 0;
}
