/*
 * Lays closed loops of linked lane points round the city's blocks and in its plazas, then provides
 * the people for them. Both kinds of loop start as a rectangle that is resampled and turned into
 * way points by LayLoop. Pavement loops sit under a spawner that is only told how many walkers to
 * keep, while plaza civilians are created here directly. The returned counts therefore mix walkers
 * asked for with civilians already made.
 */
#include "content/level/PedestrianLanes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/level/CityGrid.h"
#include "content/level/Pedestrians.h"
#include "content/level/Polyline.h"
#include "content/level/Rect.h"
#include "platform/core/GameObject.h"
#include "world/LifeSpawner.h"
#include "world/WayPoint.h"

namespace fh::content::level {

namespace {

// The plaza's walkers keep to this loop, on the side of the monument away from
// the plaza's anchor, where the vehicles come in.
constexpr float kPlazaLoopNear = 20, kPlazaLoopFar = 70, kPlazaLoopHalfWidth = 30;
// Plaza points take this width; pavement points take the plan's `laneSpread` instead.
constexpr float kPlazaLaneWidth = 2;

// The corners of a rectangle, anticlockwise seen from above, back to the first.
std::vector<Vector2> Ring(const Rect& r) { return {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}, r.min}; }

// A closed line cut into steps of at most `spacing`, its corners kept; the
// first point is not repeated at the end.
std::vector<Vector2> ResampleLoop(const std::vector<Vector2>& ring, float spacing) {
    std::vector<Vector2> out = Resample(ring, spacing);
    if (out.size() > 1) out.pop_back();
    return out;
}

float Length(const std::vector<Vector2>& line) {
    float length = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) length += Vector2::Distance(line[i], line[i + 1]);
    return length;
}

// A loop of lane points under `parent`, each facing the next, so its right
// runs across the way.
std::vector<WayPoint*> LayLoop(Transform& parent, const std::vector<Vector2>& points, float width, float height) {
    std::vector<WayPoint*> loop;
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject* go = GameObject::Create("Walk" + std::to_string(i), &parent);
        // The modulo makes the last point face the first, as the loop has no repeated end point.
        const Vector2 ahead = points[(i + 1) % points.size()] - points[i];
        go->transform()->SetPositionAndRotation({points[i].x, height, points[i].y},
                                                Quaternion::LookRotation({ahead.x, 0, ahead.y}));
        auto* point = go->AddComponent<WayPoint>();
        point->Width = width;
        loop.push_back(point);
    }
    // Linking waits for a second pass because the last point's neighbour is the first and each
    // link needs both points to exist. A single point would be linked to itself.
    for (size_t i = 0; i < loop.size(); ++i) {
        WayPoint* next = loop[(i + 1) % loop.size()];
        loop[i]->NextWayPoint = next;
        next->PreviousWayPoint = loop[i];
    }
    return loop;
}

int BuildPavements(Scene& scene, GameObject& root, const CityDef& city, const PedestrianPlan& plan,
                   const std::vector<Prefab>& templates) {
    GameObject* walkers = scene.CreateGameObject("Walkers", root.transform());
    int total = 0;
    for (int row = 0; row < city.rows(); ++row)
        for (int column = 0; column < city.columns(); ++column) {
            // Shrinking the block's outer edge by half the pavement's width puts the lane on the
            // pavement's middle line.
            const Rect middle = CityGrid::OuterOf(city, column, row).Grown(-city.pavementWidth * 0.5f);
            const std::vector<Vector2> ring = Ring(middle);
            GameObject* spawnerObject =
                scene.CreateGameObject("PavementSpawner" + std::to_string(column) + "_" + std::to_string(row), root.transform());
            // The lane goes under the spawner's own object, and is laid before the spawner is
            // asked for its drawable points below.
            LayLoop(*spawnerObject->transform(), ResampleLoop(ring, plan.pointSpacing), plan.laneSpread, plan.height);
            auto* spawner = spawnerObject->AddComponent<LifeSpawner>();
            spawner->Traffic = templates;
            spawner->SpawnerObject = walkers;
            // Kept at 1 or more, because std::clamp needs its upper bound to be no lower than its
            // lower one.
            const int fits = std::max(1, spawner->DrawableLanePoints());
            // A 560 metre ring at 140 metres per walker asks for 4, or 3 if only 3 fit; a 100
            // metre ring truncates to 0 and is raised to 1.
            spawner->NumberToSpawn = std::clamp(static_cast<int>(Length(ring) / plan.metresPerWalker), 1, fits);
            total += spawner->NumberToSpawn;
        }
    return total;
}

int BuildPlazas(Scene& scene, GameObject& root, const CityDef& city, const PedestrianPlan& plan, FigureMeshes& meshes) {
    int total = 0;
    for (const BlockDef& block : city.blocks) {
        // Passing over a count of zero or less also avoids leaving an empty group and lane in the
        // scene.
        if (block.kind != BlockDef::Kind::Plaza || plan.plazaCivilians <= 0) continue;
        const Rect inner = CityGrid::InnerOf(city, block.column, block.row);
        const Vector2 centre = inner.centre();
        // Away from the anchor: north of the monument when the anchor lies south of it.
        const float away = block.anchorOffset.y > 0 ? -1.0f : 1.0f;
        // With an anchor offset of 50 in y, `away` is -1 and the loop runs from 20 to 70 below the
        // centre. z0 is then the larger value, which is why the rectangle sorts the two.
        const float z0 = centre.y + away * kPlazaLoopNear, z1 = centre.y + away * kPlazaLoopFar;
        const Rect loopRect{{centre.x - kPlazaLoopHalfWidth, std::min(z0, z1)}, {centre.x + kPlazaLoopHalfWidth, std::max(z0, z1)}};
        GameObject* group = scene.CreateGameObject("PlazaWalkers_" + block.anchor, root.transform());
        GameObject* lane = scene.CreateGameObject("Lane", group->transform());
        const std::vector<WayPoint*> loop =
            LayLoop(*lane->transform(), ResampleLoop(Ring(loopRect), plan.pointSpacing), kPlazaLaneWidth, plan.height);
        for (int i = 0; i < plan.plazaCivilians; ++i) {
            // Spreads the starts evenly, multiplying before dividing to keep the fractions: 6
            // civilians on 20 points start at 0, 3, 6, 10, 13 and 16. With more civilians than
            // points, some share a start.
            const size_t start = loop.size() * static_cast<size_t>(i) / static_cast<size_t>(plan.plazaCivilians);
            WayPoint& from = *loop[start];
            // It already stands on its start, so it is sent to the point after, wrapping at the
            // end. The index also picks its clothes and name.
            AddCivilian(meshes, *group, from.transform()->position(), *loop[(start + 1) % loop.size()], i);
            ++total;
        }
    }
    return total;
}

}  // namespace

PedestrianCount BuildPedestrians(Scene& scene, const CityDef& city, const PedestrianPlan& plan) {
    GameObject* root = scene.CreateGameObject("Pedestrians");
    // Shared ownership, because the walker templates keep their own hold on the meshes after this
    // function returns; the civilians only borrow them while being built.
    auto meshes = std::make_shared<FigureMeshes>();
    PedestrianCount count;
    count.walkers = BuildPavements(scene, *root, city, plan, LaneWalkerTemplates(meshes));
    count.civilians = BuildPlazas(scene, *root, city, plan, *meshes);
    return count;
}

}  // namespace fh::content::level
