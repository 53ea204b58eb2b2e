// The world's navigation mesh: every named place is on it with room to stop and
// reachable along the roads from the farm yard; a ray down finds the ground or a
// road at each; the bake is kept in the data folder, read back, and made again
// when the file is stale or damaged; the loading screen follows the bake.
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

#include "WorldFixture.h"
#include "common/Layers.h"
#include "common/NavAreas.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshFile.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Image.h"
#include "startup/Loading.h"

namespace fh::test {
namespace {

using content::level::Anchor;

// Asks the navigation mesh what the route line will, from inside a frame: a
// path from one place to each of the others, and how much of it is paved.
struct RouteProbe : Behaviour {
    struct Route {
        std::string to;
        NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
        Vector3 last;
        float length = 0;
        float paved = 0;  // metres of the path over road or pavement
    };
    Vector3 from;
    std::vector<std::pair<std::string, Vector3>> targets;
    std::vector<Route> routes;

    void Update() override {
        if (!routes.empty()) return;
        NavMeshPath path;
        for (const auto& [name, at] : targets) {
            Route r;
            r.to = name;
            if (NavMesh::CalculatePath(from, at, NavMesh::AllAreas, path)) {
                r.status = path.status;
                r.last = path.corners.back();
                r.length = path.Length();
                r.paved = PavedLength(path);
            }
            routes.push_back(r);
        }
    }

    // Sampled every two metres along the corners.
    static float PavedLength(const NavMeshPath& path) {
        constexpr float kStep = 2.0f;
        const int paved = navareas::Mask(navareas::kRoad) | navareas::Mask(navareas::kPavement);
        float total = 0;
        for (size_t i = 1; i < path.corners.size(); ++i) {
            const Vector3 a = path.corners[i - 1], b = path.corners[i];
            const float length = Vector3::Distance(a, b);
            for (float t = kStep * 0.5f; t < length; t += kStep) {
                NavMeshHit hit;
                if (NavMesh::SamplePosition(Vector3::Lerp(a, b, t / length), hit, 1.0f, NavMesh::AllAreas) &&
                    (hit.mask & paved))
                    total += std::min(kStep, length - t + kStep * 0.5f);
            }
        }
        return total;
    }
};

float Flat(Vector3 a, Vector3 b) { return Vector2::Distance({a.x, a.z}, {b.x, b.z}); }

// The farm fence runs at x = -440: places east of it are reached by road.
bool BeyondTheFarm(const Anchor& a) { return a.position.x > -440.0f; }

std::vector<char> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class WorldNavigationTest : public WorldFixture {
protected:
    std::vector<std::string> Warnings() {
        std::vector<std::string> lines;
        for (const LogRecord& r : engine().log().Captured())
            if (r.category == "log" && r.level == LogLevel::Warning) lines.push_back(r.text);
        return lines;
    }
    bool Traced(std::string_view text) { return engine().log().Contains(text, "nav"); }
};

TEST_F(WorldNavigationTest, EveryPlaceIsOnTheNavMeshWithRoomToStopAndReachedByRoadFromTheFarmYard) {
    LoadLevel();
    // One search across the whole map must never run out of nodes.
    EXPECT_GE(nav().settings().maxSearchNodes, nav().data()->polygonCount());

    Anchor yard;
    ASSERT_TRUE(world.Find("farm_yard", yard));
    auto* probe = engine().activeScene()->CreateGameObject("Probe")->AddComponent<RouteProbe>();
    probe->from = yard.position;
    for (const std::string& name : RequiredPlaces()) {
        Anchor a;
        ASSERT_TRUE(world.Find(name, a)) << name;
        // On the mesh, and a parked vehicle's length and width round it too.
        const float yaw = a.yaw * Mathf::Deg2Rad;
        const Vector3 ahead{std::sin(yaw), 0, std::cos(yaw)}, side{std::cos(yaw), 0, -std::sin(yaw)};
        for (Vector3 p : {a.position, a.position + ahead * 3.0f, a.position - ahead * 3.0f, a.position + side * 1.5f,
                          a.position - side * 1.5f}) {
            NavMeshHit hit;
            EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.5f, NavMesh::AllAreas)) << name;
            EXPECT_LT(Flat(hit.position, p), 0.05f) << name;
        }
        if (name != "farm_yard") probe->targets.emplace_back(name, a.position);
    }
    Step();
    ASSERT_EQ(probe->routes.size(), probe->targets.size());
    for (const RouteProbe::Route& r : probe->routes) {
        SCOPED_TRACE(r.to);
        Anchor to;
        ASSERT_TRUE(world.Find(r.to, to));
        EXPECT_EQ(r.status, NavMeshPathStatus::PathComplete);
        EXPECT_LT(Flat(r.last, to.position), 0.5f);
        if (!BeyondTheFarm(to)) continue;
        // Out of the farm along its road: the route is paved nearly all the way,
        // not the straight line over the fields.
        EXPECT_GE(r.paved, 0.8f * r.length) << r.paved << " of " << r.length << " m paved";
    }
}

TEST_F(WorldNavigationTest, ARayDownAtEveryPlaceHitsTheGroundOrARoad) {
    engine().CreateEmptyScene("World");
    ASSERT_TRUE(content::level::BuildWorld(engine(), world));
    Step();
    for (const std::string& name : RequiredPlaces()) {
        SCOPED_TRACE(name);
        Anchor a;
        ASSERT_TRUE(world.Find(name, a));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(a.position + Vector3{0, 5, 0}, Vector3::down(), hit, 10.0f, layers::kGroundAndRoads));
        const int layer = hit.gameObject->layer();
        EXPECT_TRUE(layer == layers::kGround || layer == layers::kRoad) << layer;
        EXPECT_NEAR(hit.point.y, a.position.y, 0.01f) << "stands on what it is over";
    }
}

TEST_F(WorldNavigationTest, TheBakeIsKeptInTheDataFolderAndReadBackNextTime) {
    LoadLevel();
    EXPECT_TRUE(Traced("baked navmesh of \"Level\""));
    ASSERT_TRUE(std::filesystem::exists(bakedFile()));
    const int polygons = nav().data()->polygonCount();

    Restart();
    RegisterLevel();
    LoadLevel();
    EXPECT_TRUE(Traced("loaded navmesh of \"Level\""));
    EXPECT_FALSE(Traced("baked navmesh of \"Level\""));
    EXPECT_TRUE(Warnings().empty());
    EXPECT_EQ(nav().data()->polygonCount(), polygons);
}

TEST_F(WorldNavigationTest, AStaleOrDamagedBakedFileIsBakedAgainWithAWarning) {
    LoadLevel();
    const std::vector<char> good = ReadBytes(bakedFile());
    ASSERT_GT(good.size(), sizeof(NavMeshFile::Header));
    uint64_t hash = 0;
    std::memcpy(&hash, good.data() + offsetof(NavMeshFile::Header, inputHash), sizeof(hash));

    struct Case {
        const char* name;
        std::function<void(std::vector<char>&)> spoil;
        const char* warning;
    };
    const Case cases[] = {
        {"baked from other geometry",
         [](std::vector<char>& b) { b[offsetof(NavMeshFile::Header, inputHash)] ^= 0x01; },
         "was baked from other geometry or settings; baking again"},
        {"cut short", [](std::vector<char>& b) { b.resize(b.size() / 2); }, "is unusable"},
        {"cut inside the header", [](std::vector<char>& b) { b.resize(sizeof(NavMeshFile::Header) - 1); }, "is unusable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> bytes = good;
        c.spoil(bytes);
        WriteBytes(bakedFile(), bytes);
        engine().log().ClearCaptured();
        LoadLevel();
        std::vector<std::string> warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        EXPECT_TRUE(Traced("baked navmesh of \"Level\""));
        std::string error;
        auto reread = NavMeshFile::Read(bakedFile(), error);
        ASSERT_NE(reread, nullptr) << "the bake replaced the file: " << error;
        EXPECT_EQ(reread->inputHash, hash);
    }
}

TEST_F(WorldNavigationTest, TheLoadingScreenFollowsTheBakeAndTheLevelWaitsForIt) {
    Scene& menu = scene();
    GameObject* loader = menu.CreateGameObject("Loader");
    loader->SetActive(false);
    auto* bar = menu.CreateGameObject("Bar")->AddComponent<Image>();
    auto* loading = loader->AddComponent<Loading>();
    loading->DefaultSceneIndex = scenes::kLevel;
    loading->LoadDefaultScene = true;
    loading->LoadingFiller = bar;
    loader->SetActive(true);

    std::vector<float> shown;
    const double simStart = engine().time().unscaledTime;
    const auto realStart = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 6000 && engine().activeScene() == &menu; ++frame) {
        Step();
        if (engine().activeScene() == &menu) shown.push_back(bar->fillAmount());
    }
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    ASSERT_EQ(engine().activeScene()->name(), scenes::kLevelName);
    EXPECT_TRUE(built);
    EXPECT_TRUE(nav().hasNavMesh());
    EXPECT_TRUE(Traced("baked navmesh of \"Level\""));

    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the bar never goes back";
    const bool partway = std::any_of(shown.begin(), shown.end(), [](float f) { return f > 0.15f && f < 0.85f; });
    EXPECT_TRUE(partway) << "the bar moves while the navmesh bakes";
    // The bake runs in real time: the game's clock does not race ahead of it
    // (only the frames before its tasks start and after they end are not held).
    EXPECT_LE(engine().time().unscaledTime - simStart, real + 4.0 / 60.0);
}

}  // namespace
}  // namespace fh::test
