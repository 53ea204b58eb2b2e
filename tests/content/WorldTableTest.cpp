// The world table: a bad one is refused with one line naming the field, and
// nothing is built; a good one builds the same world every time.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "WorldFixture.h"
#include "content/data/DataTables.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshSource.h"

namespace fh::test {
namespace {

using content::level::WorldBuilder;
using Json = nlohmann::json;

// Parsed afresh on each call, so a caller may change its copy freely. If the table is absent the
// expectation fails, and an empty object stands in so that parsing still has something to read.
Json WorldJson() {
    auto text = content::data::Table("world.json");
    EXPECT_TRUE(text.has_value()) << "world.json is built into the program";
    return Json::parse(text ? *text : std::string_view("{}"));
}

// Feeds tables of the test's choosing to the world builder, and takes fingerprints of finished
// builds so that two of them can be compared.
class WorldTableTest : public WorldFixture {
protected:
    // The level scene built from `table` instead of the embedded world.json.
    void RegisterLevelWith(std::string table) {
        // Registers under the same scene index as the fixture's SetUp, so the tests count on this
        // later builder being the one that runs. The lambda owns the table text because it is used
        // only when the scene loads. Unlike the fixture's builder it does not empty the world
        // first, which lets a test see whether a refused build touched it.
        engine().RegisterScene(scenes::kLevel, scenes::kLevelName, [this, table = std::move(table)](Scene&) {
            built = WorldBuilder(engine()).Build(table, "world.json", world);
        });
    }

    std::vector<std::string> Errors() {
        std::vector<std::string> lines;
        // The log keeps its captured records between loads, so a test that loads more than once
        // clears them before counting.
        for (const LogRecord& r : engine().log().Captured())
            if (r.category == "log" && r.level == LogLevel::Error) lines.push_back(r.text);
        return lines;
    }

    // Layout hash, the navmesh sources' hash, and the places, of one fresh build.
    struct Build {
        uint64_t layout = 0, sources = 0;
        std::vector<std::string> places;
    };
    // Builds into a new empty scene and a local set of places, so that one call's result does not
    // carry over into the next and the fixture's own world stays as it was.
    Build BuildOnce() {
        Scene& scene = engine().CreateEmptyScene("World");
        WorldBuilder builder(engine());
        content::level::LevelWorld places;
        EXPECT_TRUE(builder.Build(places));
        NavGeometry geometry;
        NavMeshSource::Gather(scene, geometry);
        // The sources' hash covers the navigation settings as well as the gathered geometry. A
        // missing layout gives 0, which the comparing test rules out separately, as two zeros
        // would otherwise pass for equal.
        return {builder.layout() ? builder.layout()->Hash() : 0, geometry.Hash(nav().settings()), places.Names()};
    }
};

TEST_F(WorldTableTest, TheBuiltInWorldHasEveryNamedPlace) {
    engine().CreateEmptyScene("World");
    ASSERT_TRUE(content::level::BuildWorld(engine(), world));
    EXPECT_TRUE(Errors().empty());
    content::level::Anchor a;
    for (const std::string& name : RequiredPlaces()) EXPECT_TRUE(world.Find(name, a)) << name;
    // The edges the level's fail volumes stand on: the sea off the harbour's quay, inside the ground.
    ASSERT_TRUE(world.edges().has_value());
    const content::level::WorldEdges& edges = *world.edges();
    ASSERT_TRUE(world.Find("farm_yard", a));
    // Rectangles on the ground take x and z; height plays no part.
    EXPECT_TRUE(edges.ground.Contains({a.position.x, a.position.z}));
    bool harbourSea = false;
    // The sea may be made of several rectangles, and it is enough that one of them holds the
    // point.
    for (const content::level::Rect& sea : edges.sea) harbourSea = harbourSea || sea.Contains({1000, -245});
    EXPECT_TRUE(harbourSea);
}

// Loads the level once for each spoiled table and checks both halves of a refusal: a single error
// that names the field, and a scene, world and navigation mesh left without a trace of the
// attempt.
TEST_F(WorldTableTest, ABadTableNamesItsFieldInOneLineAndBuildsNothing) {
    struct Case {
        const char* name;
        std::function<void(Json&)> spoil;
        const char* says;
    };
    // Several cases sit just past a limit. Block {5, 1} fails on its first index, which runs 0..4;
    // {4, 4} passes that and fails on the second, which runs 0..3. A lot of 185 is one over the
    // block's 184. A tile of 5 is itself allowed, so the last case is refused for its count: 400
    // such tiles span only 2000.
    const Case cases[] = {
        {"missing field", [](Json& j) { j["city"].erase("roadWidth"); }, "world.json: city.roadWidth: missing"},
        {"array of the wrong type", [](Json& j) { j["districts"][0]["patches"][1]["min"] = "south"; },
         "world.json: districts[0].patches[1].min: expected an array, found a string"},
        {"number given as text", [](Json& j) { j["navigation"]["cellSize"] = "0.5"; },
         "world.json: navigation.cellSize: expected a number, found a string"},
        {"block past the grid", [](Json& j) { j["city"]["lots"][0]["block"] = {5, 1}; },
         "world.json: city.lots[0].block[0]: 5 is outside 0..4"},
        {"last block of the grid", [](Json& j) { j["city"]["lots"][0]["block"] = {4, 4}; },
         "world.json: city.lots[0].block[1]: 4 is outside 0..3"},
        {"side that is none", [](Json& j) { j["city"]["lots"][2]["side"] = "up"; },
         "world.json: city.lots[2].side: \"up\" is not one of north, south, east, west"},
        {"lot wider than its block", [](Json& j) { j["city"]["lots"][0]["size"] = {185, 20}; },
         "world.json: city.lots[0].size: is wider than the block's 184 m side"},
        {"place off every walkable surface", [](Json& j) { j["districts"][0]["anchors"][0]["at"] = {-700, 0}; },
         "world.json: districts[0].anchors[0]: \"farm_yard\" at (-700, 0) is on no road, pavement or grass"},
        {"place with no room to stop", [](Json& j) { j["districts"][0]["anchors"][1]["at"] = {-530, 40}; },
         "\"farm_barn\" has no room to stop: Barn stands within 3 m"},
        {"place named twice", [](Json& j) { j["districts"][1]["anchors"][0]["name"] = "farm_yard"; },
         "world.json: districts[1].anchors[0]: the place \"farm_yard\" is named twice"},
        {"baked file outside the data folder", [](Json& j) { j["navigation"]["bakedFile"] = "../level.navmesh"; },
         "world.json: navigation.bakedFile: \"../level.navmesh\" must be a plain file name"},
        {"not an object", [](Json& j) { j = Json::array(); }, "world.json: (top level): expected an object, found an array"},
        {"trees beyond counting",
         [](Json& j) {
             // The larger area and the closer spacing together call for 10388 trees, 388 over the
             // limit.
             j["districts"][1]["trees"][0]["max"] = {-296, 340};
             j["districts"][1]["trees"][0]["spacing"] = 2;
         },
         "world.json: districts[1].trees[0].spacing: plants 10388 trees; at most 10000"},
        {"ground tiles beyond counting", [](Json& j) { j["ground"]["tile"] = 4.8; },
         "world.json: ground.tile: 4.8 is outside 5..1000"},
        {"ground of too many tiles", [](Json& j) { j["ground"]["max"] = {1500, 700}; j["ground"]["tile"] = 5; },
         "world.json: ground.tile: makes more than 400 tiles a side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, so one case's damage cannot cause the next one's error.
        Json table = WorldJson();
        c.spoil(table);
        RegisterLevelWith(table.dump());
        engine().log().ClearCaptured();
        world = content::level::LevelWorld();
        // A marker put in before the load. The names must still be exactly this one afterwards,
        // which shows that a refused build neither adds places nor clears what was there.
        world.Add("kept", {});
        engine().LoadSceneNow(scenes::kLevel);
        EXPECT_FALSE(built);
        std::vector<std::string> errors = Errors();
        // This also proves that the builder ran: built would be false without it, but there would
        // be no error. It has to be an ASSERT, since the next line reads the first element.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        EXPECT_TRUE(engine().activeScene()->objects().empty());
        EXPECT_EQ(world.Names(), std::vector<std::string>{"kept"});
        EXPECT_FALSE(nav().hasNavMesh());
    }
}

// The text breaks off inside the object, so it fails in parsing, before there is a field to name.
TEST_F(WorldTableTest, TextThatIsNotJsonIsRefusedTheSameWay) {
    RegisterLevelWith("{\"seed\": 1,");
    engine().LoadSceneNow(scenes::kLevel);
    EXPECT_FALSE(built);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("World: cannot build the open world: world.json: not valid JSON"), std::string::npos);
    EXPECT_TRUE(engine().activeScene()->objects().empty());
}

// Builds twice in one engine and once after a restart. The first pair would show state left over
// from an earlier build, the last one anything that depends on the engine instance.
TEST_F(WorldTableTest, TheSameTableBuildsTheSameWorldInEveryEngine) {
    const Build first = BuildOnce();
    const Build again = BuildOnce();
    Restart();
    const Build otherEngine = BuildOnce();
    EXPECT_NE(first.layout, 0u);
    EXPECT_EQ(first.layout, again.layout);
    EXPECT_EQ(first.layout, otherEngine.layout);
    EXPECT_EQ(first.sources, again.sources);
    EXPECT_EQ(first.sources, otherEngine.sources);
    EXPECT_EQ(first.places, otherEngine.places);

    // The hash sees the generated buildings: another seed is another city.
    Json table = WorldJson();
    // Only the seed differs from the built-in table, so a changed layout hash can come from
    // nothing else.
    table["seed"] = table["seed"].get<int>() + 1;
    engine().CreateEmptyScene("Reseeded");
    WorldBuilder reseeded(engine());
    content::level::LevelWorld places;
    // Must succeed before the layout is read, because the next line dereferences it without a
    // check.
    ASSERT_TRUE(reseeded.Build(table.dump(), "world.json", places));
    EXPECT_NE(reseeded.layout()->Hash(), first.layout);
}

}  // namespace
}  // namespace fh::test
