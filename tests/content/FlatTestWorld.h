#pragma once
#include <string>
#include <utility>
#include <vector>

#include "content/data/DataTables.h"
#include "content/level/LevelWorld.h"
#include "content/level/WorldBuilder.h"
#include "content/level/WorldTable.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace fh::test {

// The game's roads by their names: the farm road and the country roads from the
// junction west of the city, and the city's grid of streets.
inline content::level::RoadNetwork FlatTestRoads() {
    using content::level::RoadEdge;
    content::level::RoadNetwork roads;
    auto road = [&](std::string name, std::vector<Vector2> points, float width) {
        roads.AddRoad(RoadEdge{std::move(name), -1, -1, std::move(points), width, 1, 3.5f});
    };
    road("FarmRoad", {{-480, 0}, {-150, 0}}, 7);
    road("CityRoad", {{-150, 0}, {-100, 0}}, 8);
    road("NorthRoad", {{-150, 0}, {-150, 250}, {-250, 350}, {-250, 430}}, 7);
    road("SouthRoad", {{-150, 0}, {-150, -200}, {-262, -300}}, 7);
    const float xs[] = {-100, 100, 300, 500, 700, 900};
    const float zs[] = {-500, -250, 0, 250, 500};
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 6; ++i) {
            if (i + 1 < 6)
                road("CityEastWest" + std::to_string(j) + "_" + std::to_string(i), {{xs[i], zs[j]}, {xs[i + 1], zs[j]}}, 10);
            if (j + 1 < 5)
                road("CityNorthSouth" + std::to_string(i) + "_" + std::to_string(j), {{xs[i], zs[j]}, {xs[i], zs[j + 1]}},
                     10);
        }
    return roads;
}

// Every named place of the open world (the farm in the west, country roads, the
// city grid in the east) on one flat static ground whose top is at y = 0. For
// tests only: the game's own world comes from the world builder.
inline content::level::LevelWorld FlatTestWorld() {
    using content::level::Anchor;
    const std::vector<std::pair<std::string, Anchor>> places = {
        {"farm_yard", {{-500, 0, 0}, 90}},          {"farm_barn", {{-530, 0, 40}, 180}},
        {"farm_pens", {{-460, 0, 50}, 0}},          {"farm_field_north", {{-500, 0, 150}, 0}},
        {"farm_field_south", {{-500, 0, -150}, 180}}, {"farm_gate", {{-420, 0, 0}, 90}},
        {"farm_helipad", {{-570, 0, -40}, 90}},     {"road_junction", {{-150, 0, 0}, 90}},
        {"country_mill", {{-300, 0, 130}, 0}},      {"country_lake", {{-280, 0, -160}, 180}},
        {"country_orchard", {{-220, 0, 90}, 45}},   {"city_square", {{400, 0, 0}, 0}},
        {"city_market", {{300, 0, 200}, 90}},       {"city_vet", {{150, 0, -250}, 180}},
        {"city_zoo", {{700, 0, 350}, 0}},           {"city_park", {{550, 0, -300}, 270}},
        {"city_petshop", {{250, 0, -100}, 90}},     {"city_fair", {{800, 0, -100}, 0}},
        {"city_depot", {{0, 0, 400}, 90}},          {"city_harbour", {{850, 0, 450}, 0}},
        {"city_school", {{100, 0, 100}, 180}},      {"city_workshop", {{600, 0, 100}, 90}},
        {"city_helipad", {{450, 0, -450}, 0}},      {"spawn_owner", {{-505, 0, -15}, 90}},
        {"spawn_driver_0", {{-490, 0, -25}, 90}},   {"spawn_driver_1", {{-480, 0, -25}, 90}},
        {"spawn_driver_2", {{-560, 0, -20}, 90}},   {"spawn_truck_0", {{-520, 0, -60}, 90}},
        {"spawn_truck_1", {{-520, 0, -80}, 90}},    {"spawn_truck_2", {{-520, 0, -100}, 90}},
        {"spawn_truck_3", {{-520, 0, -120}, 90}},   {"spawn_bigtruck", {{-460, 0, -90}, 90}},
        {"spawn_helicopter", {{-590, 0, -75}, 90}},
    };
    content::level::LevelWorld world;
    for (const auto& [name, anchor] : places) world.Add(name, anchor);
    world.SetRoads(FlatTestRoads());
    // The game's own edges: its sea and the ground's extent.
    world.SetEdges(content::level::EdgesOf(content::level::WorldTable::Parse(*content::data::Table("world.json"))));
    return world;
}

// A static box under the whole world, its top at y = 0, in the scene being built.
inline void BuildFlatGround() {
    GameObject* ground = GameObject::Create("FlatGround");
    ground->transform()->set_position({150, -1, 0});
    ground->AddComponent<BoxCollider>()->set_size({1800, 2, 1300});
}

}  // namespace fh::test
