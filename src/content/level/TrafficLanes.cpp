#include "content/level/TrafficLanes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/level/Polyline.h"
#include "content/level/TrafficCars.h"
#include "platform/core/GameObject.h"
#include "world/LifeSpawner.h"
#include "world/WayPoint.h"

namespace fh::content::level {

namespace {

// One lane of one road: its points in driving order.
struct Lane {
    int edge = -1;
    bool forward = true;
    int lane = 0;
    std::vector<WayPoint*> points;
    int EndNode(const RoadNetwork& roads) const {
        const RoadEdge& e = roads.edges()[static_cast<size_t>(edge)];
        return forward ? e.to : e.from;
    }
    int StartNode(const RoadNetwork& roads) const {
        const RoadEdge& e = roads.edges()[static_cast<size_t>(edge)];
        return forward ? e.from : e.to;
    }
};

Vector3 Ground(Vector2 p, float height) { return {p.x, height, p.y}; }

// The line moved `by` metres to its right, point by point, square to the way it runs there.
std::vector<Vector2> KeptRight(const std::vector<Vector2>& line, float by) {
    std::vector<Vector2> out = line;
    for (size_t i = 0; i < line.size(); ++i) {
        const Vector2 d = (line[std::min(i + 1, line.size() - 1)] - line[i > 0 ? i - 1 : 0]).normalized();
        out[i] = line[i] + Vector2{d.y, -d.x} * by;
    }
    return out;
}

// The lane's points under the road's spawner, each facing the next.
void LayLane(Lane& lane, const std::vector<Vector2>& line, const TrafficPlan& plan, Transform& spawner) {
    const std::vector<Vector2> points = Resample(KeptRight(line, plan.keepRight), plan.pointSpacing);
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject* go = GameObject::Create("Lane" + std::to_string(lane.forward ? 0 : 1) + "_" + std::to_string(lane.lane) +
                                                "_" + std::to_string(i),
                                            &spawner);
        const Vector2 ahead = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
        go->transform()->SetPositionAndRotation(Ground(points[i], plan.height),
                                                Quaternion::LookRotation({ahead.x, 0, ahead.y}));
        auto* point = go->AddComponent<WayPoint>();
        point->Width = plan.laneSpread;
        lane.points.push_back(point);
    }
    for (size_t i = 0; i + 1 < lane.points.size(); ++i) {
        lane.points[i]->NextWayPoint = lane.points[i + 1];
        lane.points[i + 1]->PreviousWayPoint = lane.points[i];
    }
}

// At a lane's end the car drives on into a lane leaving the junction: the one
// straightest ahead, or now and then another; back the way it came only at a
// road's dead end. The branch list ends with the lane ahead again, as the last
// branch of a list is never taken.
void JoinAtJunction(Lane& in, std::vector<Lane>& lanes, const RoadNetwork& roads) {
    const int node = in.EndNode(roads);
    WayPoint* end = in.points.back();
    std::vector<WayPoint*> onward;
    WayPoint* back = nullptr;
    const Vector3 heading = end->transform()->forward();
    float best = -2;
    size_t straight = 0;
    for (Lane& out : lanes) {
        const int sameLane = std::min(in.lane, roads.edges()[static_cast<size_t>(out.edge)].lanesPerDirection - 1);
        if (out.StartNode(roads) != node || out.lane != sameLane) continue;
        WayPoint* first = out.points.front();
        if (out.edge == in.edge && out.forward != in.forward) {
            back = first;
            continue;
        }
        const Vector3 leaving = out.points[1]->transform()->position() - first->transform()->position();
        const float along = Vector3::Dot(heading, leaving.normalized());
        if (along > best) {
            best = along;
            straight = onward.size();
        }
        onward.push_back(first);
    }
    if (onward.empty()) {
        end->NextWayPoint = back;
        return;
    }
    end->NextWayPoint = onward[straight];
    onward.erase(onward.begin() + static_cast<std::ptrdiff_t>(straight));
    if (onward.empty()) return;
    for (WayPoint* other : onward) end->Branches.emplace_back(other);
    end->Branches.emplace_back(end->NextWayPoint.get());
}

// The roads on loops of the network: a road that ends nowhere (the farm's, the
// country places') gets no traffic, or its cars would turn at the yard gates
// and loading places the trucks need clear. Roads leading only to such roads go too.
std::vector<bool> RoadsOnLoops(const RoadNetwork& roads) {
    std::vector<bool> kept(roads.edges().size(), true);
    std::vector<int> degree(roads.nodes().size(), 0);
    for (const RoadEdge& e : roads.edges()) {
        ++degree[static_cast<size_t>(e.from)];
        ++degree[static_cast<size_t>(e.to)];
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < kept.size(); ++i) {
            const RoadEdge& e = roads.edges()[i];
            if (!kept[i] || (degree[static_cast<size_t>(e.from)] > 1 && degree[static_cast<size_t>(e.to)] > 1)) continue;
            kept[i] = false;
            --degree[static_cast<size_t>(e.from)];
            --degree[static_cast<size_t>(e.to)];
            changed = true;
        }
    }
    return kept;
}

}  // namespace

int BuildTraffic(Scene& scene, const RoadNetwork& roads, const TrafficPlan& plan) {
    GameObject* root = scene.CreateGameObject("Traffic");
    GameObject* cars = scene.CreateGameObject("TrafficCars", root->transform());
    const std::vector<Prefab> templates = TrafficCarTemplates();
    std::vector<Lane> lanes;
    std::vector<LifeSpawner*> spawners;
    std::vector<float> laneLength;
    const std::vector<bool> kept = RoadsOnLoops(roads);
    for (size_t e = 0; e < roads.edges().size(); ++e) {
        if (!kept[e]) continue;
        const RoadEdge& edge = roads.edges()[e];
        GameObject* spawnerObject = scene.CreateGameObject("Spawner" + edge.name, root->transform());
        float length = 0;
        for (bool forward : {true, false})
            for (int l = 0; l < edge.lanesPerDirection; ++l) {
                Lane lane{static_cast<int>(e), forward, l, {}};
                LayLane(lane, roads.LaneLine(static_cast<int>(e), forward, l), plan, *spawnerObject->transform());
                length += edge.Length();
                lanes.push_back(std::move(lane));
            }
        auto* spawner = spawnerObject->AddComponent<LifeSpawner>();
        spawner->Traffic = templates;
        spawner->SpawnerObject = cars;
        spawners.push_back(spawner);
        laneLength.push_back(length);
    }
    for (Lane& lane : lanes) JoinAtJunction(lane, lanes, roads);
    int total = 0;
    for (size_t i = 0; i < spawners.size(); ++i) {
        const int fits = spawners[i]->DrawableLanePoints();
        spawners[i]->NumberToSpawn = std::clamp(static_cast<int>(laneLength[i] / plan.metresPerCar), 1, std::max(1, fits));
        total += spawners[i]->NumberToSpawn;
    }
    return total;
}

}  // namespace fh::content::level
