/*
 * Gives content tests a level scene whose world is built when the scene loads. SetUp only
 * registers the scene; a test then calls LoadLevel, which runs the registered builder and leaves
 * its result in the shared world and built members. The place names listed here are what tests
 * look up in that world.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "common/SceneNames.h"
#include "content/level/LevelWorld.h"
#include "content/level/WorldBuilder.h"
#include "platform/navigation/NavMesh.h"

namespace fh::test {

// The level scene as the game will have it: its builder builds the world first.
class WorldFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        RegisterLevel();
    }

    void RegisterLevel() {
        engine().RegisterScene(scenes::kLevel, scenes::kLevelName, [this](Scene&) {
            // Emptied first, because a test may load the level several times and places from the
            // last load must not mix with the new ones.
            world = content::level::LevelWorld();
            built = content::level::BuildWorld(engine(), world);
        });
    }

    NavMesh& nav() { return *engine().GetService<NavMesh>(); }
    std::filesystem::path bakedFile() const { return dataDir() / "level.navmesh"; }

    void LoadLevel() {
        engine().LoadSceneNow(scenes::kLevel);
        // ASSERT_ macros return from the enclosing function without a value, so this helper has to
        // stay void.
        ASSERT_TRUE(built);
        ASSERT_TRUE(nav().hasNavMesh());
    }

    content::level::LevelWorld world;
    bool built = false;
};

// The named places of the world every quest and scene may refer to.
inline const std::vector<std::string>& RequiredPlaces() {
    static const std::vector<std::string> names = {
        "farm_yard", "farm_barn", "farm_pens", "farm_field_north", "farm_field_south", "farm_gate", "farm_helipad",
        "road_junction", "country_mill", "country_lake", "country_orchard",
        "city_square", "city_market", "city_vet", "city_zoo", "city_park", "city_petshop", "city_fair",
        "city_depot", "city_harbour", "city_school", "city_workshop", "city_helipad",
        "spawn_owner", "spawn_driver_0", "spawn_driver_1", "spawn_driver_2",
        "spawn_truck_0", "spawn_truck_1", "spawn_truck_2", "spawn_truck_3", "spawn_bigtruck", "spawn_helicopter"};
    return names;
}

}  // namespace fh::test
