/*
 * Checks the enemies table twice over: as text given to its reader, and as the enemies that a
 * built level holds. The table tests take one good group, change a field, send it through the
 * helper `Read` and look at the groups or error lines that come back. The reader needs a quest
 * table and a world beside the text, since a group is placed by a quest's target or by a named
 * anchor. The level test then loads the scene from the built-in data and looks at flags, place and
 * keeper of the enemies found there.
 */
#include "content/level/EnemiesTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FlatTestWorld.h"
#include "WorldFixture.h"
#include "common/Layers.h"
#include "content/data/DataTables.h"
#include "content/level/LevelScene.h"
#include "platform/core/FindObjects.h"
#include "platform/navigation/NavMeshHit.h"
#include "world/EnemyAI.h"
#include "world/EnemyHealth.h"
#include "world/EnemyRespawner.h"

namespace fh::test {
namespace {

using content::level::EnemiesTable;
using content::level::EnemyKind;
using content::level::QuestTable;
using content::level::ReadEnemiesTable;
using Json = nlohmann::json;

QuestTable BuiltInQuests() {
    std::vector<std::string> errors;
    std::optional<QuestTable> table = content::level::ReadQuestTable(*content::data::Table("quests.json"), "quests.json", errors);
    EXPECT_TRUE(table && errors.empty());
    return *table;
}

// The quests and the flat world are built on the first call and shared by later ones, so they must
// stay unchanged. Every call also checks that a table comes back exactly when there are no errors.
// `out` is written after a failure too, and is then empty.
std::vector<std::string> Read(const std::string& text, std::optional<EnemiesTable>* out = nullptr) {
    static const QuestTable quests = BuiltInQuests();
    static const content::level::LevelWorld world = FlatTestWorld();
    std::vector<std::string> errors;
    std::optional<EnemiesTable> table = ReadEnemiesTable(text, "enemies.json", quests, world, errors);
    EXPECT_EQ(table.has_value(), errors.empty());
    if (out) *out = table;
    return errors;
}

// Json::array keeps the group as the single element of a list, so its errors are reported under
// groups[0].
std::string OneGroup(Json group) { return Json{{"groups", Json::array({group})}}.dump(); }

// The good group that the cases start from. It leaves out health, so the default applies, and its
// quest 7 has a drop-off but no delivery point, which one of the bad cases relies on.
Json Mobsters() { return {{"quest", 7}, {"target", "dropOff"}, {"offset", {12, -6}}, {"kind", "mobster"}, {"count", 3}}; }
Json Mobsters(const char* field, Json value) {
    Json group = Mobsters();
    group[field] = std::move(value);
    return group;
}

TEST(EnemiesTable, TheBuiltInTableReadsTwentyEnemiesOfTheThreeKinds) {
    std::optional<EnemiesTable> table;
    ASSERT_TRUE(Read(std::string(*content::data::Table("enemies.json")), &table).empty());
    // The kind's enum value is the index, so the three kinds must keep the values 0 to 2.
    int total = 0, kinds[3] = {};
    for (const auto& g : table->groups) {
        total += g.count;
        kinds[static_cast<int>(g.kind)] += g.count;
    }
    EXPECT_EQ(total, 20);
    for (int k : kinds) EXPECT_GT(k, 0);
}

TEST(EnemiesTable, AGroupStandsByItsQuestsTargetMovedByItsOffset) {
    std::optional<EnemiesTable> table;
    ASSERT_TRUE(Read(OneGroup(Mobsters()), &table).empty());
    const auto& g = table->groups.at(0);
    // Quest 7 drops off at city_market and picks up at country_lake, so the anchor tells which of
    // its points was used. The two numbers of the offset are x and z; height stays 0.
    EXPECT_EQ(g.target.anchor, "city_market");
    EXPECT_EQ(g.place.anchor, "city_market");
    EXPECT_EQ(g.place.offset, Vector3(12, 0, -6));
    EXPECT_EQ(g.kind, EnemyKind::Mobster);
    EXPECT_EQ(g.count, 3);
    EXPECT_EQ(g.health, 3) << "the default";
    Json byAnchor = {{"anchor", "city_square"}, {"offset", {0, 0}}, {"kind", "police"}, {"count", 6}, {"health", 20}};
    ASSERT_TRUE(Read(OneGroup(byAnchor), &table).empty());
    EXPECT_EQ(table->groups.at(0).kind, EnemyKind::Police);
    EXPECT_EQ(table->groups.at(0).count, 6);
    EXPECT_EQ(table->groups.at(0).health, 20);
    // Left out, the target is the quest's pick-up point.
    Json pickUp = Mobsters();
    pickUp.erase("target");
    ASSERT_TRUE(Read(OneGroup(pickUp), &table).empty());
    EXPECT_EQ(table->groups.at(0).target.anchor, "country_lake");
}

TEST(EnemiesTable, EveryBadFieldRefusesTheTableWithALineNamingIt) {
    struct Case {
        const char* field;
        Json value;  // null: the field is removed
        const char* says;
    };
    // Each row changes one field of the good group, so just one error is expected. Removing the
    // quest leaves neither quest nor anchor, while adding an anchor gives both, and the two get
    // the same message.
    const std::vector<Case> cases = {
        {"kind", "gangster", "enemies.json: groups[0].kind: \"gangster\" is not one of quest, mobster, police"},
        {"count", 0, "enemies.json: groups[0].count:"},
        {"count", 7, "enemies.json: groups[0].count:"},
        {"count", "three", "enemies.json: groups[0].count:"},
        {"quest", 20, "enemies.json: groups[0].quest:"},
        {"quest", -1, "enemies.json: groups[0].quest:"},
        {"quest", nullptr, "enemies.json: groups[0]: give either a quest or an anchor"},
        {"anchor", "city_square", "enemies.json: groups[0]: give either a quest or an anchor"},
        {"target", "roof", "enemies.json: groups[0].target: \"roof\" is not one of pickUp, dropOff, delivery"},
        {"target", "delivery", "enemies.json: groups[0].target: quest 7 has no delivery point"},
        {"offset", {61, 0}, "enemies.json: groups[0].offset[0]:"},
        {"offset", {0, -60.5}, "enemies.json: groups[0].offset[1]:"},
        {"offset", {1, 2, 3}, "enemies.json: groups[0].offset: expected [x, z]"},
        {"health", 0, "enemies.json: groups[0].health:"},
        {"kind", nullptr, "enemies.json: groups[0]"},
    };
    for (const Case& c : cases) {
        Json group = Mobsters();
        if (c.value.is_null()) group.erase(c.field);
        else group[c.field] = c.value;
        const std::vector<std::string> errors = Read(OneGroup(group));
        ASSERT_EQ(errors.size(), 1u) << c.field << " " << c.value.dump();
        // rfind with position 0 can match only at the start, so this is a prefix test: the wording
        // after the prefix may change, the path to the field may not.
        EXPECT_EQ(errors[0].rfind(c.says, 0), 0u) << errors[0];
    }
    // On the boundaries the values are good.
    for (auto [field, value] : std::vector<std::pair<const char*, Json>>{
             {"count", 6}, {"count", 1}, {"quest", 19}, {"offset", {60, -60}}, {"health", 1}}) {
        Json group = Mobsters();
        group[field] = value;
        // Without a target the group falls back to the pick-up point, so this case does not need
        // quest 19 to have a drop-off.
        if (std::string(field) == "quest") group.erase("target");
        EXPECT_TRUE(Read(OneGroup(group)).empty()) << field << " " << value.dump();
    }
    Json stranger = {{"anchor", "city_moon"}, {"offset", {0, 0}}, {"kind", "police"}, {"count", 1}};
    EXPECT_EQ(Read(OneGroup(stranger)).at(0), "enemies.json: groups[0].anchor: the world has no anchor \"city_moon\"");
}

TEST(EnemiesTable, TooManyEnemiesABrokenGroupAmongGoodOnesOrNoTableAtAllAreRefused) {
    Json many = Json::array();
    // Seven groups of 6 are each within the limit for one group, but 7 * 6 = 42 passes the limit
    // of 40 for the whole level.
    for (int i = 0; i < 7; ++i) many.push_back(Mobsters("count", 6));
    EXPECT_EQ(Read(Json{{"groups", many}}.dump()).at(0), "enemies.json: groups: 42 enemies; the level keeps at most 40");
    // Groups 1 and 3 are bad and 0 and 2 good: reading goes on after a bad group, and the errors
    // keep the order of the groups.
    Json mixed = Json::array({Mobsters(), Mobsters("kind", 5), Mobsters(), Mobsters("count", 9)});
    const std::vector<std::string> errors = Read(Json{{"groups", mixed}}.dump());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("enemies.json: groups[1].kind", 0), 0u);
    EXPECT_EQ(errors[1].rfind("enemies.json: groups[3].count", 0), 0u);
    EXPECT_EQ(Read("{\"groups\": [").size(), 1u);
    EXPECT_EQ(Read("{}").at(0).rfind("enemies.json: groups", 0), 0u);
}

// Distance on the ground from p to the edge of the nearest road, negative when p is on a road. For
// a road 7 wide from (0, 0) to (10, 0) and p at x 4, z 6, t is 0.4, the closest point is (4, 0)
// and the result is 6 - 3.5 = 2.5. With no roads it is infinity and `nearest` is left as it was.
float FromRoads(Vector3 p, const content::level::RoadNetwork& roads, std::string& nearest) {
    float best = Mathf::Infinity;
    for (const auto& road : roads.edges())
        for (size_t i = 0; i + 1 < road.points.size(); ++i) {
            const Vector2 a = road.points[i], ab = road.points[i + 1] - a, q{p.x, p.z};
            // Clamping t keeps the closest point between the segment's ends, and the lower bound
            // on the divisor avoids dividing by zero when two points coincide.
            const float t = std::clamp(Vector2::Dot(q - a, ab) / std::max(Vector2::Dot(ab, ab), 1e-6f), 0.0f, 1.0f);
            const float d = Vector2::Distance(q, a + ab * t) - road.width * 0.5f;
            if (d < best) {
                best = d;
                nearest = road.name;
            }
        }
    return best;
}

// The game's own world and level: every enemy waits hidden on the navigation
// mesh beside the roads, in a group that keeps it.
class LevelEnemiesTest : public WorldFixture {
protected:
    // Registers its own builder for the level scene so that the result lands in `build`, where the
    // test reads it. The world starts afresh at each load, and the level is built only if the
    // world was.
    void SetUp() override {
        HeadlessFixture::SetUp();
        engine().RegisterScene(scenes::kLevel, scenes::kLevelName, [this](Scene& scene) {
            world = content::level::LevelWorld();
            built = content::level::BuildWorld(engine(), world);
            if (built) build = content::level::BuildLevelScene(scene, world);
        });
    }
    content::level::LevelBuild build;
};

TEST_F(LevelEnemiesTest, TwentyEnemiesWaitHiddenOnTheMeshBesideTheRoadsKeptByTheirGroups) {
    LoadLevel();
    ASSERT_TRUE(build.ok()) << (build.errors.empty() ? "" : build.errors[0]);
    // The argument true takes in inactive objects; the enemies wait inactive and would be missed
    // without it.
    std::vector<EnemyHealth*> enemies = FindObjectsOfType<EnemyHealth>(true);
    ASSERT_EQ(enemies.size(), 20u);
    int kinds[3] = {};
    for (EnemyHealth* e : enemies) {
        kinds[0] += e->QuestEnemy;
        kinds[1] += e->MobsterEnemy;
        kinds[2] += e->PoliceEnemy;
        EXPECT_FALSE(e->gameObject()->activeSelf()) << e->HierarchyPath() << ": out only when the player comes near";
        EXPECT_EQ(e->gameObject()->layer(), layers::kPeople);
        EXPECT_TRUE(e->PoolableEnemy);
        const Vector3 at = e->transform()->position();
        NavMeshHit hit;
        // The second, wider search runs only when the check fails, to name the nearest mesh point.
        // It refills `hit` before y and z are printed, as << works from left to right.
        EXPECT_TRUE(NavMesh::SamplePosition(at, hit, 0.6f, NavMesh::AllAreas)) << e->HierarchyPath() << " off the mesh at " << at.x << ", " << at.y << ", " << at.z << " nearest "
            << (NavMesh::SamplePosition(at, hit, 30, NavMesh::AllAreas) ? hit.position : Vector3{}).x << " "
            << hit.position.y << " " << hit.position.z;
        std::string road;
        EXPECT_GE(FromRoads(at, world.roads(), road), 2.0f) << e->HierarchyPath() << " stands on " << road;
        const auto* keeper = e->transform()->parent()->gameObject()->GetComponent<EnemyRespawner>();
        ASSERT_NE(keeper, nullptr) << e->HierarchyPath();
        EXPECT_NE(std::find(keeper->Enemies.begin(), keeper->Enemies.end(), Ref<EnemyHealth>(e)), keeper->Enemies.end());
    }
    EXPECT_EQ(kinds[0], 4);
    EXPECT_EQ(kinds[1], 9);
    EXPECT_EQ(kinds[2], 7);
}

}  // namespace
}  // namespace fh::test
